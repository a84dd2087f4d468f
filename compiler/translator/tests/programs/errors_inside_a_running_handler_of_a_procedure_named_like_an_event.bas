' Only event procedures (of WithEvents variables, of a window's designed controls and of the window
' itself) have no caller in the program. A procedure of an ordinary class whose name only looks like one,
' a field's or a class's name and "_" before the rest, is an ordinary procedure: an error raised while its
' handler runs goes to the caller's handler.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As New Plain
   System.out.println(Calls(p, 1))
   System.out.println(Calls(p, 2))
End Sub

Function Calls(ByVal p As Plain, ByVal which As Integer) As String
   On Error GoTo failed
   If which = 1 Then p.Form_Xyz Else p.count_Add
   Calls = "not reached"
   Exit Function
failed:
   Calls = "caller's handler: " & Err.getMessage()
End Function

'' class Plain
Public count As Integer

Public Sub Form_Xyz()
   Dim n As Integer
   On Error GoTo oops
   n = 1 \ n
   Exit Sub
oops:
   n = 2 \ n
End Sub

Public Sub count_Add()
   Dim a(1) As Integer
   On Error GoTo oops
   a(2) = 1
   Exit Sub
oops:
   a(3) = 1
End Sub
' expect: caller's handler: Division by zero
' expect: caller's handler: Subscript out of range: 3 (bounds 0 To 1)
