' Abs, Int, Fix and Round of a Currency or a Variant give the kind they are given, as classic Visual
' Basic does: a Currency keeps every digit (it went through a Double, which lost the decimals of large
' values and made Abs of the range's ends Overflow), an Integer stays an Integer, a Single a Single, the
' whole part of a Date a Date; a text gives a Double. A whole part beyond the Currency's range is Overflow.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim c As Currency, top As Currency
   top = CCur("922337203685477.5807")
   c = CCur("-922337203685476.5807")
   System.out.println(CStr(Abs(c)) & " " & CStr(Int(c)) & " " & CStr(Fix(c)) & " " & CStr(Round(c, 2)))
   c = Abs(c)
   System.out.println(CStr(c) & " " & CStr(Abs(-top)) & " " & CStr(Fix(top)) & " " & CStr(Round(top, 4)))
   c = -2.5
   System.out.println(TypeName(Abs(c)) & " " & TypeName(Int(c)) & " " & TypeName(Fix(c)) & " " & TypeName(Round(c)) & " " & TypeName(Round(c, 2)))
   System.out.println(Abs(c) & " " & Int(c) & " " & Fix(c) & " " & Round(c) & " " & Round(-3.5@))
   ' Round takes halves to the even digit.
   c = 1.23456
   System.out.println(Round(c, 3) & " " & Round(c, 2) & " " & Round(0.125@, 2) & " " & Round(0.135@, 2) & " " & Round(-0.125@, 2))
   System.out.println(attempt(top, 1) & " | " & attempt(top, 2) & " | " & attempt(-top, 3) & " | " & attempt(top, 4))
   ' A Variant.
   Dim x As Variant, i As Integer, b As Byte
   i = -7
   b = 200
   System.out.println(TypeName(Abs(i)) & " " & TypeName(Abs(b)) & " " & Abs(b) & " " & TypeName(Int(True)) & " " & Int(True))
   x = -2147483647 - 1
   System.out.println(TypeName(x) & " " & TypeName(Abs(x)) & " " & Abs(x))
   x = CLng(-5)
   System.out.println(TypeName(Abs(x)) & " " & Abs(x) & " " & TypeName(Round(x, 2)))
   x = CSng(-2.5)
   System.out.println(TypeName(Abs(x)) & " " & Int(x) & " " & Fix(x) & " " & Round(x) & " " & TypeName(Round(x, 1)) & " " & Round(x, 1))
   x = -2.5
   System.out.println(TypeName(Int(x)) & " " & Int(x) & " " & Round(x))
   x = "-2.5"
   System.out.println(TypeName(Abs(x)) & " " & Int(x) & " " & Fix(x) & " " & Round(x))
   x = Empty
   System.out.println(TypeName(Abs(x)) & " " & TypeName(Int(x)) & " " & Abs(x))
   x = top
   System.out.println(TypeName(Int(x)) & " " & CStr(Fix(x)) & " " & CStr(Abs(-x)))
   ' The whole part of a date is the day.
   Dim d As Date
   d = CDate("2024-03-05 18:30:00")
   x = d
   System.out.println(Int(d) & " " & Fix(x) & " " & TypeName(Int(x)) & " " & CStr(Int(d) = DateValue(d)))
   ' A number from Java is the language's.
   Dim l As New ArrayList
   l.add -5
   System.out.println(TypeName(Abs(l.get(0))) & " " & Abs(l.get(0)))
End Sub

Function attempt(c As Currency, what As Integer) As String
   On Error GoTo failed
   Select Case what
   Case 1: attempt = Round(c)
   Case 2: attempt = Round(c, 3)
   Case 3: attempt = Int(c)
   Case 4: attempt = Abs(-c - 0.0001@)
   End Select
   Exit Function
failed:
   attempt = Err.toString()
End Function

' expect: 922337203685476.5807 -922337203685477 -922337203685476 -922337203685476.58
' expect: 922337203685476.5807 922337203685477.5807 922337203685477 922337203685477.5807
' expect: Currency Currency Currency Currency Currency
' expect: 2.5 -3 -2 -2 -4
' expect: 1.235 1.23 0.12 0.14 -0.12
' expect: Run-time error '6': Overflow: 922337203685477.5807 | Run-time error '6': Overflow: 922337203685477.5807 | Run-time error '6': Overflow: -922337203685477.5807 | Run-time error '6': Overflow: -922337203685477.5808
' expect: Integer Byte 200 Integer -1
' expect: Integer Long 2147483648
' expect: Long 5 Long
' expect: Single -3 -2 -2 Single -2.5
' expect: Double -3 -2
' expect: Double -3 -2 -2
' expect: Integer Integer 0
' expect: Currency 922337203685477 922337203685477.5807
' expect: 3/5/2024 3/5/2024 Date True
' expect: Integer 5
