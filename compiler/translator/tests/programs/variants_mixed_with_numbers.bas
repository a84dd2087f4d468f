' Variants beside typed numbers in comparisons and arithmetic: the value held decides (a number, a numeric
' text, a text, Empty, Nothing, a Boolean), both operand orders, results and their types.
Import java#lang#System

Private Function yn(ByVal b As Boolean) As String
   If b Then yn = "T" Else yn = "F"
End Function

' Reads a Variant holding Nothing beside a number: error 91 on each road.
Private Function nothingBesideANumber(w As Variant, ByVal road As Integer) As String
   On Error GoTo failed
   If road = 1 Then nothingBesideANumber = yn(w = 0)
   If road = 2 Then nothingBesideANumber = yn(w < 1)
   If road = 3 Then nothingBesideANumber = TypeName(w + 1)
   Exit Function
failed:
   nothingBesideANumber = Left(Err.toString(), 19)
End Function

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Dim w As Variant
   Dim e As Variant
   Dim i As Integer
   Dim l As Long
   Dim d As Double
   i = 5
   l = 5
   d = 5
   ' a number held: = < > <= >= <> with Integer, Long and Double, the Variant on either side
   v = 5
   System.out.println(yn(v = i) & yn(v < i) & yn(v > i) & yn(v <= i) & yn(v >= i) & yn(v <> i))
   System.out.println(yn(i = v) & yn(i < v) & yn(i > v) & yn(l = v) & yn(d = v) & yn(v = l) & yn(v = d))
   System.out.println(yn(v < 6) & yn(6 < v) & yn(v > 4.5) & yn(4.5 > v) & yn(v = 5.0) & yn(v <> 5.5))
   v = 2.5
   System.out.println(yn(v > 2) & yn(v < 3) & yn(2 < v) & yn(v = 2) & yn(v >= 2.5) & yn(2.5 <= v))
   v = 2147483647
   l = 2147483647
   System.out.println(TypeName(v) & " " & yn(v = l) & yn(l = v) & yn(v > 2147483646) & yn(v < l + 1))
   l = 5
   ' a text held: a numeric text compares by value, any other text is larger than every number
   v = "12"
   System.out.println(yn(v = 12) & yn(12 = v) & yn(v < 13) & yn(v > 11.5) & yn(11.5 < v) & yn(v = 12.0))
   v = "abc"
   System.out.println(yn(v = 5) & yn(v > 5) & yn(5 < v) & yn(v < 5) & yn(5 > v) & yn(v <> 0))
   v = "  7 "
   System.out.println(yn(v = 7) & yn(7 = v))
   ' Empty counts as 0 beside a number; a Variant holding Nothing has no value to compare or add
   System.out.println(yn(e = 0) & yn(0 = e) & yn(e < 1) & yn(e > -1) & yn(e = 0.0) & yn(e <> 0))
   Set w = Nothing
   System.out.println(nothingBesideANumber(w, 1) & " " & nothingBesideANumber(w, 2) & " " & nothingBesideANumber(w, 3))
   ' a Boolean held is -1 or 0
   v = True
   System.out.println(yn(v = -1) & yn(-1 = v) & yn(v < 0) & yn(v = 1))
   v = False
   System.out.println(yn(v = 0) & yn(0 = v))
   ' Variants on both sides, and a Variant beside a result of Variant arithmetic
   v = 3
   w = 3.0
   System.out.println(yn(v = w) & yn(w = v) & yn(v < w) & yn(v - w = 0) & yn(0 = v - w) & yn(v = w + 0))
   w = "3"
   System.out.println(yn(v = w) & yn(w = v))
   w = "x"
   System.out.println(yn(v < w) & yn(w > v))
   ' arithmetic: the types and values of results
   v = 5
   System.out.println(TypeName(v) & " " & TypeName(v + 1) & " " & (v + 1) & " " & TypeName(v + i) & " " & (v * 2.5))
   System.out.println(TypeName(v - l) & " " & (v - l) & " " & (l - v) & " " & (v Mod 3) & " " & (7 Mod v))
   System.out.println((v / 2) & " " & (v \ 2) & " " & (v ^ 2) & " " & TypeName(v \ 2))
   v = 32767
   w = v + 1
   System.out.println(TypeName(w) & " " & w)
   i = 32767
   l = i
   w = v * l
   System.out.println(TypeName(w) & " " & w)
   v = 2147483647
   w = v + 1
   System.out.println(TypeName(w) & " " & w)
   v = 0.1
   w = v + 0.2
   System.out.println(TypeName(w) & " " & yn(w = 0.3) & yn(w > 0.3))
   v = "12"
   System.out.println(TypeName(v + 1) & " " & (v + 1) & " " & (v * 2) & " " & (1 - v))
   System.out.println(TypeName(e + 1) & " " & (e + 1) & " " & (e * 3) & " " & (e - 2))
   ' a chain of Variant arithmetic, compared with a number
   v = 7
   w = 4
   e = 2
   System.out.println((v - w - e) & " " & (v + w * e) & " " & yn(v - w - e = 1) & yn(1 = v - w - e) & yn(v * w > 27.5))
   ' banker's rounding when a Variant result goes into an Integer or a Long
   v = 2.5
   i = v
   l = v
   System.out.println(i & " " & l)
   v = 3.5
   i = v
   System.out.println(i)
   ' counting with Variants past the small numbers
   w = 0
   For i = 1 To 3000
      If w < i Then w = w + 2
   Next i
   System.out.println(TypeName(w) & " " & w & " " & yn(w = 3000) & yn(w >= 3000) & yn(3000 = w))
   ' Select Case on a Variant
   v = "12"
   Select Case v
   Case 11
      System.out.println("eleven")
   Case 12.0
      System.out.println("twelve")
   End Select
   ' a text that is no number in arithmetic
   System.out.println(plusOne("abc") & " " & plusOne("4"))
End Sub

Private Function plusOne(ByVal v As Variant) As Variant
   On Error GoTo failed
   plusOne = v + 1
   Exit Function
failed:
   plusOne = "mismatch"
End Function
' expect: TFFTTF
' expect: TFFTTTT
' expect: TFTFTT
' expect: TTTFTT
' expect: Integer TTTT
' expect: TTTTTT
' expect: FTTFFT
' expect: TT
' expect: TTTTTF
' expect: Run-time error '91' Run-time error '91' Run-time error '91'
' expect: TTTF
' expect: TT
' expect: TTFTTT
' expect: TT
' expect: TT
' expect: Integer Integer 6 Integer 12.5
' expect: Long 0 0 2 2
' expect: 2.5 2 25 Integer
' expect: Integer 32768
' expect: Long 1073676289
' expect: Long 2147483648
' expect: Double FT
' expect: Integer 13 24 -11
' expect: Integer 1 0 -2
' expect: 1 15 TTT
' expect: 2 2
' expect: 4
' expect: Integer 3000 TTT
' expect: twelve
' expect: mismatch 5
