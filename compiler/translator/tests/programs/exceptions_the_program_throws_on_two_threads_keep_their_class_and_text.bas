' Two threads each throw and catch their own IllegalArgumentException 20,000 times at once: every one
' reaches its handler as itself, with its class and its text, none as Java's error 5.
Import java#lang#System
Import java#lang#Thread

Public Sub main(ByJava args() as String)
   Dim a As New Thrower, b As New Thrower
   Dim ta As Thread, tb As Thread
   a.tag = "a"
   b.tag = "b"
   Set ta = New Thread(a)
   Set tb = New Thread(b)
   ta.start()
   tb.start()
   ta.join()
   tb.join()
   System.out.println(a.kept & " " & b.kept)
End Sub
' expect: 20000 20000

'' class Thrower
Import java#lang#IllegalArgumentException
Implements java#lang#Runnable
Public tag As String
Public kept As Long

Public Sub run()
   Dim i As Long
   For i = 1 To 20000
      If caught(i) = tag & i Then kept = kept + 1
   Next
End Sub

Function caught(ByVal i As Long) As String
   On Error GoTo failed
   Throw New IllegalArgumentException(tag & i)
   Exit Function
failed:
   If IsClass(Err, IllegalArgumentException) Then caught = Err.getMessage()
End Function
