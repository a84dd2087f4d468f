' / of two whole numbers gives a Double, every digit kept: Integer is 32-bit, as classic Visual Basic's Long
' is, whose quotient is a Double. Only two Bytes divide into a Single, and a Single beside a Single, a Byte,
' an Integer or a Boolean (beside a Single the Integer takes classic's Integer's rules).
' Literals, typed variables, a constant, an untyped local given the quotient, a Variant and a number Java
' hands out divide alike.
Import java#lang#System
Import java#util#ArrayList

Const RATE As Double = 5 / 100
Const THIRD = 1 / 3

Public Sub main(ByJava args() as String)
   Dim i As Integer, j As Integer, b As Byte, s As Single, l As Long, big As Long
   Dim v As Variant, d, x, y
   i = 123456789
   j = 3
   b = 2
   s = 1
   l = 1
   big = 2147483647
   System.out.println(123456789 / 3 & " " & i / j & " " & CLng((i + 1) / j) & " " & 16777217 / 1 & " " & 2147483647 / 1 & " " & big / l)
   d = 1 / 3
   x = 16777217
   y = x / 1
   v = i / j
   System.out.println(d & " " & RATE & " " & THIRD & " " & y & " " & v & " " & TypeName(d) & " " & TypeName(v))
   System.out.println(TypeName(i / j) & " " & TypeName(i / b) & " " & TypeName(s / i) & " " & TypeName(l / 3) & " " & TypeName(Timer / 1) & " " & TypeName(b / True))
   ' the pairs that stay Single
   System.out.println(TypeName(b / b) & " " & TypeName(s / s) & " " & TypeName(s / b) & " " & TypeName(b / s) & " " & b / CByte(3) & " " & s / b & " " & b / 3)
   Dim numbers As ArrayList
   numbers = New ArrayList()
   numbers.add(7)
   numbers.set 0, numbers.get(0) / 2
   System.out.println(numbers.get(0) & " " & numbers.get(0).getClass().getName())
End Sub
' expect: 41152263 41152263 41152263 16777217 2147483647 2147483647
' expect: 0.333333333333333 0.05 0.333333333333333 16777217 41152263 Double Double
' expect: Double Double Single Double Single Double
' expect: Single Single Single Single 0.6666667 0.5 0.666666666666667
' expect: 3.5 java.lang.Double
