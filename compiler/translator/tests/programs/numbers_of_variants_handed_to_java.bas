' A number computed of Variants is a Variant: a Java method that would take it as text reads it as the
' program prints it (1, not 1.0), whether the Variant is a local, a field or a parameter; a method that
' takes a number, or an object, gets the number as the Java Integer or Double it is.
Import java#lang#System
Import java#lang#Math
Import java#lang#StringBuilder
Import java#util#ArrayList

Public f As Variant

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Dim w As Variant
   Dim b As StringBuilder
   Dim list As ArrayList
   Dim d As Double
   v = 0
   System.out.println(v + 1)
   w = 2.5 * 2
   System.out.println(w)
   System.out.println(w * 1)
   System.out.println(-w)
   System.out.println((v + 1) / 4)
   f = 0
   System.out.println(f + 1)
   System.out.print(f + 2)
   System.out.println()
   Show 2
   b = New StringBuilder()
   b.append(v + 1).append(" ").append(w / 2)
   System.out.println(b.toString())
   System.out.println(Math.abs(v - 1.5) & " " & Math.sqrt(w * 5) & " " & Math.floor(w / 2))
   list = New ArrayList()
   list.add(v + 1)
   System.out.println(list.get(0).getClass().getName())
   d = 1
   System.out.println(d + 1)
   System.out.println(String.valueOf(v + 1) & " " & String.valueOf(w / 2) & " " & String.valueOf(d + 1))
   v = 2.25
   System.out.println(Math.max(v + 0, 1) & " " & Math.round(v * 2))
End Sub

Sub Show(x As Variant)
   System.out.println(x + 1)
End Sub
' expect: 1
' expect: 5
' expect: 5
' expect: -5
' expect: 0.25
' expect: 1
' expect: 2
' expect: 3
' expect: 1 2.5
' expect: 1.5 5 2
' expect: java.lang.Integer
' expect: 2.0
' expect: 1 2.5 2.0
' expect: 2.25 5
