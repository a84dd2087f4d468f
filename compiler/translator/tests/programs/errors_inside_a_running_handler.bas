' An error raised while an On Error GoTo handler runs leaves the procedure: the caller's handler takes it,
' and a caller without one ends through its own default handler. The handler is never entered again.
' Each call has its own handler (a second call, and a call from a handler, enter theirs), and neither On
' Error Resume Next nor On Error GoTo to another label in a running handler keeps its errors in the
' procedure.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(guarded(1))
   System.out.println(guarded(2))
   unguarded
   System.out.println("main goes on")
   System.out.println(nested(2))
   System.out.println(callsCleanup())
End Sub

Private Function callsCleanup() As String
   On Error GoTo failed
   callsCleanup = cleanup()
   Exit Function
failed:
   callsCleanup = "caller's handler: " & Err.getMessage()
End Function

Private Function guarded(ByVal which As Integer) As String
   On Error GoTo failed
   If which = 1 Then failsInItsHandler Else failsInAnotherHandler
   guarded = "returned"
   Exit Function
failed:
   guarded = "caller's handler: " & Err.getMessage()
End Function

Sub failsInItsHandler()
   Dim n As Integer
   On Error GoTo oops
   n = 10 \ n
   Exit Sub
oops:
   System.out.println("handler")
   n = 5 \ n
   System.out.println("not reached")
End Sub

Sub failsInAnotherHandler()
   Dim n As Integer
   Dim a(2) As Integer
   On Error GoTo first
   n = 10 \ n
   Exit Sub
first:
   System.out.println("first handler")
   On Error GoTo second
   a(5) = 1
   System.out.println("not reached")
   Exit Sub
second:
   System.out.println("second handler, not reached")
End Sub

Sub unguarded()
   failsInItsHandler
   System.out.println("not reached either")
End Sub

Private Function nested(ByVal n As Integer) As String
   Dim zero As Integer
   On Error GoTo failed
   nested = "body" & (n \ zero)
   Exit Function
failed:
   If n = 0 Then
      nested = "handler0"
   Else
      nested = "handler" & n & "(" & nested(n - 1) & ")"
   End If
End Function

Private Function cleanup() As String
   Dim zero As Integer
   On Error GoTo failed
   zero = 1 \ zero
   Exit Function
failed:
   On Error Resume Next
   zero = 2 \ zero
   cleanup = "the handler went on"
End Function
' expect: handler
' expect: caller's handler: Division by zero
' expect: first handler
' expect: caller's handler: Subscript out of range: 5 (bounds 0 To 2)
' expect: handler
' expect: main goes on
' expect: handler2(handler1(handler0))
' expect: caller's handler: Division by zero
' stderr: Run-time error '11': Division by zero
' exit: 1
