Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a(5) As Integer
   Dim i As Integer
   For i = 0 To 5
      a(i) = i * i
   Next i
   System.out.println(a(3))
   System.out.println(UBound(a))
   System.out.println(LBound(a))
   Dim s(2) As String
   s(0) = "x"
   s(1) = "y" & s(0)
   System.out.println(s(1))
   Dim d(1 To 3) As Double
   d(2) = 1.5
   System.out.println(d(2) * 2)
   System.out.println(LBound(d))
   ReDim Preserve a(8)
   System.out.println(UBound(a))
   System.out.println(a(4))
   Dim m(2, 3) As Long
   m(1, 2) = 12
   m(2, 3) = 23
   System.out.println(m(1, 2) + m(2, 3))
   System.out.println(UBound(m, 2))
   Dim total As Long
   Dim v As Variant
   For Each v In a
      total = total + v
   Next
   System.out.println(total)
   Erase a
   System.out.println(UBound(a))
End Sub
' expect: 9
' expect: 5
' expect: 0
' expect: yx
' expect: 3.0
' expect: 1
' expect: 8
' expect: 16
' expect: 35
' expect: 3
' expect: 55
' expect: 8
