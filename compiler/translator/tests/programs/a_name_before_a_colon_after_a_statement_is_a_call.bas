' A name followed by a colon is a label only at the start of its line: after another statement it is
' a call, however often it is written so.
Import java#lang#System
Dim count As Integer

Sub Bump()
   count = count + 1
End Sub

Public Sub main(ByJava args() as String)
   Dim i As Integer, s As Integer
   i = 1: Bump: i = 2
   System.out.println(count & " " & i)
   i = 3: Bump: Bump: i = 4
   System.out.println(count & " " & i)
   For i = 1 To 3: s = s + i: Next: System.out.println(s)
   GoTo Done
   Bump
Done: System.out.println("done " & count)
End Sub
' expect: 1 2
' expect: 3 4
' expect: 6
' expect: done 3
