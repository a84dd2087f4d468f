' An untyped constant in an expression stored into a narrower type gives what the value it names written
' out gives: -K of Const K = 19 into a Byte is error 6, Overflow, as -19 is, and B * 7 of Const B = 200
' too; a constant of the module, of another module and of the procedure alike, and as an argument. A
' typed constant is a typed variable of its type, whose arithmetic wraps as a typed variable's does.
Import java#lang#System

Const K = 19
Const B = 200
Const NEG = -K
Const K2 As Integer = 19

Private Function intoByte(ByVal which As Integer) As String
   Dim x As Byte
   On Error GoTo failed
   Const L = 19
   Select Case which
   Case 0: x = -19
   Case 1: x = -K
   Case 2: x = 200 * 7
   Case 3: x = B * 7
   Case 4: x = -L
   Case 5: x = NEG + 0
   Case 6: x = -Limits.TOP
   Case 7: x = -K2
   Case 8: x = K + 1
   Case 9: x = B + 55
   Case 10: x = -TOP
   Case 11: x = CByte(-Limits.TOP)
   End Select
   intoByte = CStr(x)
   Exit Function
failed:
   intoByte = "error " & Err.getMessage()
End Function

Private Function given(ByVal y As Byte) As String
   given = CStr(y)
End Function

Private Function asArgument() As String
   On Error GoTo failed
   asArgument = given(-K)
   Exit Function
failed:
   asArgument = "error " & Err.getMessage()
End Function

Public Sub main(ByJava args() as String)
   Dim i As Integer
   For i = 0 To 11
      System.out.println(i & " " & intoByte(i))
   Next i
   System.out.println(asArgument())
   Dim n As Integer, c As Currency
   n = B * 7
   c = -K
   System.out.println(n & "|" & c)
End Sub
' expect: 0 error Overflow: -19
' expect: 1 error Overflow: -19
' expect: 2 error Overflow: 1400
' expect: 3 error Overflow: 1400
' expect: 4 error Overflow: -19
' expect: 5 error Overflow: -19
' expect: 6 error Overflow: -19
' expect: 7 237
' expect: 8 20
' expect: 9 255
' expect: 10 error Overflow: -19
' expect: 11 error Overflow: -19
' expect: error Overflow: -19
' expect: 1400|-19

'' module Limits
Public Const TOP = 19
