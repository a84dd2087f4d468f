' Chains of & are joined in one step: every kind of value in a chain prints as the language prints it.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim s As String
   Dim missing As String
   Dim n As Long
   Dim i As Integer
   Dim d As Double
   Dim f As Single
   Dim yes As Boolean
   Dim v As Variant
   Dim unset As Variant
   Dim c As Currency
   Dim when As Date
   Dim j As Long
   n = 5000000000#
   i = -7
   d = 0.1 + 0.2
   f = 0.1
   yes = True
   v = 2.5
   c = 1.25
   when = DateSerial(2000, 1, 2)
   missing = System.getProperty("zantro.no.such.property")
   System.out.println(n & "|" & i & "|" & d)
   System.out.println(f & "|" & yes & "|" & Not yes & "|" & v & "|" & unset & "|" & c)
   System.out.println("[" & missing & "]" & missing & "<" & missing)
   System.out.println(missing & missing & missing)
   System.out.println("day " & when & ".")
   System.out.println("x" & ("y" & "z") & "w" & ("1" & 2))
   System.out.println("n=" & 1 + 2 & "!")
   System.out.println(Len("ab" & "cd" & "e") & " " & ("a" & "b" & "c" = "abc"))
   System.out.println(1 / 3 & " " & 1E+20 & " " & 0.000001 & " " & 123456789012345# & " " & -2.5)
   s = ""
   For j = 1 To 5
      s = s & "ab" & j
   Next j
   System.out.println(s & " " & Len(s))
   s = "a" & 1 & "b" & 2 & "c" & 3 & "d" & 4 & "e"
   System.out.println(s)
   s = s & s & s & s & s & s
   System.out.println(Len(s))
End Sub
' expect: 5000000000|-7|0.3
' expect: 0.1|True|False|2.5||1.25
' expect: []<
' expect:
' expect: day 1/2/2000.
' expect: xyzw12
' expect: n=3!
' expect: 5 True
' expect: 0.333333333333333 1E+20 1E-06 123456789012345 -2.5
' expect: ab1ab2ab3ab4ab5 15
' expect: a1b2c3d4e
' expect: 54
