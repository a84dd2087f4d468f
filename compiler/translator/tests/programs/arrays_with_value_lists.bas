' Arrays declared with an "=" value list, local and at module level: the values fill the array from
' index 0, each taking the element type.
Import java#lang#System

Dim primes() As Integer = (2, 3, 5, 7)
Dim mixed() As Variant = ("a", 1, 2.5)

Public Sub main(ByJava args() as String)
   Dim a() As Variant = (1, 2, 3)
   System.out.println(a(2) & " " & UBound(a))
   Dim names() As String = ("x", "y")
   System.out.println(names(0) & names(1) & " " & TypeName(names))
   Dim total As Integer, i As Integer
   For i = LBound(primes) To UBound(primes)
      total = total + primes(i)
   Next
   System.out.println(total & " " & mixed(0) & mixed(2))
   Dim halves() As Double = (1 / 2, "0.25")
   System.out.println(halves(0) + halves(1))
End Sub
' expect: 3 2
' expect: xy String()
' expect: 17 a2.5
' expect: 0.75
