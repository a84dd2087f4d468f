' Erase of a variable that is no array fails the build at its line.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim n As Integer
   Erase n
End Sub
' error: Main.jsrc (line 5): An array expected.
