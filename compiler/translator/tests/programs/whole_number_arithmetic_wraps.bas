' Whole-number arithmetic wraps around as the JVM's does, where classic Visual Basic raises error 6,
' Overflow: a Byte 255 plus 1 is 0, the largest Integer and Long plus 1 are their most negative values.
' Where it matters a program computes in a Double and converts the result back with CByte, CInt or
' CLng, which raise error 6 for a value beyond the type.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim b As Byte
   Dim i As Integer
   Dim l As Long
   b = 255
   b = b + 1
   i = 2147483647
   i = i + 1
   l = 9223372036854775807&
   l = l + 1
   System.out.println(b & " " & i & " " & l)
   b = 255
   System.out.println(Checked(b))
End Sub

Function Checked(ByVal b As Byte) As String
   On Error GoTo failed
   b = CByte(CDbl(b) + 1)
   Checked = "not reached " & b
   Exit Function
failed:
   Checked = Err.toString()
End Function
' expect: 0 -2147483648 -9223372036854775808
' expect: Run-time error '6': Overflow: 256
