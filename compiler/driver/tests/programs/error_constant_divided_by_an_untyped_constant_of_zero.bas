' An untyped constant is the number it names written out: a whole-number division by one of zero in a
' constant's value is refused when the program is built, as a division by 0 written out is, also when the
' constant is another module's or written below.
Import java#lang#System
Const Z0 = 0
Const Half = 10 \ 2
Const Fine = Half \ Limits.ONE
Const Broken = Half Mod Limits.NONE
Public Sub main(ByJava args() as String)
   System.out.println(Fine & " " & Broken & " " & (7 \ Z0))
End Sub
' error: Main.jsrc (line 8): Division by zero in the value of a constant.

'' module Limits
Public Const ONE = 1
Public Const NONE = ZERO * 2
Public Const ZERO = 0
