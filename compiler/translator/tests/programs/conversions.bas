' Conversions between numbers and strings and the framework's conversion functions.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim d As Double
   Dim l As Long
   Dim i As Integer
   Dim s As String
   d = 2.75
   System.out.println(CInt(d))
   System.out.println(CLng(d * 4))
   System.out.println(CDbl(3))
   l = 5000000000#
   System.out.println(l)
   s = "42"
   i = s
   System.out.println(i + 1)
   s = i
   System.out.println(s & "!")
   System.out.println(Len("hello"))
   System.out.println("abc" < "abd")
   System.out.println("x" Like "x")
   System.out.println(5 Xor 3)
End Sub
' expect: 3
' expect: 11
' expect: 3.0
' expect: 5000000000
' expect: 43
' expect: 42!
' expect: 5
' expect: true
' expect: true
' expect: 6
