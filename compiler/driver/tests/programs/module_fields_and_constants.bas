' Module-level constants and fields: initialised once, before main runs.
Import java#lang#System

Public Const Answer As Integer = 42
Private counter As Long
Dim greeting As String = "hi"
Private title$ = "Zantro"

Public Sub main(ByJava args() as String)
   counter = counter + 5
   System.out.println(Answer)
   System.out.println(counter)
   System.out.println(greeting)
   System.out.println(title)
End Sub
' expect: 42
' expect: 5
' expect: hi
' expect: Zantro
