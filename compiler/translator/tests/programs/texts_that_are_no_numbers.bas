' A text given to a number is read as a Variant's text is read: the same forms ("&H10" is 16, "1D2" is
' 100), and a text that is no number is the language's Type mismatch (13) with the text, on every road:
' a typed variable of each kind, the text side of + and -, and a Variant.
Import java#lang#System

Const kDouble = 1
Const kLong = 2
Const kInteger = 3
Const kSingle = 4
Const kByte = 5
Const kVariant = 6
Const kPlus = 7
Const kMinus = 8

Public Sub main(ByJava args() as String)
   System.out.println(asNumber(kDouble, "&H10") & " " & asNumber(kLong, " 1.5E3 ") & " " & asNumber(kInteger, "1D2") & _
      " " & asNumber(kSingle, "-.5") & " " & asNumber(kByte, "&HFF") & " " & asNumber(kVariant, "&H10"))
   System.out.println(asNumber(kDouble, "abc"))
   System.out.println(asNumber(kDouble, "0x10"))
   System.out.println(asNumber(kDouble, "1f"))
   System.out.println(asNumber(kLong, "12abc"))
   System.out.println(asNumber(kInteger, "NaN"))
   System.out.println(asNumber(kSingle, ""))
   System.out.println(asNumber(kByte, "one"))
   System.out.println(asNumber(kVariant, "abc"))
   System.out.println(asNumber(kPlus, "abc"))
   System.out.println(asNumber(kMinus, "abc"))
   System.out.println(asNumber(kPlus, "12"))
End Sub

' The text given to a number by one road, the number's text or the error that road raised.
Function asNumber(ByVal road As Integer, ByVal t As String) As String
   Dim d As Double
   Dim l As Long
   Dim i As Integer
   Dim s As Single
   Dim b As Byte
   Dim v As Variant
   On Error GoTo failed
   Select Case road
   Case kDouble
      d = t
   Case kLong
      l = t
      d = l
   Case kInteger
      i = t
      d = i
   Case kSingle
      s = t
      d = s
   Case kByte
      b = t
      d = b
   Case kVariant
      v = t
      d = v
   Case kPlus
      d = t + 1
   Case kMinus
      d = t - 1
   End Select
   asNumber = CStr(d)
   Exit Function
failed:
   asNumber = Err.toString()
End Function
' expect: 16 1500 100 -0.5 255 16
' expect: Run-time error '13': Type mismatch: "abc"
' expect: Run-time error '13': Type mismatch: "0x10"
' expect: Run-time error '13': Type mismatch: "1f"
' expect: Run-time error '13': Type mismatch: "12abc"
' expect: Run-time error '13': Type mismatch: "NaN"
' expect: Run-time error '13': Type mismatch: ""
' expect: Run-time error '13': Type mismatch: "one"
' expect: Run-time error '13': Type mismatch: "abc"
' expect: Run-time error '13': Type mismatch: "abc1"
' expect: Run-time error '13': Type mismatch: "abc"
' expect: 13
