' A Currency Property Get and its Property Let, read and stored late bound (through an Object, a Variant,
' CallByName, With), give the Currency's value whichever of the two the class declares first, with
' arguments or without: a value stored by the Let reads back as it was stored.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim road As Integer
   For road = 1 To 2
      Dim o As Object, v As Variant
      If road = 1 Then Set o = New GetFirst Else Set o = New LetFirst
      Set v = o
      o.price = 2.5
      v.total(2) = 1234567.89
      o.total(2) = o.total(2) + 0.01
      With o
         .price = .price * 3
      End With
      System.out.println(TypeName(o) & ": " & o.price & " " & v.price & " " & CallByName(o, "price", vbGet) & " " & TypeName(v.price) _
                         & " | " & o.total(2) & " " & CallByName(v, "total", vbGet, 2) & " " & TypeName(o.total(2)) & " " & (o.total(2) > 1234567))
   Next
End Sub

'' class GetFirst
Private p As Currency
Private totals(3) As Currency

Public Property Get price() As Currency
   price = p
End Property
Public Property Let price(x As Currency)
   p = x
End Property
Public Property Get total(k As Integer) As Currency
   total = totals(k)
End Property
Public Property Let total(k As Integer, amount As Currency)
   totals(k) = amount
End Property

'' class LetFirst
Private p As Currency
Private totals(3) As Currency

Public Property Let price(x As Currency)
   p = x
End Property
Public Property Get price() As Currency
   price = p
End Property
Public Property Let total(k As Integer, amount As Currency)
   totals(k) = amount
End Property
Public Property Get total(k As Integer) As Currency
   total = totals(k)
End Property
' expect: GetFirst: 7.5 7.5 7.5 Currency | 1234567.9 1234567.9 Currency True
' expect: LetFirst: 7.5 7.5 7.5 Currency | 1234567.9 1234567.9 Currency True
