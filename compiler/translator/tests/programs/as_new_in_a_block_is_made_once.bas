' A declaration inside a block is made once: an As New object in a loop is made the first time its line
' runs and is one object that keeps what each pass adds, as an Integer declared there keeps its value.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim i As Integer
   System.out.println("before the loop")
   For i = 1 To 3
      Dim acc As New CAcc
      Dim n As Integer
      acc.Total = acc.Total + i
      n = n + i
   Next
   System.out.println(acc.Total & " " & n & " made " & Tally.Made)
End Sub
'' class CAcc
Public Total As Integer

Private Sub Class_Initialize()
   Tally.Made = Tally.Made + 1
   System.out.println("made")
End Sub
'' module Tally
Public Made As Integer
' expect: before the loop
' expect: made
' expect: 6 6 made 1
