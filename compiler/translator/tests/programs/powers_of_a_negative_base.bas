' A negative number raised to a fractional power is error 5, Invalid procedure call or argument, on every
' road to ^, where Java's pow gave NaN; a whole exponent of a negative base, and any exponent of a base
' that is not negative, is the power.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim road As Integer
   For road = 1 To 8
      System.out.println(road & ": " & Power(road))
   Next
End Sub

Function Power(ByVal road As Integer) As String
   Dim d As Double, v As Variant, h As Variant, c As Currency, s As Single
   On Error GoTo failed
   d = -8: v = -8: h = 0.5: c = -2.25: s = -8
   Select Case road
   Case 1: Power = (-8) ^ (1 / 3)
   Case 2: Power = d ^ 0.5
   Case 3: Power = v ^ h
   Case 4: Power = c ^ h
   Case 5: Power = u ^ 1.5 + s ^ 0.25
   Case 6: Power = d ^ 3 & " " & v ^ -1
   Case 7: Power = 8 ^ (1 / 3)
   Case 8: Power = 0 ^ 0.5 & " " & 2.25 ^ h
   End Select
   Exit Function
failed:
   Power = Err.toString()
End Function
' expect: 1: Run-time error '5': Invalid procedure call or argument: -8 ^ 0.333333333333333
' expect: 2: Run-time error '5': Invalid procedure call or argument: -8 ^ 0.5
' expect: 3: Run-time error '5': Invalid procedure call or argument: -8 ^ 0.5
' expect: 4: Run-time error '5': Invalid procedure call or argument: -2.25 ^ 0.5
' expect: 5: Run-time error '5': Invalid procedure call or argument: -8 ^ 0.25
' expect: 6: -512 -0.125
' expect: 7: 2
' expect: 8: 0 1.5
