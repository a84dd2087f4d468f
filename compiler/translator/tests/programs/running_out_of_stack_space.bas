' A recursion that exhausts the stack raises error 28, Out of stack space, like any other run-time error:
' the handler of the deepest call that has the stack to run it takes it, once and not halfway, and an
' unhandled one is shown once, without a Java trace, by the call it ended; the callers go on. The program
' and the classes it uses work on afterwards, one first used only then included.
Import java#lang#System
Import java#util#TreeMap

Public handled As Integer

Public Sub main(ByJava args() as String)
   Dim zero As Integer
   Dim c As TreeMap
   Guarded 100000000
   System.out.println("handled " & handled & " time(s)")
   Unguarded 100000000
   System.out.println("after the unhandled one: " & (7 \ 2))
   c = New TreeMap()
   c.put("k", "v")
   System.out.println("a new object: " & c.size())
   Guarded 100000000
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
   handled = handled + 1
   System.out.println("caught: " & Err.toString())
End Function

Function Unguarded(ByVal n As Long) As Long
   If n > 0 Then Unguarded = 1 + Unguarded(n - 1)
End Function
' expect: caught: Run-time error '28': Out of stack space
' expect: handled 1 time(s)
' expect: after the unhandled one: 3
' expect: a new object: 1
' expect: caught: Run-time error '28': Out of stack space
' expect: main's handler: Run-time error '11': Division by zero
' stderr: Run-time error '28': Out of stack space
' stderr lacks: StackOverflowError
' stderr lacks: Exception in thread
' stderr lacks: Could not initialize
' stderr lacks: at 
' exit: 1
