' One array of each element type: store, load, bounds and For Each.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim b(1) As Boolean
   b(1) = True
   System.out.println(b(0) & " " & b(1))
   Dim y(2) As Byte
   y(2) = 200
   System.out.println(y(2) + 1)
   Dim k(1) As Integer
   k(0) = -7
   System.out.println(k(0))
   Dim l(1) As Long
   l(1) = 3000000000
   System.out.println(l(1))
   Dim f(1) As Single
   f(0) = 0.5
   System.out.println(f(0) * 3)
   Dim d(1) As Double
   d(1) = 2.25
   System.out.println(d(1))
   Dim s(1) As String
   s(0) = "text"
   System.out.println(s(0) & "|" & s(1) & "|")
   Dim c(1) As Currency
   c(0) = 1.25
   System.out.println(c(0) * 2)
   Dim v(1) As Variant
   v(0) = "v"
   v(1) = 5
   System.out.println(v(0) & v(1))
   Dim o(1) As Object
   Set o(1) = "held"
   System.out.println(o(1))
   Dim t(1) As Date
   t(0) = Now
   If t(0) Is Nothing Then System.out.println("no date") Else System.out.println("date set")
   Dim g(1 To 2, 1 To 3) As Integer
   Dim i As Integer
   Dim j As Integer
   For i = 1 To 2
      For j = 1 To 3
         g(i, j) = i * 10 + j
      Next
   Next
   System.out.println(g(2, 3) & " " & LBound(g, 2) & " " & UBound(g, 1))
   Dim sum As Integer
   Dim e As Variant
   For Each e In g
      sum = sum + e
   Next
   System.out.println(sum)
   ReDim g(0 To 1, 0 To 1)
   System.out.println(g(1, 1) & " " & UBound(g, 2))
   Dim words() As String
   ReDim words(2)
   words(2) = "last"
   ReDim Preserve words(3)
   System.out.println(words(2) & " " & UBound(words))
End Sub
' expect: False True
' expect: 201
' expect: -7
' expect: 3000000000
' expect: 1.5
' expect: 2.25
' expect: text||
' expect: 2.5
' expect: v5
' expect: held
' expect: date set
' expect: 23 1 2
' expect: 102
' expect: 0 1
' expect: last 3
