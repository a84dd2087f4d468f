' An object that is Nothing read by Format, FormatNumber, FormatCurrency or FormatPercent is error 91,
' as every other reading of it: a typed variable, Java's null (a map's missing key), a Variant that holds
' Nothing, a Variant parameter given Nothing. Only a pattern's fourth section writes Nothing. An Empty
' Variant is 0 to each of them.
Import java#lang#System
Import java#util#HashMap
Import VBA#VBRuntimeError

Public Sub main(ByJava args() as String)
   Dim o As HashMap
   Dim m As New HashMap
   Dim held As Variant
   Set held = Nothing
   Dim road As Integer, fn As Integer, line As String
   For road = 1 To 4
      line = road & ":"
      For fn = 1 To 5
         line = line & " " & Attempt(fn, road, o, m, held, o)
      Next
      System.out.println(line)
   Next
   Dim e As Variant
   System.out.println(Format(e, "0.00") & " " & FormatNumber(e) & " " & FormatCurrency(e) & " " & FormatPercent(e))
   System.out.println(Format(o, "0;-0;0;none") & " " & Format(m.get("missing"), "0;-0;0;none") & " " & Format(held, "0;-0;0;none"))
End Sub

' Each function (Format with a pattern and without, FormatNumber, FormatCurrency, FormatPercent) on each
' road to Nothing: what it writes, or the number of its error.
Function Attempt(fn As Integer, road As Integer, o As HashMap, m As HashMap, held As Variant, given As Variant) As String
   On Error GoTo failed
   Dim s As String
   Select Case road * 10 + fn
   Case 11: s = Format(o, "0.00")
   Case 12: s = Format(o)
   Case 13: s = FormatNumber(o)
   Case 14: s = FormatCurrency(o)
   Case 15: s = FormatPercent(o)
   Case 21: s = Format(m.get("missing"), "0.00")
   Case 22: s = Format(m.get("missing"))
   Case 23: s = FormatNumber(m.get("missing"), 1)
   Case 24: s = FormatCurrency(m.get("missing"), 1)
   Case 25: s = FormatPercent(m.get("missing"), 1)
   Case 31: s = Format(held, "0.00")
   Case 32: s = Format(held)
   Case 33: s = FormatNumber(held)
   Case 34: s = FormatCurrency(held)
   Case 35: s = FormatPercent(held, 0, vbTrue, vbFalse, vbTrue)
   Case 41: s = Format(given, "0.00")
   Case 42: s = Format(given)
   Case 43: s = FormatNumber(given)
   Case 44: s = FormatCurrency(given)
   Case 45: s = FormatPercent(given)
   End Select
   Attempt = "read " & s
   Exit Function
failed:
   Dim e As VBRuntimeError
   Set e = Err
   Attempt = CStr(e.getNumber())
End Function
' expect: 1: 91 91 91 91 91
' expect: 2: 91 91 91 91 91
' expect: 3: 91 91 91 91 91
' expect: 4: 91 91 91 91 91
' expect: 0.00 0.00 $0.00 0.00%
' expect: none none none
