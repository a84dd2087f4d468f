' FormatNumber, FormatCurrency and FormatPercent of a Currency keep every digit, typed or held in a
' Variant, as Format does: it went through a Double, which rounded the largest values.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As Currency, v As Variant, small As Currency
   c = CCur("922337203685477.5807")
   v = c
   small = CCur("-12345678901.2345")
   System.out.println(FormatNumber(c, 4) & " | " & FormatCurrency(c, 4) & " | " & Format(c, "#,##0.0000"))
   System.out.println(FormatNumber(v, 4) & " | " & FormatCurrency(v, 4) & " | " & FormatNumber(-c, 4, vbTrue, vbTrue))
   System.out.println(FormatNumber(small, 4) & " | " & FormatCurrency(small, 4, vbTrue, vbFalse, vbFalse) & " | " & FormatPercent(small, 2))
   System.out.println(FormatNumber(c) & " | " & FormatNumber(c, 0) & " | " & FormatPercent(CCur("0.0001"), 2))
End Sub
' expect: 922,337,203,685,477.5807 | $922,337,203,685,477.5807 | 922,337,203,685,477.5807
' expect: 922,337,203,685,477.5807 | $922,337,203,685,477.5807 | (922,337,203,685,477.5807)
' expect: -12,345,678,901.2345 | -$12345678901.2345 | -1,234,567,890,123.45%
' expect: 922,337,203,685,477.58 | 922,337,203,685,478 | 0.01%
