' A value beyond a Single's range (about 3.4E+38) given to a Single is error 6, Overflow, on every road to
' it, as a value beyond any other type is: never Infinity. A value within the range is kept, and an
' Infinity the program computed stays Infinity.
Import java#lang#System
Import java.util.ArrayList
Import java.math.BigDecimal

Public Sub main(ByJava args() as String)
   Dim road As Integer
   For road = 1 To 14
      System.out.println(road & ": " & IntoSingle(road))
   Next
End Sub

Function IntoSingle(ByVal road As Integer) As String
   Dim s As Single, d As Double, v As Variant, t As String, zero As Double
   Dim l As New ArrayList, a(1) As Single, o As Object
   On Error GoTo failed
   d = 1E+39: v = d: t = "1e39"
   l.add(d)
   Set o = New Holder
   Select Case road
   Case 1: s = CSng(t)
   Case 2: s = CSng(d)
   Case 3: s = CSng(v)
   Case 4: s = CSng(New BigDecimal("1E+39"))
   Case 5: s = d
   Case 6: s = -v
   Case 7: s = t
   Case 8: s = l.get(0)
   Case 9: s = New BigDecimal("-1E+39")
   Case 10: a(1) = d
   Case 11: s = Half(d)
   Case 12: o.held = d
   Case 13: s = CSng("3.4E+38") + d / 1E+50
   Case 14: s = 1 / zero
   End Select
   IntoSingle = s
   Exit Function
failed:
   IntoSingle = Err.toString()
End Function

Function Half(ByVal x As Single) As Single
   Half = x / 2
End Function
' expect: 1: Run-time error '6': Overflow: 1E+39
' expect: 2: Run-time error '6': Overflow: 1E+39
' expect: 3: Run-time error '6': Overflow: 1E+39
' expect: 4: Run-time error '6': Overflow: 1E+39
' expect: 5: Run-time error '6': Overflow: 1E+39
' expect: 6: Run-time error '6': Overflow: -1E+39
' expect: 7: Run-time error '6': Overflow: 1E+39
' expect: 8: Run-time error '6': Overflow: 1E+39
' expect: 9: Run-time error '6': Overflow: -1E+39
' expect: 10: Run-time error '6': Overflow: 1E+39
' expect: 11: Run-time error '6': Overflow: 1E+39
' expect: 12: Run-time error '6': Overflow: 1E+39
' expect: 13: 3.4E+38
' expect: 14: Infinity

'' class Holder
Public held As Single
