' Values that come back from Java are what they were: a Java short is an Integer (never a character), a
' Byte put into a Java list reads back 0 to 255 on every road, and an object holding a Date stores into
' a Date.
Import java#lang#System
Import java#lang#Short
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   System.out.println(Short.MAX_VALUE)
   System.out.println(Short.MIN_VALUE + 1)
   System.out.println(Short.toString(-5))
   Dim x As Variant
   x = Short.MAX_VALUE
   System.out.println(TypeName(x) & " " & x)
   Dim o As Short
   Set o = Short.valueOf("-1234")
   x = o.shortValue()
   System.out.println(TypeName(x) & " " & x)

   Dim l As New ArrayList
   Dim b As Byte
   b = 195
   l.add(b)
   Dim v As Variant
   v = l.get(0)
   System.out.println(TypeName(v) & " " & v)
   b = 0
   b = l.get(0)
   System.out.println(b)
   Dim n As Integer
   n = l.get(0)
   System.out.println(n + 1)

   Dim d As Date
   l.add(DateSerial(2024, 2, 29))
   d = l.get(1)
   System.out.println(Year(d) & " " & Month(d) & " " & Day(d))
End Sub
' expect: 32767
' expect: -32767
' expect: -5
' expect: Integer 32767
' expect: Integer -1234
' expect: Byte 195
' expect: 195
' expect: 196
' expect: 2024 2 29
