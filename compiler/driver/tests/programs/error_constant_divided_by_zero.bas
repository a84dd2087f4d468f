' A constant's value is worked out when the program is built: a whole-number division by zero is refused
' there, with its line, instead of failing as the module is loaded.
Import java#lang#System
Const Half = 10 \ 2
Const Broken = Half \ (4 - 2 * 2)
Public Sub main(ByJava args() as String)
   System.out.println(Broken)
End Sub
' error: Main.jsrc (line 5): Division by zero in the value of a constant.
