' Variants, implicit locals, constants, and calls of module procedures with and without the module name.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Dim w As Variant
   v = 5
   v = v + 1
   System.out.println(v)
   w = "abc"
   System.out.println(w & v)
   u = 10
   u = u * 2
   System.out.println(u)
   If v > 3 Then System.out.println("big v")
   Const K As Integer = 4
   System.out.println(K * 2)
   System.out.println(Module2.twice(21))
   System.out.println(thrice(2))
   Dim s As String
   s = "Hello"
   s = s + " World"
   System.out.println(s)
End Sub
'' module Module2
Public Function twice(ByVal n As Integer) As Integer
   twice = n * 2
End Function
Public Function thrice(ByVal n As Integer) As Integer
   thrice = n * 3
End Function
' expect: 6
' expect: abc6
' expect: 20
' expect: big v
' expect: 8
' expect: 42
' expect: 6
' expect: Hello World
