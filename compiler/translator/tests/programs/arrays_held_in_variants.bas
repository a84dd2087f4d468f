' A Variant that is given an array holds a copy of it: what the array's owner does with it afterwards
' (Erase, new values) does not reach the Variant, also when the Variant is a Function's result. The
' framework functions that take an array take a Variant that holds one.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant, w As Variant
   v = G()
   System.out.println(UBound(v) & " " & v(1))
   w = H()
   System.out.println(w(0))
   v = Split("a b c", " ")
   System.out.println(Join(v, "-"))
   System.out.println(Join(v))
   Dim s() As String
   s = Split("x,y", ",")
   v = s
   s(0) = "z"
   System.out.println(Join(v, "+") & " " & Join(s, "+"))
End Sub

Function G() As Variant
   Dim t(2) As Integer
   t(1) = 5
   G = t
   Erase t
End Function

Function H() As Variant
   Dim t(1) As String
   Dim k As Variant
   t(0) = "a"
   k = t
   t(0) = "b"
   H = k
End Function
' expect: 2 5
' expect: a
' expect: a-b-c
' expect: a b c
' expect: x+y z+y
