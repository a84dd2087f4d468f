' Counted loops over Double and Long counters, negative steps, an empty range, Exit For of the inner loop.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim d As Double
   Dim l As Long
   Dim i As Integer
   Dim j As Integer
   Dim s As String
   For d = 1 To 0 Step -0.25
      s = s & d & " "
   Next
   System.out.println(s)
   For l = 5000000000# To 5000000002#
      System.out.println(l)
   Next
   For i = 1 To 3
      For j = 1 To 3
         If j = 2 Then Exit For
         System.out.println(i * 10 + j)
      Next j
   Next i
   For i = 3 To 1
      System.out.println("never")
   Next
End Sub
' expect: 1 0.75 0.5 0.25 0
' expect: 5000000000
' expect: 5000000001
' expect: 5000000002
' expect: 11
' expect: 21
' expect: 31
