Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim i As Integer
   Dim s As Long
   Dim x As Double
   For i = 1 To 5
      s = s + i
   Next i
   System.out.println(s)
   For i = 10 To 1 Step -3
      System.out.println(i)
   Next
   i = 0
   Do While i < 3
      i = i + 1
   Loop
   System.out.println(i)
   Do
      i = i - 1
      If i = 1 Then Exit Do
   Loop
   System.out.println(i)
   Do
      i = i + 10
   Loop Until i > 30
   System.out.println(i)
   While i > 0
      i = i - 7
   Wend
   System.out.println(i)
   x = 0.5
   If x Then System.out.println("half is true")
   If i < 0 Then
      System.out.println("negative")
   ElseIf i = 0 Then
      System.out.println("zero")
   Else
      System.out.println("positive")
   End If
   If i > 100 Then System.out.println("big") Else System.out.println("small")
   For i = 1 To 10
      If i = 4 Then Exit For
   Next
   System.out.println(i)
End Sub
' expect: 15
' expect: 10
' expect: 7
' expect: 4
' expect: 1
' expect: 3
' expect: 1
' expect: 31
' expect: -4
' expect: half is true
' expect: negative
' expect: small
' expect: 4
