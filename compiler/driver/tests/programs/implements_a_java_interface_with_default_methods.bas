' A class implements a Java interface that has default methods (Iterator's forEachRemaining, remove):
' it writes only the abstract ones, here next, which the language otherwise keeps as a keyword.
Import java#lang#System
Import java#util#Iterator

Public Sub main(ByJava args() as String)
   Dim it As Iterator
   Dim s As String
   it = New Countdown()
   Do While it.hasNext()
      s = s & it.next() & " "
   Loop
   System.out.println(s & "done")
End Sub
' expect: 3 2 1 done

'' class Countdown
Implements java#util#Iterator

Private n As Integer

Public Sub Class_Initialize()
   n = 3
End Sub

Public Function hasNext() As Boolean
   hasNext = n > 0
End Function

Public Function next() As Object
   n = n - 1
   next = n + 1
End Function
