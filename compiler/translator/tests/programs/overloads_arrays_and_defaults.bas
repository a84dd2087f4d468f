' Arguments that fit a parameter of another shape: a String for a Byte array and back, any runtime array
' for the framework's array interface, a String array for an Object array; an array assigned to a
' Variant array; a value assigned to a control goes to its default property; a Variant followed by
' "(" names a real array of a later scope when there is one.
Import java#lang#System
Import VBA#IVBArray

Dim table(2) As Integer

Public Sub main(ByJava args() as String)
   Dim b(2) As Byte
   b(0) = 65: b(1) = 66: b(2) = 67
   takesText b
   takesBytes "hi"
   Dim n(3) As Integer
   countOf n
   Dim words(1) As String
   words(0) = "x": words(1) = "y"
   takesObjects words
   Dim w() As Variant
   n(1) = 9
   w = n
   w(2) = "mixed"
   System.out.println(w(1) & " " & w(2) & " " & UBound(w) & " " & TypeName(w))
   Dim grid(1 To 2, 0 To 1) As Integer
   grid(2, 1) = 21
   w = grid
   System.out.println(w(2, 1) & " " & LBound(w, 1) & " " & UBound(w, 2))
   Dim s As New Screen
   s.show
   table(1) = 11
   readTable
End Sub

Sub readTable()
   Dim table
   System.out.println(table(1))
End Sub

Sub takesText(s As String)
   System.out.println(s)
End Sub

Sub takesBytes(b() As Byte)
   System.out.println(UBound(b) & " " & b(0))
End Sub

Sub countOf(a As IVBArray)
   System.out.println(a.getUBound(1))
End Sub

Sub takesObjects(o() As Object)
   System.out.println(UBound(o) & o(1))
End Sub
' expect: ABC
' expect: 1 104
' expect: 3
' expect: 1y
' expect: 9 mixed 3 Variant()
' expect: 21 1 1
' expect: hello
' expect: 11
'' class Screen
Import VB#Label
Dim WithEvents caption As Label
Public Sub show()
   Set caption = New Label
   caption = "hello"
   System.out.println(caption.Caption)
End Sub
