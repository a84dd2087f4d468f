' A Date stored in a Variant stays a Date: it converts to a number as the Date itself does (its day
' number), and two of them subtract to the days between them.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim t As Date
   Dim v As Variant
   Dim w As Variant
   Dim d As Double
   t = DateSerial(2020, 3, 1)
   v = t
   w = DateSerial(2020, 2, 1)
   System.out.println(CDbl(t) & " " & CDbl(v) & " " & CLng(v))
   d = v
   System.out.println(d)
   System.out.println(v - w)
   System.out.println(TypeName(v) & " " & v)
   System.out.println(Year(v) & " " & Format(v, "yyyy-mm-dd"))
End Sub
' expect: 43891 43891 43891
' expect: 43891.0
' expect: 29
' expect: Date 3/1/2020
' expect: 2020 2020-03-01
