' The bounds of the member arrays of a Type declared in a class may be the class's own constants:
' Private, Public and unmarked ones, one made of another, in bounds of one and of several dimensions.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim b As New Board
   System.out.println(b.Shape())
   System.out.println(b.Filled())
   System.out.println(b.WIDE)
End Sub
' expect: 1-3 0-4 2x3 1-2
' expect: 7 last 9 z
' expect: 3

'' class Board
Private Const MAXE As Long = 3
Public Const WIDE As Integer = MAXE
Const ROWS = MAXE + 1
Private Const TWO As Long = 2, FIRST As Long = 1
Private Type Cells
   cells(1 To MAXE) As Long
   names(ROWS) As String
   grid(1 To TWO, WIDE) As Integer
   deep(FIRST To TWO, 0 To 1, 0 To MAXE) As String
End Type

Public Function Shape() As String
   Dim r As Cells
   Shape = LBound(r.cells) & "-" & UBound(r.cells) & " " & LBound(r.names) & "-" & UBound(r.names) & " " & _
      UBound(r.grid, 1) & "x" & UBound(r.grid, 2) & " " & LBound(r.deep) & "-" & UBound(r.deep)
End Function

Public Function Filled() As String
   Dim r As Cells
   r.cells(MAXE) = 7
   r.names(ROWS) = "last"
   r.grid(TWO, WIDE) = 9
   r.deep(TWO, 1, MAXE) = "z"
   Filled = r.cells(3) & " " & r.names(4) & " " & r.grid(2, 3) & " " & r.deep(2, 1, 3)
End Function
