' A text given to a number is read as a Variant's text is read: the same forms ("&H10" is 16, "1D2" is
' 100), and a text that is no number is the language's Type mismatch (13) with the text, on every road:
' a typed variable of each kind, the text side of + and -, and a Variant.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim d As Double
   Dim l As Long
   Dim i As Integer
   Dim s As Single
   Dim b As Byte
   Dim v As Variant
   d = "&H10"
   l = " 1.5E3 "
   i = "1D2"
   s = "-.5"
   b = "&HFF"
   v = "&H10"
   System.out.println(d & " " & l & " " & i & " " & s & " " & b & " " & (v + 0))
   System.out.println(asDouble("abc"))
   System.out.println(asDouble("0x10"))
   System.out.println(asDouble("1f"))
   System.out.println(asLong("12abc"))
   System.out.println(asInteger("NaN"))
   System.out.println(asSingle(""))
   System.out.println(asByte("one"))
   System.out.println(viaVariant("abc"))
   System.out.println(plusOne("abc"))
   System.out.println(minusOne("abc"))
   System.out.println(plusOne("12"))
End Sub

Function asDouble(ByVal t As String) As String
   Dim d As Double
   On Error GoTo failed
   d = t
   asDouble = CStr(d)
   Exit Function
failed:
   asDouble = Err.toString()
End Function

Function asLong(ByVal t As String) As String
   Dim l As Long
   On Error GoTo failed
   l = t
   asLong = CStr(l)
   Exit Function
failed:
   asLong = Err.toString()
End Function

Function asInteger(ByVal t As String) As String
   Dim i As Integer
   On Error GoTo failed
   i = t
   asInteger = CStr(i)
   Exit Function
failed:
   asInteger = Err.toString()
End Function

Function asSingle(ByVal t As String) As String
   Dim s As Single
   On Error GoTo failed
   s = t
   asSingle = CStr(s)
   Exit Function
failed:
   asSingle = Err.toString()
End Function

Function asByte(ByVal t As String) As String
   Dim b As Byte
   On Error GoTo failed
   b = t
   asByte = CStr(b)
   Exit Function
failed:
   asByte = Err.toString()
End Function

Function viaVariant(ByVal t As String) As String
   Dim v As Variant
   Dim d As Double
   On Error GoTo failed
   v = t
   d = v
   viaVariant = CStr(d)
   Exit Function
failed:
   viaVariant = Err.toString()
End Function

Function plusOne(ByVal t As String) As String
   Dim d As Double
   On Error GoTo failed
   d = t + 1
   plusOne = CStr(d)
   Exit Function
failed:
   plusOne = Err.toString()
End Function

Function minusOne(ByVal t As String) As String
   Dim d As Double
   On Error GoTo failed
   d = t - 1
   minusOne = CStr(d)
   Exit Function
failed:
   minusOne = Err.toString()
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
