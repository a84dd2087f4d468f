' The bounds of a Type's member arrays may be constants: a Private one of the module that declares the
' Type, one made of another constant, and a Public one of another module, as they size any Dim.
Import java#lang#System
Const MAXE As Long = 3
Private Const ROWS = MAXE + 1
Private Type Table
   cells(1 To MAXE) As Long
   names(ROWS) As String
   grid(1 To 2, WIDTH) As Integer
End Type

Public Sub main(ByJava args() as String)
   Dim t As Table
   t.cells(MAXE) = 7
   t.names(ROWS) = "last"
   t.grid(2, WIDTH) = 9
   System.out.println(LBound(t.cells) & " " & UBound(t.cells) & " " & t.cells(3))
   System.out.println(UBound(t.names) & " " & t.names(4))
   System.out.println(UBound(t.grid, 2) & " " & t.grid(2, 5))
End Sub
' expect: 1 3 7
' expect: 4 last
' expect: 5 9

'' module Sizes
Public Const WIDTH As Integer = 5
