' A recursion that exhausts the stack is no error a procedure's default handler can go on after: the
' run ends there with a failure status, and no caller goes on with a wrong result.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("before")
   System.out.println(Depth(100000000))
   System.out.println("after")
End Sub

Function Depth(ByVal n As Long) As Long
   If n = 0 Then
      Depth = 0
   Else
      Depth = 1 + Depth(n - 1)
   End If
End Function
' expect: before
' exit: 1
' stderr: java.lang.StackOverflowError
