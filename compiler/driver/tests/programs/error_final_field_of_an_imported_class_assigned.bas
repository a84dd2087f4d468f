' A final field of a class imported by name is no variable: the build refuses a store into it.
Import java#lang#Math

Public Sub main(ByJava args() as String)
   PI = 5
End Sub
' error: Main.jsrc (line 5): The constant 'PI' cannot be assigned.
