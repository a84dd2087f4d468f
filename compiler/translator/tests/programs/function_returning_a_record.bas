' A Function of a record type returns a record of its own: its members are filled through the
' Function's name, and each call makes a new one.
Import java#lang#System

Type P
   x As Integer
   y As Integer
   name As String
End Type

Public Sub main(ByJava args() as String)
   Dim a As P, b As P
   a = MakeP(5)
   b = MakeP(6)
   System.out.println(a.x & " " & a.y & " " & a.name)
   System.out.println(b.x)
   System.out.println(MakeP(1).y)
   System.out.println(Untouched().x)
End Sub

Function MakeP(ByVal n As Integer) As P
   MakeP.x = n
   MakeP.y = 7
   MakeP.name = "p" & n
End Function

Function Untouched() As P
End Function
' expect: 5 7 p5
' expect: 6
' expect: 7
' expect: 0
