' Outside functions declared with winapi compile to calls of the runtime; on this system the runtime
' refuses them with a run-time error (shown on standard error) and the program goes on.
Import java#lang#System

Private winapi Function GetTickCount Lib "kernel32" () As Long
Private winapi Sub Sleep Lib "kernel32" Alias "Sleep" (ByVal ms As Long, ByVal flag As Boolean)

Public Sub main(ByJava args() as String)
   Sleep 10, True
   System.out.println(GetTickCount())
   System.out.println("after")
End Sub
' expect: 0
' expect: after
' The errors were reported by the default handlers: the run ends with a failure status.
' exit: 1
