' A number stored into an Integer, Long or Byte that lies beyond the type, or is no number at all (NaN),
' is error 6, Overflow, as its conversion function would raise: never clamped to the largest value or
' wrapped into the range. A value that rounds into the range is stored.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim zero As Double
   System.out.println(IntoInteger(2147483647.4) & " | " & IntoInteger(2147483647.5) & " | " & IntoInteger(-2147483648.5))
   System.out.println(IntoLong(1E+19) & " | " & IntoLong(-1E+19) & " | " & IntoLong(zero / zero))
   System.out.println(IntoByte(300.4) & " | " & IntoByte(-0.6) & " | " & IntoByte(255.5) & " | " & IntoByte(255.4))
   System.out.println(IntoByteFromVariant(300) & " | " & IntoIntegerFromText("3E+10") & " | " & IntoInteger(-0.5))
End Sub

Function IntoInteger(ByVal d As Double) As String
   Dim i As Integer
   On Error GoTo failed
   i = d
   IntoInteger = i
   Exit Function
failed:
   IntoInteger = Err.toString()
End Function

Function IntoLong(ByVal d As Double) As String
   Dim n As Long
   On Error GoTo failed
   n = d
   IntoLong = n
   Exit Function
failed:
   IntoLong = Err.toString()
End Function

Function IntoByte(ByVal d As Double) As String
   Dim b As Byte
   On Error GoTo failed
   b = d
   IntoByte = b
   Exit Function
failed:
   IntoByte = Err.toString()
End Function

Function IntoByteFromVariant(ByVal v As Variant) As String
   Dim b As Byte
   On Error GoTo failed
   b = v
   IntoByteFromVariant = b
   Exit Function
failed:
   IntoByteFromVariant = Err.toString()
End Function

Function IntoIntegerFromText(ByVal s As String) As String
   Dim i As Integer
   On Error GoTo failed
   i = s
   IntoIntegerFromText = i
   Exit Function
failed:
   IntoIntegerFromText = Err.toString()
End Function
' expect: 2147483647 | Run-time error '6': Overflow: 2147483647.5 | -2147483648
' expect: Run-time error '6': Overflow: 1E+19 | Run-time error '6': Overflow: -1E+19 | Run-time error '6': Overflow: NaN
' expect: Run-time error '6': Overflow: 300.4 | Run-time error '6': Overflow: -0.6 | Run-time error '6': Overflow: 255.5 | 255
' expect: Run-time error '6': Overflow: 300 | Run-time error '6': Overflow: "3E+10" | 0
