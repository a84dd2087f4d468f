' Option Compare Text: strings compare without letter case, in expressions and in Select Case.
Option Compare Text
Import java#lang#System
Public Sub main(ByJava args() as String)
   System.out.println("ABC" = "abc")
   Select Case "Hello"
   Case "HELLO"
      System.out.println("matched")
   End Select
End Sub
' expect: true
' expect: matched
