' A recursion that exhausts the stack raises error 28, Out of stack space, like any other run-time error:
' the handler of the deepest call that has the stack to run it takes it, once, and an unhandled one is
' shown once, without a Java trace, by the call it ended; the callers go on. The program and every class
' it uses work on afterwards.
Import java#lang#System

Public caughtText As String
Public handled As Integer

Public Sub main(ByJava args() as String)
   Dim zero As Integer
   Guarded 100000000
   System.out.println(caughtText & ", handled " & handled & " time(s)")
   Unguarded 100000000
   System.out.println("after the unhandled one: " & (7 \ 2))
   On Error GoTo failed
   zero = 1 \ zero
   Exit Sub
failed:
   System.out.println("main's handler: " & Err.toString())
End Sub

Function Guarded(ByVal n As Long) As Long
   On Error GoTo deep
   If n > 0 Then Guarded = 1 + Guarded(n - 1)
   Exit Function
deep:
   caughtText = Err.toString()
   handled = handled + 1
End Function

Function Unguarded(ByVal n As Long) As Long
   If n > 0 Then Unguarded = 1 + Unguarded(n - 1)
End Function
' expect: Run-time error '28': Out of stack space, handled 1 time(s)
' expect: after the unhandled one: 3
' expect: main's handler: Run-time error '11': Division by zero
' stderr: Run-time error '28': Out of stack space
' stderr lacks: StackOverflowError
' stderr lacks: Exception in thread
' stderr lacks: Could not initialize
' exit: 1
