' Fractional arguments of DateSerial and TimeSerial round as CInt rounds them (a half to the even number),
' given as numbers or in variables, and DateDiff "w" counts whole weeks.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim day As Double
   Dim v As Variant
   day = 29.5
   v = 1.5
   System.out.println(DateSerial(2000, 2, 29.5) & " " & DateSerial(2000, 2, day) & " " & DateSerial(2000, 2, 28.5))
   System.out.println(TimeSerial(0, 0, 1.5) & " " & TimeSerial(0, 0, v) & " " & TimeSerial(12, 0, 2.5))
   System.out.println(DateDiff("w", DateSerial(2000, 1, 1), DateSerial(2000, 1, 8)) & " " & DateDiff("w", DateSerial(2000, 1, 1), DateSerial(2000, 3, 1)))
End Sub
' expect: 3/1/2000 3/1/2000 2/28/2000
' expect: 12:00:02 AM 12:00:02 AM 12:00:02 PM
' expect: 1 8
