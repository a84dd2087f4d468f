' A function named with "$" takes every argument its name without "$" takes, with the same result.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim d As Date
   Dim n As Integer
   d = DateSerial(2024, 3, 15)
   n = -1
   System.out.println(Format$(5) & "|" & Format(5))
   System.out.println(Format$(d, "yyyy") & "|" & Format(d, "yyyy"))
   System.out.println(Hex$(n) & "|" & Hex(n))
   System.out.println(String$(3, 65) & "|" & String(3, 65))
End Sub
' expect: 5|5
' expect: 2024|2024
' expect: FFFFFFFF|FFFFFFFF
' expect: AAA|AAA
