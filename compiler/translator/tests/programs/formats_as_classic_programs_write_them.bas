' Format as a classic program writes it: a Date under a number pattern is its day number (also in a
' Variant), a Long keeps all its digits, the 12-hour markers keep the pattern's letter case, and the named
' date patterns write what the named formats write.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim d As Date
   Dim v As Variant
   Dim big As Long
   d = DateSerial(2000, 1, 2)
   v = d
   System.out.println(Format(d, "0.00") & " " & Format(v, "0.00"))
   big = 9223372036854775807&
   System.out.println(Format(big, "0") & " " & Format(big - 1, "#,##0") & " " & Format(big, "General Number"))
   d = DateAdd("n", 17 * 60 + 4, d)
   System.out.println(Format(d, "h:nn am/pm") & " " & Format(d, "h:nn A/P") & " " & Format(d, "h:nn a/p"))
   System.out.println(Format(d, "ddddd ttttt") & " | " & Format(d, "dddddd") & " | " & Format(d, "c"))
End Sub
' expect: 36527.00 36527.00
' expect: 9223372036854775807 9,223,372,036,854,775,806 9223372036854775807
' expect: 5:04 pm 5:04 P 5:04 p
' expect: 1/2/2000 5:04:00 PM | Sunday, January 2, 2000 | 1/2/2000 5:04:00 PM
