Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim i As Integer
   Dim s As String
   For i = 0 To 12 Step 3
      Select Case i
      Case 0
         System.out.println("zero")
      Case 1, 2, 3
         System.out.println("small")
      Case 4 To 7
         System.out.println("medium")
      Case Is > 10
         System.out.println("large")
      Case Else
         System.out.println("other")
      End Select
   Next
   s = "b"
   Select Case s
   Case "a", "b"
      System.out.println("a or b")
   Case Else
      System.out.println("else")
   End Select
   i = 0
10 i = i + 1
   If i < 3 Then GoTo 10
   System.out.println(i)
   GoTo skip
   System.out.println("not printed")
skip:
   System.out.println("after skip")
End Sub
' expect: zero
' expect: small
' expect: medium
' expect: other
' expect: large
' expect: a or b
' expect: 3
' expect: after skip
