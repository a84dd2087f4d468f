' A hexadecimal number with the Long suffix whose digits need more than 64 bits is refused where it is
' written, not cut to the largest Long.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(&H1FFFFFFFFFFFFFFFF&)
End Sub
' error: The Long &H1FFFFFFFFFFFFFFFF& has more than 64 bits (at most &HFFFFFFFFFFFFFFFF&).
