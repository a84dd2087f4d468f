' A With member as the first (or only) argument of a call, of a framework function, of a method of the
' Java library and of a procedure of the program, inside an expression and as a call statement.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As New Part
   p.Name = "gear"
   p.Size = 12
   With p
      System.out.println(Len(.Name))
      System.out.println(.Size)
      System.out.println(UCase(.Name) & Mid(.Name, 2, 2))
      show .Name, .Size
      show(.Name), 1
      System.out.println(twice(.Size) + .Size)
   End With
End Sub

Sub show(s As String, n As Integer)
   System.out.println(s & "/" & n)
End Sub

Function twice(n As Integer) As Integer
   twice = 2 * n
End Function
' expect: 4
' expect: 12
' expect: GEARea
' expect: gear/12
' expect: gear/1
' expect: 36
'' class Part
Public Name As String
Public Size As Integer
