' InStr with vbTextCompare gives the place in the text itself, whatever lower case does to its length
' (a capital I with a dot above becomes two characters in lower case).
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(InStr(1, ChrW(304) & "ab", "B", vbTextCompare) & " " & InStr(2, "xAbAB", "ab", vbTextCompare))
   System.out.println(InStr(1, ChrW(304) & ChrW(304) & "x", "X", vbTextCompare) & " " & InStr("abc", "B"))
End Sub
' expect: 3 2
' expect: 3 0
