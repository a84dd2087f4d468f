' An error no On Error catches goes to the procedure's default handler: the message is shown and the Function returns its result so far.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(half(0))
   System.out.println("still running")
End Sub

Function half(ByVal n As Integer) As Integer
   half = 10 \ n
End Function
' expect: 0
' expect: still running
' The error was reported, so the run does not end as a successful one.
' exit: 1
