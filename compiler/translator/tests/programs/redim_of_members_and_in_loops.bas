' ReDim sizes an array that is a member of an object or of a record, Preserve keeping what it holds, and
' a ReDim Preserve that declares its array keeps what the array holds on every pass of a loop: the array
' is the procedure's, made once.
Import java#lang#System

Type Q
   a() As Integer
   names() As String
End Type

Public Sub main(ByJava args() as String)
   Dim bg As New Bag
   ReDim bg.arr(2)
   bg.arr(2) = 7
   ReDim Preserve bg.arr(3) As Integer
   System.out.println(UBound(bg.arr) & " " & bg.arr(2))
   Dim q As Q
   ReDim q.a(3)
   q.a(3) = 9
   ReDim Preserve q.a(4)
   ReDim q.names(1 To 2, 0 To 1)
   q.names(2, 1) = "n"
   System.out.println(UBound(q.a) & " " & q.a(3) & " " & UBound(q.names, 1) & q.names(2, 1))
   Dim k As Integer
   For k = 1 To 3
      ReDim Preserve p(k) As Integer
      p(k) = k * 10
   Next
   System.out.println(p(1) & " " & p(2) & " " & p(3))
End Sub
'' class Bag
Public arr() As Integer
' expect: 3 7
' expect: 4 9 2n
' expect: 10 20 30
