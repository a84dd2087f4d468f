' Len of a variable that is no text gives the bytes its type takes; of a text, a Variant or an expression
' it is the length of the text.
Import java#lang#System

Private Type Pair
   n As Integer
   d As Double
End Type

Public Sub main(ByJava args() as String)
   Dim b As Byte
   Dim t As Boolean
   Dim i As Integer
   Dim l As Long
   Dim s As Single
   Dim d As Double
   Dim c As Currency
   Dim dt As Date
   Dim text As String
   Dim v As Variant
   Dim a(3) As Double
   Dim p As Pair
   d = 12345.5
   text = "four"
   v = 12345
   System.out.println(Len(b) & " " & Len(t) & " " & Len(i) & " " & Len(l) & " " & Len(s) & " " & Len(d) & " " & Len(c) & " " & Len(dt))
   System.out.println(Len(text) & " " & Len(v) & " " & Len(a(1)) & " " & Len(p.n) & " " & Len(d & "") & " " & Len(12345))
End Sub
' expect: 1 2 4 8 4 8 8 8
' expect: 4 5 8 4 7 5
