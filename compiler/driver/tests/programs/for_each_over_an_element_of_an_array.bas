' For Each over one element of an array runs over what the element holds: the array a Variant element
' holds, in an array of one or two dimensions, in a Variant that holds arrays, or in a field of a class;
' and over a field of another object.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim rows(2) As Variant
   rows(0) = Array(1, 2)
   rows(1) = Array("a", "b", "c")
   Dim x As Variant
   Dim s As String
   For Each x In rows(1)
      s = s & x
   Next
   System.out.println(s)
   Dim i As Integer, total As Long
   For i = 0 To 1
      For Each x In rows(i)
         total = total + Len(x)
      Next
   Next
   System.out.println(total)
   Dim grid(1, 1) As Variant
   grid(1, 0) = Array(5, 6)
   total = 0
   For Each x In grid(1, 0)
      total = total + x
   Next
   System.out.println(total)
   Dim nested As Variant
   nested = Array(Array(7, 8), Array(9))
   s = ""
   For Each x In nested(0)
      s = s & x & " "
   Next
   System.out.println(s)
   Dim t As New Table
   System.out.println(t.Joined(1))
   s = ""
   For Each x In t.names
      s = s & x
   Next
   System.out.println(s)
End Sub
' expect: abc
' expect: 5
' expect: 11
' expect: 7 8

'' class Table
Private cells(1) As Variant
Public names As Variant

Private Sub Class_Initialize()
   cells(0) = Array("p", "q")
   cells(1) = Array("r", "s", "t")
   names = Array("u", "v")
End Sub

Public Function Joined(ByVal n As Integer) As String
   Dim c As Variant
   For Each c In cells(n)
      Joined = Joined & c
   Next
End Function
' expect: rst
' expect: uv
