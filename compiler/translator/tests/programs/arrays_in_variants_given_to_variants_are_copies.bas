' A Variant that holds an array, given to another Variant, gives it a copy: a change through either one,
' ReDim Preserve too, stays its own. So do a Type member, a class's Variant field, a module's Variant and
' a Variant element that hold an array.
Import java#lang#System

Public mv As Variant

Type Holder
   v As Variant
End Type

Public Sub main(ByJava args() as String)
   Dim v As Variant, w As Variant
   v = Array(1, 2)
   w = v
   w(0) = 9
   System.out.println(v(0) & " " & w(0))
   ReDim Preserve w(3)
   System.out.println(UBound(v) & " " & UBound(w))
   Dim a(1) As Integer
   Dim t As Holder
   t.v = a
   w = t.v
   w(1) = 5
   System.out.println(t.v(1) & " " & w(1))
   Dim bg As New Bag
   bg.vv = v
   v(1) = 7
   System.out.println(bg.vv(1) & " " & v(1))
   mv = v
   mv(0) = 3
   System.out.println(v(0) & " " & mv(0))
   Dim e(1) As Variant
   e(0) = v
   v(0) = 8
   w = e(0)
   w(0) = 4
   r = e(0)
   System.out.println(r(0) & " " & w(0) & " " & v(0))
   x = a
   y = x
   y(0) = 6
   System.out.println(x(0) & " " & y(0))
End Sub

'' class Bag
Public vv As Variant
' expect: 1 9
' expect: 1 3
' expect: 0 5
' expect: 2 7
' expect: 1 3
' expect: 1 4 8
' expect: 0 6
