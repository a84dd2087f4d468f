Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a As Integer
   Dim b As Long
   Dim d As Double
   a = 7
   b = 2
   d = 2.5
   System.out.println(a + b * 3)
   System.out.println((a + b) * 3)
   System.out.println(a - b - 1)
   System.out.println(2 ^ 3 ^ 2)
   System.out.println(-a ^ 2)
   System.out.println(7 / 2)
   System.out.println(7 \ 2)
   System.out.println(7 Mod 3)
   System.out.println(a * d)
   System.out.println(a & "x" & b)
   System.out.println(Not 5)
   System.out.println(a > b And b > 1)
   System.out.println(3 = 3 Or 1 = 2)
   d = 3.7
   a = d
   System.out.println(a)
   b = 100000 * 3
   System.out.println(b)
End Sub
' expect: 13
' expect: 27
' expect: 4
' expect: 64.0
' expect: 49.0
' expect: 3.5
' expect: 3
' expect: 1
' expect: 17.5
' expect: 7x2
' expect: -6
' expect: true
' expect: true
' expect: 4
' expect: 300000
