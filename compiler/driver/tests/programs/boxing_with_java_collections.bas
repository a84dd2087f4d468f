' Boxing and unboxing with a Java collection: numbers go in as objects and come back as numbers.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim l As New ArrayList
   Dim big As Long
   big = 7000000000
   l.add(5)
   l.add(big)
   l.add(2.5)
   l.add("x")
   l.add(True)
   System.out.println(l.size() & " " & l.toString())
   Dim n As Integer
   n = l.get(0)
   Dim m As Long
   m = l.get(1)
   Dim d As Double
   d = l.get(2)
   System.out.println(n + 1 & " " & m + 1 & " " & d * 2)
   Dim o As Object
   Set o = l.get(3)
   System.out.println(o)
End Sub
' expect: 5 [5, 7000000000, 2.5, x, true]
' expect: 6 7000000001 5
' expect: x
