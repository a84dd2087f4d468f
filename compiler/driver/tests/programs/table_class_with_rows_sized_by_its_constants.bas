' A table class keeps its rows in a Type whose member arrays its own constants size, and a For Each
' runs over the row of the table that a caller asks for, and over every row in turn; a column count the
' table cannot hold fails in the Dim of the procedure that asked for it, under that procedure's handler.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim t As New Table
   t.Fill
   System.out.println(t.RowText(1))
   System.out.println(t.Total())
   System.out.println(t.Size())
   Dim rows(1 To 2) As Variant
   rows(1) = t.Row(0)
   rows(2) = t.Row(2)
   Dim r As Integer, x As Variant, s As String
   For r = 1 To 2
      For Each x In rows(r)
         s = s & x & " "
      Next
   Next
   System.out.println(s)
End Sub
' expect: 10,11,12
' expect: 99
' expect: 2x3
' expect: 0 1 2 20 21 22

'' class Table
Private Const ROWCOUNT As Long = 3
Const COLCOUNT = 3
Private Type Grid
   cells(0 To ROWCOUNT - 1) As Variant
   widths(1 To ROWCOUNT, 1 To COLCOUNT) As Integer
End Type
Private g As Grid

Public Sub Fill()
   Dim r As Integer, c As Integer
   For r = 0 To ROWCOUNT - 1
      g.cells(r) = Array(r * 10, r * 10 + 1, r * 10 + 2)
      For c = 1 To COLCOUNT
         g.widths(r + 1, c) = c
      Next
   Next
End Sub

Public Function Row(ByVal r As Integer) As Variant
   Row = g.cells(r)
End Function

Public Function RowText(ByVal r As Integer) As String
   Dim x As Variant
   For Each x In g.cells(r)
      If Len(RowText) > 0 Then RowText = RowText & ","
      RowText = RowText & x
   Next
End Function

Public Function Columns(ByVal n As Long) As String
   On Error GoTo failed
   Dim widths(n) As Integer
   Columns = UBound(widths) + 1 & " columns"
   Exit Function
failed:
   Columns = "no columns: " & Err.toString()
End Function

Public Function Size() As String
   Size = UBound(g.cells) & "x" & UBound(g.widths, 2)
End Function

Public Function Total() As Long
   Dim r As Integer, x As Variant
   For r = 0 To UBound(g.cells)
      For Each x In g.cells(r)
         Total = Total + x
      Next
   Next
End Function
