' An element of an Enum array that was never given a value is 0, the Enum's first member, as a variable of
' the Enum is: in a fixed array, a ReDim'd one (the elements a Preserve adds too, and those an Erase
' empties), one of two dimensions and an array field of a class, read as a value, compared, in Select Case
' and in For Each.
Import java#lang#System

Public Enum Cell
   cEmpty
   cX
   cO
End Enum

Public Sub main(ByJava args() as String)
   Dim b(2) As Cell
   b(1) = cX
   System.out.println(b(0) & " " & b(1) & " " & b(2))
   Dim d() As Cell
   ReDim d(1)
   System.out.println(d(1))
   d(0) = cO
   ReDim Preserve d(3)
   System.out.println(d(0) & " " & d(3) & " " & (d(3) = cEmpty))
   Dim g(2, 2) As Cell
   g(1, 1) = cX
   System.out.println(g(0, 0) & " " & g(1, 1) & " " & g(2, 1))
   Select Case g(2, 2)
   Case cEmpty
      System.out.println("empty")
   Case Else
      System.out.println("taken")
   End Select
   Dim n As Integer, c As Cell
   For Each c In b
      If c = cEmpty Then n = n + 1
   Next
   System.out.println(n)
   Erase b
   System.out.println(b(1))
   Dim board As New Board
   System.out.println(board.grid(1, 2) & " " & board.row(2))
   board.grow
   System.out.println(board.row(4) + 1)
End Sub

'' class Board
Public grid(2, 2) As Cell
Public row() As Cell

Private Sub Class_Initialize()
   ReDim row(2)
End Sub

Public Sub grow()
   ReDim Preserve row(4)
End Sub
' expect: 0 1 0
' expect: 0
' expect: 2 0 True
' expect: 0 1 0
' expect: empty
' expect: 2
' expect: 0
' expect: 0 0
' expect: 1
