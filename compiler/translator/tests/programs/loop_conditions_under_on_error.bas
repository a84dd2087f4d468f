' The conditions of Do and While loops are computed inside the On Error ranges: a failing condition at
' the top or at the bottom reaches the GoTo handler, and under Resume Next the loop is left out.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(failingCondition(1))
   System.out.println(failingCondition(2))
   System.out.println(failingCondition(3))
   System.out.println(failingCondition(4))
   System.out.println(failingCondition(0))
   resumeAfterFailingCondition
End Sub

' Fails in the condition of Do While (1), Do Until (2), While (3) or Loop While (4).
Private Function failingCondition(ByVal form As Integer) As String
   Dim d As Integer
   Dim n As Integer
   d = 1
   If form > 0 Then d = 0
   On Error GoTo h
   Select Case form
   Case 0, 1
      Do While n < 3 \ d
         n = n + 1
      Loop
   Case 2
      Do Until n >= 3 \ d
         n = n + 1
      Loop
   Case 3
      While n < 3 \ d
         n = n + 1
      Wend
   Case 4
      Do
         n = n + 1
      Loop While n < 3 \ d
   End Select
   failingCondition = "counted " & n
   Exit Function
h:
   failingCondition = "trapped " & form & " after " & n
End Function

Private Sub resumeAfterFailingCondition()
   Dim zero As Integer
   Dim n As Integer
   On Error Resume Next
   Do While n < 3 \ zero
      n = n + 1
   Loop
   System.out.println("after Do While: " & n)
   While n < 3 \ zero
      n = n + 1
   Wend
   System.out.println("after While: " & n)
   Do Until n >= 3 \ zero
      n = n + 1
   Loop
   System.out.println("after Do Until: " & n)
End Sub
' expect: trapped 1 after 0
' expect: trapped 2 after 0
' expect: trapped 3 after 0
' expect: trapped 4 after 1
' expect: counted 3
' expect: after Do While: 0
' expect: after While: 0
' expect: after Do Until: 0
