' A Currency keeps four decimals: every store and every sum, difference and product rounds half to even to
' them, and a value beyond its range is an Overflow error.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As Currency
   c = 0.1
   c = c * 3
   System.out.println(CStr(c = 0.3))
   c = 0.1
   c = c + 0.2
   System.out.println(CStr(c = 0.3))
   c = 2.5 / 3
   System.out.println(CStr(c))
   Dim a(2) As Currency
   a(1) = 2 / 3
   System.out.println(CStr(a(1)))
   show 1 / 3
   System.out.println(CStr(third()))
   ' Halves to the even digit, where the decimal written is a half.
   Dim halves As Variant, half As Variant
   halves = Array("0.00005", "0.00015", "2.00025", "-2.00035", "1.23456")
   For Each half In halves
      c = CDbl(half)
      System.out.println(CStr(c))
   Next
   System.out.println(CStr(CCur("1.00005")))
   System.out.println(CStr(2147483647@ + 1))
   System.out.println(CStr(0.12345@))
   ' The ends of the range.
   Dim k As Integer
   For k = 1 To 6
      System.out.println(attempt(k))
   Next
End Sub

Sub show(ByVal x As Currency)
   System.out.println(CStr(x))
End Sub

Function attempt(k As Integer) As String
   Dim c As Currency
   On Error GoTo failed
   Select Case k
   Case 1: c = 922337203685477@
   Case 2: c = 922337203685477@: c = c + 1
   Case 3: c = -922337203685477@: c = c - 1
   Case 4: c = 1E+20
   Case 5: c = CCur(1E+15)
   Case 6: c = 100000000000000@: c = c * 10
   End Select
   attempt = CStr(c)
   Exit Function
failed:
   attempt = Left(Err.toString(), 28)
End Function

Function third() As Currency
   third = 1 / 3
End Function
' expect: True
' expect: True
' expect: 0.8333
' expect: 0.6667
' expect: 0.3333
' expect: 0.3333
' expect: 0
' expect: 0.0002
' expect: 2.0002
' expect: -2.0004
' expect: 1.2346
' expect: 1
' expect: 2147483648
' expect: 0.1234
' expect: 922337203685477
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
