' A recursion 20,000 calls deep of a procedure with three Long parameters and a few locals runs also
' where the JVM only interprets it (-Xint), whose frames are far larger than compiled ones: main runs on
' a thread with room for it, however the program is started.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(Digits(20000, 1, 0))
End Sub

' The digits of the numbers n, n - 1 … 1 together.
Function Digits(ByVal n As Long, ByVal stepSize As Long, ByVal total As Long) As Long
   Dim text As String
   Dim half As Long
   Dim share As Double
   On Error GoTo failed
   If n <= 0 Then
      Digits = total
      Exit Function
   End If
   text = CStr(n)
   half = n \ 2
   share = half / n
   Digits = Digits(n - stepSize, stepSize, total + Len(text))
   Exit Function
failed:
   System.out.println("failed at " & n & ": " & Err.toString())
End Function
' jvm: -Xint
' expect: 88894
