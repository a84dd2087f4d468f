' Omitted Optional arguments take their defaults, a negative default included.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(add(1))
   System.out.println(add(1, 2))
   System.out.println(add(1, 2, 3))
End Sub

Private Function add(ByVal a As Integer, Optional ByVal b As Integer = 10, Optional ByVal c As Integer = -1) As Integer
   add = a + b + c
End Function
' expect: 10
' expect: 2
' expect: 6
