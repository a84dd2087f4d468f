' A Java method takes the overload whose parameters hold the values given, as Java chooses: a widening
' before a narrowing (no value cut), the nearest wider type first; a text goes to a text (CharSequence)
' before a char, and a one-letter text to a char is its letter; a Date goes to an Object; a Variant goes
' where its value stays whole, and a Currency where it keeps its fraction (a double).
Import java#lang#System
Import java#lang#Math
Import java#lang#Character
Import java#lang#StringBuilder

Public Sub main(ByJava args() as String)
   Dim x As Double
   Dim n As Integer
   Dim big As Long
   Dim v As Variant
   Dim d As Date
   Dim s As String
   Dim b As Byte
   Dim sb As StringBuilder
   Dim c As Currency
   Dim c2 As Currency
   x = 2.25
   n = 3
   big = -8000000000&
   System.out.println(Math.max(0, x - 1.5))
   System.out.println(Math.min(x, n))
   System.out.println(Math.max(5.5, 2))
   System.out.println(Math.max(-7, big))
   System.out.println(Math.max(n, 2))
   System.out.println(Math.abs(big))
   b = 200
   System.out.println(Math.max(b, n))
   v = 2.25
   System.out.println(Math.max(v, 1))
   System.out.println(Math.max(1, v))
   v = "7.5"
   System.out.println(Math.min(v, 10))
   System.out.println(Character.isDigit("5"))
   System.out.println(Character.isLetter("x"))
   System.out.println(Character.toUpperCase("q"))
   s = "a-b"
   System.out.println(String.valueOf(s).replace("-", "*"))
   System.out.println(String.valueOf("a-b").replace("-", "*"))
   d = DateSerial(2003, 1, 2)
   System.out.println(String.valueOf(d).substring(0, 10))
   sb = New StringBuilder()
   sb.append(n).append(" ").append(x).append(" ").append(big)
   System.out.println(sb.toString())
   System.out.println(twoLetters())
   c = 2.5
   c2 = 1.25
   System.out.println(Math.max(c, 2))
   System.out.println(Math.max(c, c2))
   System.out.println(Math.abs(-c))
   System.out.println(Math.round(c))
   System.out.println(String.valueOf(c))
End Sub

Function twoLetters() As String
   On Error GoTo failed
   twoLetters = Character.isDigit("55")
   Exit Function
failed:
   twoLetters = Err.toString()
End Function
' expect: 0.75
' expect: 2.25
' expect: 5.5
' expect: -7
' expect: 3
' expect: 8000000000
' expect: 200
' expect: 2.25
' expect: 2.25
' expect: 7.5
' expect: true
' expect: true
' expect: Q
' expect: a*b
' expect: a*b
' expect: Thu Jan 02
' expect: 3 2.25 -8000000000
' expect: Run-time error '13': Type mismatch: "55"
' expect: 2.5
' expect: 2.5
' expect: 2.5
' expect: 3
' expect: 2.5
