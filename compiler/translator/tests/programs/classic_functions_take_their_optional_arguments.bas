' The runtime's functions take the optional arguments of their classic forms, each left out from the end
' standing for its classic default (Split all parts and binary, Format weeks from Sunday and 1 January,
' Replace from 1 all of them, InStrRev from the end, FormatNumber two places in the regional form):
' one line per function.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p() As String
   Dim d As Date
   Dim v As Variant
   d = DateSerial(2000, 1, 2)
   v = DateSerial(2000, 1, 10)
   p = Split("a,b", ",", 0)
   System.out.println(Join(Split("a,b,c,d", ","), "|") & " " & Join(Split("a,b,c,d", ",", 2), "|") & " " & Join(Split("a,b,c,d", ",", -1), "|") & " " & Join(Split("a,b,c,d", ",", 1), "|") & " " & UBound(p) & " " & Join(Split("1x2X3x4", "x", 3, vbTextCompare), "|") & " " & Join(Split("1x2X3x4", "x", -1, vbBinaryCompare), "|"))
   System.out.println(Format(d, "ww") & " " & Format(d, "ww", vbMonday) & " " & Format(d, "ww", vbMonday, vbFirstFullWeek) & " " & Format(d, "ww", vbMonday, vbFirstFourDays) & " " & Format(v, "ww", vbMonday, vbFirstFourDays) & " " & Format(d, "w") & " " & Format(d, "w", vbMonday) & " " & Format$(d, "w", vbSaturday) & " " & Format$(d, "ww", vbMonday, vbFirstFullWeek) & " " & Format(d, "ww", vbUseSystemDayOfWeek, vbUseSystem))
   System.out.println(Replace("abcabcabc", "b", "X") & " " & Replace("abcabcabc", "b", "X", 4) & " " & Replace("abcabcabc", "b", "X", 1, 2) & " " & Replace("aBcabc", "b", "X", 2, -1, vbTextCompare))
   System.out.println(InStr("aXbx", "x") & " " & InStr(3, "aXbx", "X") & " " & InStr(1, "aXbx", "x", vbTextCompare))
   System.out.println(InStrRev("abcabc", "b") & " " & InStrRev("abcabc", "b", 4) & " " & InStrRev("aBcabc", "b", 4, vbTextCompare) & " " & InStrRev("abcaBc", "B", -1, vbTextCompare) & " " & InStrRev("abcaBc", "b", -1, vbBinaryCompare))
   System.out.println(StrComp("a", "A") & " " & StrComp("a", "A", vbTextCompare) & " " & StrComp("a", "A", vbBinaryCompare))
   System.out.println(Join(Split("x y z")) & "|" & Join(Split("x y z"), "-") & "|" & Mid("abcdef", 3) & "|" & Mid("abcdef", 3, 2))
   System.out.println(DateDiff("ww", d, v) & " " & DateDiff("ww", d, v, vbMonday) & " " & DateDiff("ww", d, v, vbMonday, vbFirstFourDays))
   System.out.println(Weekday(d) & " " & Weekday(d, vbMonday) & " " & WeekdayName(1) & " " & WeekdayName(1, True) & " " & WeekdayName(1, False, vbMonday) & " " & WeekdayName(7, True, vbMonday) & " " & MonthName(2) & " " & MonthName(2, True))
   System.out.println("[" & InputBox("Name?", "Title") & "][" & InputBox("Name?", "Title", "x", 1500) & "][" & InputBox("Name?", "Title", "x", 1500, 3000) & "]")
   d = DateAdd("n", 17 * 60 + 4, d)
   v = -1234.567
   System.out.println(FormatNumber(1234.5) & " " & FormatNumber(v) & " " & FormatNumber("0.5", 3) & " " & FormatNumber(0.5, 2, vbFalse) & " " & FormatNumber(-5, 1, vbTrue, vbTrue) & " " & FormatNumber(1234.5, 0, True, False, False))
   System.out.println(FormatCurrency(1234.5) & " " & FormatCurrency(-5, 0) & " " & FormatCurrency(-5, 2, vbTrue, vbTrue) & " " & FormatPercent(0.125) & " " & FormatPercent(0.125, 1) & " " & FormatPercent(-0.5, 0, vbTrue, vbTrue, vbFalse))
   System.out.println(FormatDateTime(d) & " | " & FormatDateTime(d, vbLongDate) & " | " & FormatDateTime(d, vbShortDate) & " | " & FormatDateTime(d, vbLongTime) & " | " & FormatDateTime(d, vbShortTime))
   v = d
   System.out.println(DatePart("yyyy", d) & " " & DatePart("q", d) & " " & DatePart("y", d) & " " & DatePart("w", d) & " " & DatePart("w", d, vbMonday) & " " & DatePart("ww", d) & " " & DatePart("ww", d, vbMonday, vbFirstFourDays) & " " & DatePart("h", v))
End Sub
' expect: a|b|c|d a|b,c,d a|b|c|d a,b,c,d -1 1|2|3x4 1|2X3|4
' expect: 2 1 52 52 2 1 7 2 52 2
' expect: aXcaXcaXc aXcaXc aXcaXcabc XcaXc
' expect: 4 0 2
' expect: 5 2 2 5 2
' expect: 1 0 1
' expect: x y z|x-y-z|cdef|cd
' expect: 1 2 2
' expect: 1 7 Sunday Sun Monday Sun February Feb
' expect: [][][]
' expect: 1,234.50 -1,234.57 0.500 .50 (5.0) 1235
' expect: $1,234.50 -$5 ($5.00) 12.50% 12.5% (50%)
' expect: 1/2/2000 5:04:00 PM | Sunday, January 2, 2000 | 1/2/2000 | 5:04:00 PM | 17:04
' expect: 2000 1 2 1 7 2 52 17
