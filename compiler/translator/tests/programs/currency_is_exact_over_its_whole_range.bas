' A Currency is a whole number of ten-thousandths: every digit of its range is kept, whatever reads it,
' and it computes with whole numbers as a Currency, with a Single or Double as a Double.
Import java#lang#System
Import java#util#ArrayList
Import java#math#BigDecimal

Type Priced
   price As Currency
End Type

Public Sub main(ByJava args() as String)
   Dim c As Currency, top As Currency
   top = CCur("922337203685477.5807")
   ' Every road to a text.
   System.out.println(CStr(top))
   System.out.println(Str(-top))
   System.out.println(Format(top) & " " & Format(-top, "#,##0.0000") & " " & Format(top, "0.00"))
   System.out.println("top=" & top)
   Debug.Print top
   System.out.println(top)
   ' Sums and steps beyond a double's digits.
   c = 900000000000.0001@
   c = c + 0.0001@
   System.out.println(CStr(c))
   c = 922337203685477.5806@
   System.out.println(CStr(c + 0.0001@) & " " & CStr(c - 922337203685477@))
   Dim k As Integer
   c = 0
   For k = 1 To 10
      c = c + 0.1
   Next
   System.out.println(CStr(c = 1) & " " & CStr(c))
   c = 1.2345@
   System.out.println(CStr(c * c) & " " & CStr(c / c))
   ' The result types.
   System.out.println(TypeName(c + 1) & " " & TypeName(c * 2&) & " " & TypeName(c - True) & " " & TypeName(c * c))
   System.out.println(TypeName(c / 1) & " " & TypeName(c + 1!) & " " & TypeName(c * 1.5) & " " & TypeName(c \ 1))
   System.out.println(TypeName(-c) & " " & TypeName(1@) & " " & VarType(c))
   ' Beyond the range, wherever it is reached.
   For k = 1 To 5
      System.out.println(attempt(k))
   Next
   ' A Currency in a Variant is one, and computes as one.
   Dim v As Variant, w As Variant
   v = top
   System.out.println(TypeName(v) & " " & VarType(v) & " " & CStr(v))
   w = v - 922337203685477@
   System.out.println(TypeName(w) & " " & CStr(w))
   w = 2.5@
   System.out.println(TypeName(w + 1) & " " & CStr(w + 1) & " " & TypeName(w * w) & " " & CStr(w * w))
   System.out.println(TypeName(w + 0.5) & " " & TypeName(w \ 2) & " " & CStr(w \ 2) & " " & TypeName(-w))
   System.out.println(CStr(v > top - 0.0001@) & " " & CStr(v = top) & " " & CStr(w = 2.5))
   ' Elements, fields and arguments keep every digit.
   Dim a(1) As Currency
   a(1) = top
   System.out.println(CStr(a(1)) & " " & TypeName(a) & " " & TypeName(a(1)))
   Dim p As Priced
   p.price = top
   System.out.println(CStr(p.price))
   c = lower(top)
   System.out.println(CStr(c))
   Select Case c
   Case 922337203685477.5807@: System.out.println("top")
   Case 922337203685477.5806@: System.out.println("below the top")
   Case Else: System.out.println("else")
   End Select
   Dim counter As Currency, steps As Integer
   For counter = 922337203685477.5801@ To 922337203685477.5806@ Step 0.0002@
      steps = steps + 1
   Next
   System.out.println(steps & " " & CStr(counter - 922337203685477@))
   ' Java is given a Double; a Java number is stored as CCur converts it.
   Dim l As New ArrayList
   l.add c
   l.add v
   System.out.println(l.get(0).getClass().getName() & " " & l.get(1).getClass().getName())
   c = New BigDecimal("922337203685477.5807")
   System.out.println(CStr(c))
   c = New BigDecimal("0.00005")
   System.out.println(CStr(c))
   c = CCur("0.00015")
   System.out.println(CStr(c))
   ' A class's fields, properties and functions, also called late.
   Dim purse As New Wallet
   purse.cash = top
   System.out.println(CStr(purse.cash) & " " & CStr(CallByName(purse, "cash", vbGet)))
   CallByName purse, "cash", vbLet, 1.5@
   System.out.println(CStr(purse.Doubled) & " " & CStr(CallByName(purse, "Doubled", vbGet)) & " " & CStr(CallByName(purse, "Scaled", vbMethod, 0.0001@)))
End Sub

Function lower(ByVal x As Currency) As Currency
   lower = x - 0.0001@
End Function

Function attempt(k As Integer) As String
   Dim c As Currency, v As Variant
   On Error GoTo failed
   c = 922337203685477.5807@
   Select Case k
   Case 1: c = c + 0.0001@
   Case 2: c = c * 1.0001@
   Case 3: c = -c - 0.0002@
   Case 4: c = CCur("922337203685477.58075")
   Case 5: v = c: v = v + 1
   End Select
   attempt = CStr(c)
   Exit Function
failed:
   attempt = Left(Err.toString(), 28)
End Function
' expect: 922337203685477.5807
' expect: -922337203685477.5807
' expect: 922337203685477.5807 -922,337,203,685,477.5807 922337203685477.58
' expect: top=922337203685477.5807
' expect: 922337203685477.5807
' expect: 9.223372036854776E14
' expect: 900000000000.0002
' expect: 922337203685477.5807 0.5806
' expect: True 1
' expect: 1.524 1
' expect: Currency Currency Currency Currency
' expect: Double Double Double Long
' expect: Currency Currency 6
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Run-time error '6': Overflow
' expect: Currency 6 922337203685477.5807
' expect: Currency 0.5807
' expect: Currency 3.5 Currency 6.25
' expect: Double Long 1 Currency
' expect: True True True
' expect: 922337203685477.5807 Currency() Currency
' expect: 922337203685477.5807
' expect: 922337203685477.5806
' expect: below the top
' expect: 3 0.5807
' expect: java.lang.Double java.lang.Double
' expect: 922337203685477.5807
' expect: 0
' expect: 0.0002
' expect: 922337203685477.5807 922337203685477.5807
' expect: 3 3 0.0002
'' class Wallet
Public cash As Currency

Public Property Get Doubled() As Currency
   Doubled = cash * 2
End Property

Public Function Scaled(ByVal by As Currency) As Currency
   Scaled = cash * by
End Function
