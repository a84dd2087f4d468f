Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a(2) As Integer
   a(1) = 41
   Dim v As Variant
   v = a
   System.out.println(UBound(v))
   Dim n As Integer
   n = v(1) + 1
   System.out.println(n)
   Dim b() As Integer
   b = v
   System.out.println(b(1))
   Dim bytes() As Byte
   bytes = "AB"
   System.out.println(bytes(0) & " " & UBound(bytes))
   Dim s As String
   s = bytes
   System.out.println(s)
   Dim x As Double
   x = 13
   System.out.println("x=" & x & " " & (x > 2))
End Sub
' expect: 2
' expect: 42
' expect: 41
' expect: 65 1
' expect: AB
' expect: x=13 True
