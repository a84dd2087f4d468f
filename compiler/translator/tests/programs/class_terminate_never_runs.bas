' Class_Terminate is an ordinary procedure that nothing calls: not when the last reference goes (Set x =
' Nothing, the end of the procedure that held it), nor when the collector takes the object. A program
' that must release something gives the class a method for it and calls that.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim r As Resource
   Set r = New Resource
   Set r = Nothing
   Scoped
   System.gc()
   System.runFinalization()
   System.out.println("released by then: " & released)
   Set r = New Resource
   r.Dispose
   System.out.println("released by Dispose: " & released)
End Sub

Sub Scoped()
   Dim inner As New Resource
   inner.Touch
End Sub
' expect: released by then: 0
' expect: released by Dispose: 1

'' module Tally
Public released As Long

'' class Resource
Public Sub Touch()
End Sub

Private Sub Class_Terminate()
   released = released + 1
End Sub

Public Sub Dispose()
   released = released + 1
End Sub
