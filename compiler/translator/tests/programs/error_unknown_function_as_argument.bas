' A function nothing declares, used as an argument, is named as a procedure that was not found.
Import java#lang#System
Public Sub main(ByJava args() as String)
   System.out.println(Twice(2))
End Sub
' error: Main.jsrc (line 4): The procedure 'Twice' was not found.
