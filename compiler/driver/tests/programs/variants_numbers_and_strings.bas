Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Dim w As Variant
   v = 10
   w = 2.5
   System.out.println(v + w)
   v = "abc"
   System.out.println(v & "def")
   v = 3
   Dim i As Integer
   i = v * 2
   System.out.println(i)
   w = "12"
   i = w + 1
   System.out.println(i)
   Dim list(2) As Variant
   list(0) = 1
   list(1) = "two"
   list(2) = 3.5
   Dim x As Variant
   For Each x In list
      System.out.println(x)
   Next
   If v = 3 Then System.out.println("three")
   v = True
   System.out.println(v)
End Sub
' expect: 12.5
' expect: abcdef
' expect: 6
' expect: 13
' expect: 1
' expect: two
' expect: 3.5
' expect: three
' expect: True
