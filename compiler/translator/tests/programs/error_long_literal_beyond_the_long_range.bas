' A number with the Long suffix beyond the largest Long is refused where it is written, not cut or rounded.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(9223372036854775808&)
End Sub
' error: The Long 9223372036854775808& is too large (at most 9223372036854775807&).
