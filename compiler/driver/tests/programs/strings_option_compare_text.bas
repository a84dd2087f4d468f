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
End Sub
' expect: equal
' expect: less
' expect: greater
' expect: case matched
