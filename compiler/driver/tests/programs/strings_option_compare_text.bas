Option Compare Text
Import java#lang#System

Public Sub main(ByJava args() as String)
   If "abc" = "ABC" Then System.out.println("equal") Else System.out.println("differ")
   If "apple" < "BANANA" Then System.out.println("less")
   If "Zed" > "alpha" Then System.out.println("greater")
   Select Case "HeLLo"
   Case "hello"
      System.out.println("case matched")
   Case Else
      System.out.println("no match")
   End Select
   ' InStr and StrComp without a compare argument compare as the module does; one given keeps its own.
   System.out.println(InStr("ABC", "b") & " " & InStr(2, "abcB", "B") & " " & InStr(1, "ABC", "b", vbBinaryCompare))
   System.out.println(StrComp("a", "A") & " " & StrComp("a", "B") & " " & StrComp("a", "A", vbBinaryCompare))
   System.out.println(InStrRev("ABC", "b") & " " & Strings.InStr("ABC", "c"))
End Sub
' expect: equal
' expect: less
' expect: greater
' expect: case matched
' expect: 2 2 0
' expect: 0 -1 1
' expect: 0 3
