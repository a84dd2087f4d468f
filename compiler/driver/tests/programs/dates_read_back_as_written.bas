' Texts of dates read as the runtime writes them and as people commonly write them: month first, the
' month's name anywhere, a year of two digits in 1930-2029; what is no date is a Type mismatch. Day 0 is
' written as its time.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim texts As Variant
   Dim i As Integer
   texts = Array("05-Jan-00", "Wednesday, January 5, 2000", "Jan 15 2000", "15-Jan-2000", "2000/01/15", _
      "January 2000", "Jan 5, 2000 3:04 PM", "1/1/00", "12/31/00", "1/1/0", "1/15/99", "1-5-2000", "1/5/2000", _
      "25/12/2008", "2000-01-15T10:30:00", "3:04 PM", "2/30/2000", "Jan 32 2000", "13:60", "1,5", "1.5", "soon")
   For i = 0 To UBound(texts)
      System.out.println(texts(i) & " -> " & readBack(texts(i)))
   Next i
   System.out.println("" & (CDate("1/15") = DateSerial(Year(Now), 1, 15)))
   System.out.println(IsDate("12/31/00") & " " & IsDate("05-Jan-00") & " " & IsDate("1/1/10000"))
   System.out.println(DateValue("Jan 5, 2000 3:04 PM") & " " & TimeValue("Jan 5, 2000 3:04 PM"))

   Dim d As Date
   Dim f As Variant
   d = DateSerial(2000, 1, 5)
   f = Array("General Date", "Long Date", "Medium Date", "Short Date")
   For i = 0 To UBound(f)
      System.out.println(f(i) & ": " & Format(d, f(i)) & " -> " & CDate(Format(d, f(i))))
   Next i
   d = CDate("1/5/2000 3:04:05 PM")
   System.out.println((CDate(Format(d, "General Date")) = d) & " " & (CDate(CStr(d)) = d))

   d = TimeSerial(0, 0, 0)
   System.out.println(CStr(d) & "|" & d & "|" & Format(d, "General Date") & "|" & CDate(0) & "|" & TimeValue("00:00:00"))
End Sub

Private Function readBack(ByVal text As String) As String
   On Error GoTo failed
   readBack = CStr(CDate(text)) & " " & IsDate(text)
   Exit Function
failed:
   readBack = Err.toString() & " " & IsDate(text)
End Function
' expect: 05-Jan-00 -> 1/5/2000 True
' expect: Wednesday, January 5, 2000 -> 1/5/2000 True
' expect: Jan 15 2000 -> 1/15/2000 True
' expect: 15-Jan-2000 -> 1/15/2000 True
' expect: 2000/01/15 -> 1/15/2000 True
' expect: January 2000 -> 1/1/2000 True
' expect: Jan 5, 2000 3:04 PM -> 1/5/2000 3:04:00 PM True
' expect: 1/1/00 -> 1/1/2000 True
' expect: 12/31/00 -> 12/31/2000 True
' expect: 1/1/0 -> 1/1/2000 True
' expect: 1/15/99 -> 1/15/1999 True
' expect: 1-5-2000 -> 1/5/2000 True
' expect: 1/5/2000 -> 1/5/2000 True
' expect: 25/12/2008 -> 12/25/2008 True
' expect: 2000-01-15T10:30:00 -> 1/15/2000 10:30:00 AM True
' expect: 3:04 PM -> 3:04:00 PM True
' expect: 2/30/2000 -> Run-time error '13': Type mismatch: "2/30/2000" False
' expect: Jan 32 2000 -> Run-time error '13': Type mismatch: "Jan 32 2000" False
' expect: 13:60 -> Run-time error '13': Type mismatch: "13:60" False
' expect: 1,5 -> Run-time error '13': Type mismatch: "1,5" False
' expect: 1.5 -> Run-time error '13': Type mismatch: "1.5" False
' expect: soon -> Run-time error '13': Type mismatch: "soon" False
' expect: True
' expect: True True False
' expect: 1/5/2000 3:04:00 PM
' expect: General Date: 1/5/2000 -> 1/5/2000
' expect: Long Date: Wednesday, January 5, 2000 -> 1/5/2000
' expect: Medium Date: 05-Jan-00 -> 1/5/2000
' expect: Short Date: 1/5/2000 -> 1/5/2000
' expect: True True
' expect: 12:00:00 AM|12:00:00 AM|12:00:00 AM|12:00:00 AM|12:00:00 AM
