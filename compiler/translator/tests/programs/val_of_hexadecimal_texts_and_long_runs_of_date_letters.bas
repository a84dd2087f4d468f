' Val of a hexadecimal or octal text is the number of the literal with the same digits, every digit
' counted (not the -1 of a 32-bit Integer, not 0 beyond 64 bits); a run of y, m or w in a Format pattern
' longer than its longest meaning is that meaning and then the rest ("yyyyy" is yyyy and y).
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim d As Date
   System.out.println(Val("&HFFFFFFFF") & " " & Val("&HFFFFFFFFFFFFFFFF") & " " & Val("&HFFFF") & " " & Val("&O37777777777") & " " & Val(" &H 7FFF FFFF") & " " & Val("&H1G") & " " & Val("&H") & " " & Val("&H0000000000000000000000000000000000000000000001"))
   System.out.println((Val("&HFFFFFFFF") = &HFFFFFFFF) & " " & (Val("&HFFFFFFFFFFFFFFFF") = &HFFFFFFFFFFFFFFFF) & " " & (Val("&O1777777777777777777777") = &O1777777777777777777777))
   d = DateSerial(2000, 1, 2)
   System.out.println(Format(d, "yyyyy") & " " & Format(d, "yyyyyy") & " " & Format(d, "mmmmm") & " " & Format(d, "mmmmmm") & " " & Format(d, "www") & " " & Format(d, "wwww") & " " & Format(d, "yyyymmmmmdd"))
End Sub
' expect: 4294967295 1.84467440737096E+19 65535 4294967295 2147483647 1 0 1
' expect: True True True
' expect: 20002 200000 January1 January01 21 22 2000January102
