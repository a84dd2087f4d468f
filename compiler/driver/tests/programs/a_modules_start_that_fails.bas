' An error in a module's start (the values its fields begin with) is a run-time error like any other: it
' is shown once, as the language's error, without a Java trace, and the module is ready with the values
' its start had made; the program goes on and ends with a failure status.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("start")
   System.out.println(Settings.First & " " & Settings.Broken & " " & Settings.Last)
   System.out.println(Settings.Twice(21))
End Sub
' expect: start
' expect: 1 0 0
' expect: 42
' stderr: Run-time error '11': Division by zero
' stderr lacks: ExceptionInInitializerError
' stderr lacks: Exception in thread
' exit: 1

'' module Settings
Private Zero As Long
Public First As Long = 1
Public Broken As Long = 10 \ Zero
Public Last As Long = 3

Public Function Twice(ByVal n As Long) As Long
   Twice = 2 * n
End Function
