' ReDim of a plain Variant: the Variant then holds a new array of the given bounds (one or more
' dimensions), ReDim Preserve keeps its elements, also when it held an array of another element type;
' locals, module fields and instance fields alike.
Import java#lang#System

Dim shared

Public Sub main(ByJava args() as String)
   Dim v
   ReDim v(10)
   v(3) = 7
   ReDim Preserve v(20)
   System.out.println(v(3) & " " & LBound(v) & " " & UBound(v))
   ReDim v(2)
   System.out.println("[" & v(1) & "] " & UBound(v))
   ReDim v(1 To 3, 0 To 1)
   v(3, 1) = "corner"
   System.out.println(v(3, 1) & " " & UBound(v, 1) & " " & UBound(v, 2))
   Dim n(2) As Integer
   n(2) = 5
   v = n
   ReDim Preserve v(4)
   System.out.println(v(2) & " " & UBound(v))
   ReDim shared(1)
   shared(1) = "module"
   System.out.println(shared(1))
   Dim b As New Box
   b.fill
   System.out.println(b.content(0))
End Sub
' expect: 7 0 20
' expect: [] 2
' expect: corner 3 1
' expect: 5 4
' expect: module
' expect: boxed
'' class Box
Public content As Variant
Public Sub fill()
   ReDim content(0)
   content(0) = "boxed"
End Sub
