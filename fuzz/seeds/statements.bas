Import java#lang#System
Import java#lang#StringBuilder

Public Const Limit As Integer = 10
Private total As Long
Dim names(5) As String
Private ratio# = 1.5E+3

Public Sub main(ByJava args() as String)
   Dim i As Integer, j As Long, s As String, d As Double
   Dim sb As New StringBuilder
   s = "a ""quoted"" word" & Chr(65) & _
       "continued"
   For i = 1 To Limit Step 2
      If i Mod 3 = 0 Then
         total = total + i * 2 - (i \ 2)
      ElseIf i <> 5 And Not (i >= 7 Or i <= 1) Then
         total = total - &H1F + &O17 + 12&
      Else
         Exit For
      End If
   Next i
   Do While j < 100: j = j + 7: Loop
   Do
      j = j - 1
   Loop Until j <= 50
   While d < 3.25
      d = d + 0.5!
   Wend
   Select Case i
   Case 1, 2 To 4
      s = "low"
   Case Is > 8
      s = "high"
   Case Else
      s = ""
   End Select
   With sb
      .append(s)
   End With
   On Error GoTo handler
   total = total \ 0
   Exit Sub
handler:
   System.out.println(sb.toString() & CStr(total) & names(1))
End Sub

Private Function twice(ByVal n As Integer, Optional ByRef m As Long = -1) As Long
   twice = n * 2 + m
End Function
