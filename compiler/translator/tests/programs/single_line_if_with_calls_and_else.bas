' Single-line If with every kind of statement on both branches: calls with and without arguments,
' with Call, assignments and several statements joined by ":".
Import java#lang#System

Private total As Long

Public Sub main(ByJava args() as String)
   Dim i As Integer
   For i = 0 To 1
      total = 0
      If i = 0 Then Bump Else TryStuff
      If i = 0 Then Add 1000 Else Add 5000
      If i = 0 Then Bump: Bump Else TryStuff
      If i = 0 Then Call Bump Else Call Add(7)
      If i = 0 Then Add 2, 3 Else Bump: Add 40
      If i = 0 Then total = total + 100 Else total = total - 100
      If i = 0 Then Bump() Else Add(9)
      If i <> 0 Then Add 1 Else Add 10: Bump
      If i = 0 Then Bump
      If i = 0 Then Else Bump
      System.out.println(i & ": " & total)
   Next
End Sub

Private Sub Bump()
   total = total + 1
End Sub

Private Sub Add(ByVal n As Long)
   total = total + n
End Sub

Private Sub Add(ByVal a As Long, ByVal b As Long)
   total = total + a * b
End Sub

Private Sub TryStuff()
   total = total + 20000
End Sub
' expect: 0: 1123
' expect: 1: 44959
