' Rnd gives classic Visual Basic's numbers: the sequence a program starts with when it calls no Randomize,
' Rnd(-1), and the sequence Rnd(-1) followed by Randomize n makes repeatable (a classic way to scramble
' data so that it can be unscrambled).
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim i As Integer
   Dim s As String
   For i = 1 To 3
      s = s & CStr(Rnd()) & " "
   Next
   System.out.println(s & CStr(Rnd(0)))
   System.out.println(CStr(Rnd(-1)))
   Rnd -1
   Randomize 42
   s = ""
   For i = 1 To 3
      s = s & CStr(Rnd()) & " "
   Next
   System.out.println(s)
End Sub
' expect: 0.7055475 0.533424 0.5795186 0.5795186
' expect: 0.224007
' expect: 0.9078093 0.6110868 0.1681854
