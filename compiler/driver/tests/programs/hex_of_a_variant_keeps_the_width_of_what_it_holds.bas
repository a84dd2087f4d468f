' Hex and Oct of a Variant write its whole number in the width of what it holds, as the typed value gives
' them: an Integer (a system colour, -1) in 32 bits, a Long in 64.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant, w As Variant, i As Integer, n As Long
   i = -2147483643
   n = -1
   v = i
   w = n
   System.out.println(Hex(v) & " " & Hex(i) & " " & Hex(w) & " " & Hex(n))
   v = -1
   System.out.println(Hex(v) & " " & Oct(v) & " " & Hex$(v))
   v = 255
   System.out.println(Hex(v) & " " & Oct(v))
End Sub
' expect: 80000005 80000005 FFFFFFFFFFFFFFFF FFFFFFFFFFFFFFFF
' expect: FFFFFFFF 37777777777 FFFFFFFF
' expect: FF 377
