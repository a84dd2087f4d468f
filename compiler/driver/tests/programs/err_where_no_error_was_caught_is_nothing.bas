' Err read where no error was caught is Nothing, and is used as any object that is Nothing: error 91, in a
' handler of the same procedure and in the message of an error no handler catches.
Option Explicit
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(joined())
   Debug.Print "[" & Err & "]"
   System.out.println("not reached")
End Sub

Function joined() As String
   On Error GoTo failed
   joined = "[" & Err & "]"
   Exit Function
failed:
   joined = Err.toString()
End Function
' expect: Run-time error '91': Object variable or With block variable not set
' stderr: Run-time error '91': Object variable or With block variable not set
' stderr lacks: NullPointerException
' exit: 1
