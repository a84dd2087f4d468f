' An Optional parameter's default is made of constants: a name nothing declares is refused (without
' Option Explicit too), as there is no variable it could be when the argument is left out.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("[" & Area() & "]")
End Sub

Function Area(Optional ByVal n = NOSUCH) As String
   Area = n
End Function
' error: (line 9): The variable 'NOSUCH' is not declared.
