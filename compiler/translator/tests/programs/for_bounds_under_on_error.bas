' The start, end and step of a counted loop are computed inside the On Error ranges: a failing bound
' reaches the GoTo handler, and under Resume Next the loop is left out and the code after it goes on.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(failingBound(1))
   System.out.println(failingBound(2))
   System.out.println(failingBound(3))
   System.out.println(failingBound(0))
   resumeAfterFailingBound
End Sub

' Fails in the start (1), the end (2) or the step (3); counts to 3 otherwise.
Private Function failingBound(ByVal which As Integer) As String
   Dim i As Integer
   Dim d(3) As Integer
   d(1) = 1: d(2) = 1: d(3) = 1
   If which > 0 Then d(which) = 0
   On Error GoTo h
   For i = 1 \ d(1) To 3 \ d(2) Step 1 \ d(3)
      failingBound = failingBound & i
   Next
   Exit Function
h:
   failingBound = "trapped " & which & " [" & failingBound & "]"
End Function

Private Sub resumeAfterFailingBound()
   Dim i As Integer
   Dim zero As Integer
   Dim s As String
   On Error Resume Next
   For i = 1 To 3
      s = s & i
   Next
   System.out.println(s)
   s = ""
   For i = 1 To 3 \ zero
      s = s & i
   Next
   System.out.println("after end: [" & s & "]")
   For i = 1 \ zero To 2
      s = s & i
   Next
   System.out.println("after start: [" & s & "]")
   For i = 3 To 1 Step 1 \ zero
      s = s & i
   Next
   System.out.println("after step: [" & s & "]")
   For i = 1 To 2
      s = s & (i \ zero) & i
   Next
   System.out.println("body resumes: [" & s & "]")
End Sub
' expect: trapped 1 []
' expect: trapped 2 []
' expect: trapped 3 []
' expect: 123
' expect: 123
' expect: after end: []
' expect: after start: []
' expect: after step: []
' expect: body resumes: []
