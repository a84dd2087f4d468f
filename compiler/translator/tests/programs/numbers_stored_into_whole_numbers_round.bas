' A number stored into an Integer, Long or Byte without a conversion function becomes what CInt, CLng
' and CByte make of it: rounded half to even, on every road a value takes into such a place (a variable,
' a module's field, an array element, a function's result, a ByVal argument, a Property Let), from a
' Double, a Single, a Currency, a text or a Variant alike. \ and Mod round a fractional side first.
Import java#lang#System

Dim field As Integer

Public Sub main(ByJava args() as String)
   Dim i As Integer
   Dim n As Long
   Dim b As Byte
   Dim d As Double
   Dim f As Single
   Dim c As Currency
   Dim s As String
   Dim v As Variant
   i = 2.7
   n = 3.5
   b = 7.6
   System.out.println(i & " " & n & " " & b)
   i = 2.5
   n = -2.5
   b = 0.5
   System.out.println(i & " " & n & " " & b)
   i = 7 / 2
   n = 9 / 2
   System.out.println(i & " " & n & " " & (7 / 2))
   d = -1.5
   i = d
   n = -d
   System.out.println(i & " " & n)
   f = 4.5
   i = f
   n = f * 3
   System.out.println(i & " " & n)
   c = 2.5
   i = c
   c = 3.5
   n = c
   System.out.println(i & " " & n)
   i = "2.7"
   n = " 1234567.5 "
   b = "254.5"
   System.out.println(i & " " & n & " " & b)
   v = 2.7
   i = v
   v = 3.5
   n = v
   v = 254.6
   b = v
   System.out.println(i & " " & n & " " & b)
   field = 5.5
   Dim a(2) As Integer
   a(1) = 6.5
   a(2) = 1.7
   Dim m(1) As Long
   m(0) = 8.5
   System.out.println(field & " " & a(1) & " " & a(2) & " " & m(0))
   System.out.println(Half(5) & " " & Twice(1.25) & " " & Whole(2.5))
   Dim h As New Holder
   h.Amount = 9.5
   System.out.println(h.Amount)
   System.out.println((7.6 \ 2) & " " & (d \ 1) & " " & (7.6 Mod 2) & " " & (8.5 Mod 3) & " " & (-7.5 Mod 4))
   d = 7.6
   f = 2.5
   System.out.println((d \ 2) & " " & (d Mod 3) & " " & (d Mod f) & " " & (f \ 1))
   v = 7.6
   s = "10.5"
   System.out.println((v \ 2) & " " & (v Mod 3) & " " & (s Mod 4) & " " & TypeName(v Mod 3))
End Sub

Function Half(ByVal x As Long) As Integer
   Half = x / 2
End Function

Function Twice(ByVal x As Double) As Long
   Twice = x * 2
End Function

Function Whole(ByVal x As Integer) As Integer
   Whole = x
End Function
' expect: 3 4 8
' expect: 2 -2 0
' expect: 4 4 3.5
' expect: -2 2
' expect: 4 14
' expect: 2 4
' expect: 3 1234568 254
' expect: 3 4 255
' expect: 6 6 2 8
' expect: 2 2 2
' expect: 10
' expect: 4 -2 0 2 0
' expect: 4 2 0 2
' expect: 4 2 2 Long

'' class Holder
Private mAmount As Integer

Public Property Get Amount() As Integer
   Amount = mAmount
End Property

Public Property Let Amount(ByVal value As Integer)
   mAmount = value
End Property
