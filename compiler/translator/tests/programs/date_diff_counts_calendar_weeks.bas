' DateDiff "ww" counts the calendar weeks crossed, each starting on a Sunday or on the first day of the
' week a program gives (with or without the first week of the year); "w" counts whole weeks of seven days.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim sat As Date
   Dim v As Variant
   sat = DateSerial(2000, 1, 1)
   v = DateSerial(2000, 3, 1)
   System.out.println(DateDiff("ww", sat, DateSerial(2000, 1, 2)) & " " & DateDiff("ww", sat, DateSerial(2000, 1, 31)) & " " & DateDiff("ww", sat, v) & " " & DateDiff("ww", v, sat) & " " & DateDiff("w", sat, v))
   System.out.println(DateDiff("ww", sat, DateSerial(2000, 1, 2), vbMonday) & " " & DateDiff("ww", sat, DateSerial(2000, 1, 3), vbMonday) & " " & DateDiff("ww", sat, v, vbSaturday, vbFirstFourDays))
   System.out.println((CLng(Format(v, "ww")) - CLng(Format(sat, "ww"))) & " " & DateDiff("ww", sat, v))
End Sub
' expect: 1 5 9 -9 8
' expect: 0 1 8
' expect: 9 9
