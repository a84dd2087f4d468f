' A small shop's month, as its owner would write it: the sales are read line by line from a text as from
' a file, each gets its receipt number, and the month is summed per kind, per customer and carried
' forward. Amounts come as whole cents, customers are typed in any letter case, and the kind of a sale is
' a number in the text. Each line is what classic Visual Basic prints, Java's own text where Java writes
' the value, and the language's rule where it departs from classic: a True counts 1 (the paid sales), Null
' is Empty (a sale paid leaves nothing due), a receipt number past the Integer's end is a Long.
Option Compare Text
Import java#io#BufferedReader
Import java#io#StringReader
Import java#util#ArrayList
Import java#util#HashMap
Import java#util#Collections
Import VBA#VBRuntimeError

Public Enum Kind
   kGoods = 1
   kService = 2
   kRefund = 3
End Enum

Const DISCOUNT As Double = 5 / 100
Const FIRST_RECEIPT = 2147483642

Dim customers(9) As Variant
Dim kinds(9) As Kind
Dim quantities(9) As Integer
Dim cents(9) As Integer
Dim paid(9) As Boolean
Dim count As Integer

Public Sub main(ByJava args() as String)
   Dim sales As String
   sales = "#1 list the open sales of this kind" & vbLf & _
           "acme;1;3;1250;yes" & vbLf & _
           "Bolt & Co;1;1;123456789;no" & vbLf & _
           "ACME;2;2;999;YES" & vbLf & _
           "zenith;3;1;1501;Yes" & vbLf & _
           "Acme;1;4;2500;no" & vbLf & _
           "bolt & co;2;2;7003;yes"

   ' customer;kind;quantity;cents;paid
   Dim reader As New BufferedReader(New StringReader(sales))
   Dim line, fields, wanted As Kind
   Set line = reader.readLine()
   Do While Not line Is Nothing
      If Left(line, 1) = "#" Then
         wanted = Val(Mid(line, 2))
      Else
         fields = Split(line, ";")
         customers(count) = fields(0)
         kinds(count) = CLng(fields(1))
         quantities(count) = fields(2)
         cents(count) = fields(3)
         paid(count) = fields(4) = "yes"
         count = count + 1
      End If
      Set line = reader.readLine()
   Loop

   Dim book As Object
   Set book = New MonthBook
   Dim receipt, i, k As Kind, amount As Double, total As Currency, paidTotal As Currency
   Dim due(9) As Variant, units, paidLines, first, companies
   Dim sums(2), lineCounts(2), paidCounts(2), c As Integer
   Debug.Print "Sales"
   For receipt = FIRST_RECEIPT To FIRST_RECEIPT + count - 1
      i = receipt - FIRST_RECEIPT
      k = kinds(i)
      amount = cents(i) / 100
      If k = kRefund Then amount = -amount
      total = total + amount
      book.total(CInt(k)) = book.total(CInt(k)) + amount
      book.lines(CInt(k)) = book.lines(CInt(k)) + 1
      due(i) = IIf(paid(i), Null, amount)
      Debug.Print receipt & " " & customers(i) & " " & KindName(k) & " " & Money(amount) & " " & DueText(due(i))

      units = units + quantities(i)
      paidLines = paidLines + paid(i)
      If paid(i) Then paidTotal = paidTotal + amount
      Select Case customers(i)
      Case "acme": c = 0
      Case "bolt & co": c = 1
      Case Else: c = 2
      End Select
      sums(c) = sums(c) + amount
      lineCounts(c) = lineCounts(c) + 1
      paidCounts(c) = paidCounts(c) + paid(i)
      If IsEmpty(first) Then
         first = customers(i)
      ElseIf customers(i) < first Then
         first = customers(i)
      End If
      If InStr(customers(i), "& CO") > 0 Then companies = companies + 1
   Next
   Debug.Print "Next receipt: " & receipt

   Row "This month", total
   Row "Paid in cash", paidTotal
   Row "Cash discount", paidTotal * DISCOUNT
   Row "Interest", Null
   Debug.Print "Fees: " & Format(Null, "0.00")
   Debug.Print "Cash discount rate: " & DISCOUNT
   Debug.Print "Units per sale: " & units / count

   Dim n
   For n = kGoods To kRefund
      k = n
      Debug.Print KindName(k) & ": " & book.lines(CInt(k)) & " sales, " & Money(book.total(CInt(k)))
   Next
   k = Busiest(book)
   Debug.Print "Most sales: " & KindName(k) & " (" & CLng(k) & ")"

   Dim names(2)
   names(0) = "acme"
   names(1) = "bolt & co"
   names(2) = "others"
   For c = 0 To 2
      Debug.Print names(c) & ": " & Money(sums(c)) & ", " & paidCounts(c) & " of " & lineCounts(c) & " paid"
   Next
   Debug.Print "Sales paid: " & paidLines & ", open: " & count - paidLines
   Debug.Print "First customer: " & first
   Debug.Print "Sales to companies: " & companies

   Debug.Print "Open " & KindName(wanted) & ":"
   For i = 0 To count - 1
      If kinds(i) = wanted And Not paid(i) Then Debug.Print "  " & customers(i) & " " & Money(due(i))
   Next

   Dim prices As New HashMap
   prices.put "service", 9.99
   Debug.Print "Price of a service: " & PriceText(prices, "service")
   Debug.Print "Price of a repair: " & PriceText(prices, "repair")

   Dim amounts As New ArrayList, unitPrices As New ArrayList
   For i = 0 To count - 1
      If kinds(i) = kRefund Then amounts.add(-cents(i)) Else amounts.add(cents(i))
      unitPrices.add(amounts.get(i) / quantities(i))
   Next
   Debug.Print "Unit prices in cents: " & unitPrices.toString()
   ' A sale paid in cash drops its odd cents; a refund is shared half and half with the supplier.
   For i = 0 To count - 1
      If paid(i) Then amounts.set i, amounts.get(i) - amounts.get(i) Mod 100
      If kinds(i) = kRefund Then amounts.set i, amounts.get(i) \ 2
   Next
   Collections.sort amounts
   Debug.Print "Booked in cents, smallest first: " & amounts.toString()

   Dim opening As Currency
   opening = CCur("98765432109876.5432")
   Debug.Print "Brought forward: " & FormatNumber(opening, 4)
   Debug.Print "Carried forward: " & FormatNumber(opening + total, 4)
End Sub

Function KindName(k As Kind) As String
   Select Case k
   Case kGoods: KindName = "goods"
   Case kService: KindName = "services"
   Case kRefund: KindName = "refunds"
   Case Else: KindName = "kind " & k
   End Select
End Function

Function Money(value As Variant) As String
   Money = Format(value, "#,##0.00")
End Function

Function DueText(due As Variant) As String
   If IsEmpty(due) Then DueText = "paid" Else DueText = "due " & Money(due)
End Function

Sub Row(label As String, value As Variant)
   If IsEmpty(value) Then
      Debug.Print label & ": none"
   Else
      Debug.Print label & ": " & Money(value)
   End If
End Sub

Function Busiest(book As Object) As Long
   Dim n As Long, best As Long
   best = kGoods
   For n = kService To kRefund
      If book.lines(n) > book.lines(best) Then best = n
   Next
   Busiest = best
End Function

Function PriceText(prices As HashMap, article As String) As String
   On Error GoTo noPrice
   PriceText = Format(prices.get(article), "#,##0.00")
   Exit Function
noPrice:
   Dim e As VBRuntimeError
   Set e = Err
   PriceText = "none (error " & e.getNumber() & ")"
End Function

'' class MonthBook
Public lines(3) As Integer
Private totals(3) As Currency

Public Property Get total(k As Integer) As Currency
   total = totals(k)
End Property

Public Property Let total(k As Integer, amount As Currency)
   totals(k) = amount
End Property
' expect: Sales
' expect: 2147483642 acme goods 12.50 paid
' expect: 2147483643 Bolt & Co goods 1,234,567.89 due 1,234,567.89
' expect: 2147483644 ACME services 9.99 paid
' expect: 2147483645 zenith refunds -15.01 paid
' expect: 2147483646 Acme goods 25.00 due 25.00
' expect: 2147483647 bolt & co services 70.03 paid
' expect: Next receipt: 2147483648
' expect: This month: 1,234,670.40
' expect: Paid in cash: 77.51
' expect: Cash discount: 3.88
' expect: Interest: none
' expect: Fees: 0.00
' expect: Cash discount rate: 0.05
' expect: Units per sale: 2.16666666666667
' expect: goods: 3 sales, 1,234,605.39
' expect: services: 2 sales, 80.02
' expect: refunds: 1 sales, -15.01
' expect: Most sales: goods (1)
' expect: acme: 47.49, 2 of 3 paid
' expect: bolt & co: 1,234,637.92, 1 of 2 paid
' expect: others: -15.01, 1 of 1 paid
' expect: Sales paid: 4, open: 2
' expect: First customer: acme
' expect: Sales to companies: 2
' expect: Open goods:
' expect:   Bolt & Co 1,234,567.89
' expect:   Acme 25.00
' expect: Price of a service: 9.99
' expect: Price of a repair: none (error 91)
' expect: Unit prices in cents: [416.6666666666667, 1.23456789E8, 499.5, -1501.0, 625.0, 3501.5]
' expect: Booked in cents, smallest first: [-750, 900, 1200, 2500, 7000, 123456789]
' expect: Brought forward: 98,765,432,109,876.5432
' expect: Carried forward: 98,765,433,344,546.9432
