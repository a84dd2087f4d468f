' String functions called by name, and Like under Option Compare Text.
Option Compare Text
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(StrComp("abc", "ABD", 1))
   System.out.println(InStr("Hello World", "o"))
   System.out.println(Replace("a-b-c", "-", "+"))
   If "HELLO" Like "h*o" Then System.out.println("like text")
   System.out.println(Trim("  x  ") & "|" & LCase("AbC") & "|" & Chr(65) & Asc("a"))
   System.out.println(CInt("42") + CLng(8) & " " & Val("3.5") * 2)
   Dim v As Variant
   v = "5"
   If v = 5 Then System.out.println("variant equal")
   System.out.println(Format(3.14159, "0.00"))
End Sub
' expect: -1
' expect: 5
' expect: a+b+c
' expect: like text
' expect: x|abc|A97
' expect: 50 7
' expect: variant equal
' expect: 3.14
