' Option Base 1, arrays as fields, parameters and results, implicit ReDim, Erase.
Option Base 1
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a(3) As Long
   System.out.println(LBound(a) & " " & UBound(a))
   a(1) = 10
   a(3) = 30
   System.out.println(SumOf(a))
   Dim b() As Long
   b = Doubled(a)
   System.out.println(b(3) & " " & UBound(b))
   ReDim extra(2)
   extra(2) = "two"
   System.out.println(extra(2) & " " & LBound(extra))
   Dim bag As New Bag
   bag.Put 2, "x"
   System.out.println(bag.Count() & bag.Item(2))
   Erase a
   System.out.println(UBound(a))
End Sub
' expect: 1 3
' expect: 40
' expect: 60 3
' expect: two 1
' expect: 3x
' expect: 3

Public Function SumOf(values() As Long) As Long
   Dim i As Integer
   For i = LBound(values) To UBound(values)
      SumOf = SumOf + values(i)
   Next
End Function

Public Function Doubled(values() As Long) As Long()
   Dim r() As Long
   Dim i As Integer
   ReDim r(LBound(values) To UBound(values))
   For i = LBound(values) To UBound(values)
      r(i) = values(i) * 2
   Next
   Doubled = r
End Function

'' class Bag
Private items(0 To 2) As String

Public Sub Put(ByVal i As Integer, ByVal s As String)
   items(i) = s
End Sub

Public Function Item(ByVal i As Integer) As String
   Item = items(i)
End Function

Public Function Count() As Integer
   Count = UBound(items) + 1
End Function
