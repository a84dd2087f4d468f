' A constant of a procedure is worked out when the program is built too: Mod 0 of whole numbers is refused.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Const Rest = 7 Mod 0
   System.out.println(Rest)
End Sub
' error: Main.jsrc (line 4): Division by zero in the value of a constant.
