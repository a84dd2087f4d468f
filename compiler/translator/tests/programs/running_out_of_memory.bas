' A request for more memory than the JVM has raises error 7, Out of memory: a handler takes it, an
' unhandled one is shown once without a Java trace, and the program goes on.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim list As ArrayList
   On Error GoTo failed
   list = New ArrayList(2147483647)
   System.out.println("not reached")
   Exit Sub
failed:
   System.out.println("caught: " & Err.toString())
   Unguarded
   System.out.println("the program goes on")
End Sub

Sub Unguarded()
   Dim list As ArrayList
   list = New ArrayList(2147483647)
   System.out.println("not reached either")
End Sub
' expect: caught: Run-time error '7': Out of memory
' expect: the program goes on
' stderr: Run-time error '7': Out of memory
' stderr lacks: OutOfMemoryError
' exit: 1
