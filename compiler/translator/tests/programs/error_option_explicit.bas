' Option Explicit refuses an undeclared name.
Option Explicit
Import java#lang#System
Public Sub main(ByJava args() as String)
   x = 5
   System.out.println(x)
End Sub
' error: Main.jsrc (line 5): The variable 'x' is not declared.
