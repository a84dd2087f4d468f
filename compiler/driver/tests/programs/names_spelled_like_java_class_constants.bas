' Names that nothing declares, spelled like static fields of Java classes the program never imports by
' name (Integer's MAX_VALUE, Math's PI), are new Variants like any other undeclared name, read and
' written; through its class such a field is still read, and the language's own constants stay.
Import java#lang#System

Public Sub main(ByJava args() as String)
   v = MIN_VALUE
   System.out.println("[" & v & "]")
   PI = 5
   MAX_VALUE = 5
   System.out.println("" & (PI + MAX_VALUE))
   System.out.println("[" & E & NaN & SIZE & CASE_INSENSITIVE_ORDER & MAX_PRIORITY & "]")
   System.out.println(Math.PI & " " & Round(Math.E, 3))
   System.out.println(vbRed & " " & Len(vbCrLf))
End Sub
' expect: []
' expect: 10
' expect: []
' expect: 3.14159265358979 2.718
' expect: 255 2
