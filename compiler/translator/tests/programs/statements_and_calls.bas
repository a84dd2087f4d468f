' Single-line If with several statements, Double steps, call statements, Not, Exit Function in a loop.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a As Integer
   Dim b As Integer
   Dim d As Double
   Dim ok As Boolean
   If a = 0 Then a = 1: b = 2 Else b = 3
   System.out.println(a + b)
   For d = 0 To 1 Step 0.5
      System.out.println(d)
   Next
   show "x", 2
   show("y"), 3
   ok = a > 0
   If Not ok Then System.out.println("not ok") Else System.out.println("ok")
   System.out.println(firstOver(10))
   If a = 1 And b = 2 Or a = 5 Then System.out.println("logic")
   a = 5: b = a Mod 3: System.out.println(b)
End Sub

Sub show(s As String, n As Integer)
   System.out.println(s & n)
End Sub

Function firstOver(ByVal limit As Integer) As Integer
   Dim i As Integer
   For i = 1 To 100
      If i * i > limit Then
         firstOver = i
         Exit Function
      End If
   Next
   firstOver = -1
End Function
' expect: 3
' expect: 0.0
' expect: 0.5
' expect: 1.0
' expect: x2
' expect: y3
' expect: ok
' expect: 4
' expect: logic
' expect: 2
