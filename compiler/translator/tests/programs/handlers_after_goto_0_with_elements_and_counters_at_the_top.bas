' The rules the README states where classic Visual Basic differs or is easily misread: after On Error
' GoTo 0 an error leaves the procedure for its caller's handler, and a caller without one ends there;
' On Error Resume Next goes on at the next line, past the rest of a line joined by ":"; With p(i) reads
' p(i) at each member; a Long For counter that ends at the Long's largest value ends after it.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Caller
   NoHandlerBetween
   System.out.println("main goes on")
   Dim p(1) As Part, i As Integer
   Set p(0) = New Part: p(0).Name = "first"
   Set p(1) = New Part: p(1).Name = "second"
   With p(i)
      System.out.print(.Name & " ")
      i = 1
      System.out.println(.Name)
   End With
   On Error Resume Next
   Dim z As Integer
   System.out.print("a "): z = 1 \ z: System.out.print("b ")
   System.out.println("c")
   On Error GoTo 0
   Dim n As Long, turns As Integer
   For n = 9223372036854775805& To 9223372036854775807&
      turns = turns + 1
      If turns > 5 Then Exit For
   Next
   For n = -9223372036854775807& + 1 To -9223372036854775807& - 1 Step -1
      turns = turns + 1
      If turns > 10 Then Exit For
   Next
   System.out.println(turns & " turns")
End Sub

Sub Caller()
   On Error GoTo caught
   Failing
   System.out.println("the caller goes on")
   Exit Sub
caught:
   System.out.println("the caller caught " & Err.getMessage())
End Sub

Sub NoHandlerBetween()
   Failing
   System.out.println("the caller without a handler goes on")
End Sub

Sub Failing()
   Dim z As Integer
   On Error GoTo never
   On Error GoTo 0
   z = 1 \ z
   System.out.println("the failing procedure goes on")
   Exit Sub
never:
   System.out.println("its own handler caught it")
End Sub
' expect: the caller caught Division by zero
' expect: main goes on
' expect: first second
' expect: a c
' expect: 6 turns
' stderr: Run-time error '11': Division by zero
' exit: 1

'' class Part
Public Name As String
