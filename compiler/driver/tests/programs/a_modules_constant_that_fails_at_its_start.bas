' A module's constants start before its fields: when a constant's value fails at the start (a divisor
' made of other constants that is zero), the error is shown once and every field keeps its empty value,
' those declared above the constant too; the program goes on and ends with a failure status.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("[" & Settings.First & "] [" & Settings.Name & "] [" & Settings.Last & "]")
   System.out.println(Settings.Twice(21))
End Sub
' expect: [0] [] [0]
' expect: 42
' stderr: Run-time error '11': Division by zero
' exit: 1

'' module Settings
Public First As Long = 1
Public Name As String = "set"
Private Const Zero As Long = 0
Public Const Broken As Long = 10 \ Zero
Public Last As Long = 3

Public Function Twice(ByVal n As Long) As Long
   Twice = 2 * n
End Function
