' A value held by an Object (a variable, or what Java hands out) joined to a text or stored into a String
' reads as the same value held by a Variant or typed: a Boolean as True, a Date as the program prints it, a
' number as the program prints it; a Java object with a text of its own (a list) gives that text.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim l As New ArrayList, inner As New ArrayList, o As Object, s As String, v As Variant
   Dim b As Boolean, t As Date, d As Double
   b = True
   t = DateSerial(2003, 1, 2)
   d = 2.5
   inner.add("a")
   l.add(b)
   l.add(t)
   l.add(d * 2)
   l.add(inner)
   Dim i As Integer
   For i = 0 To 3
      Set o = l.get(i)
      s = o
      v = l.get(i)
      System.out.println("y" & o & " " & s & " " & l.get(i) & " " & v)
   Next
   System.out.println(b & " " & t & " " & d * 2)
End Sub
' expect: yTrue True True True
' expect: y1/2/2003 1/2/2003 1/2/2003 1/2/2003
' expect: y5 5 5 5
' expect: y[a] [a] [a] [a]
' expect: True 1/2/2003 5
