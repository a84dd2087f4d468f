' For Each over the array a Variant holds.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a(2) As Integer
   a(0) = 1
   a(1) = 2
   a(2) = 3
   Dim v As Variant
   v = a
   Dim x As Variant
   Dim t As Integer
   For Each x In v
      t = t + x
   Next
   System.out.println(t)
End Sub
' expect: 6
