' A Private procedure of another class is refused where it is called.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim c As New Counter
   System.out.println(c.Peek())
End Sub

'' class Counter
Private Function Peek() As Long
   Peek = 1
End Function
' error: Main.jsrc (line 5): 'Peek' is Private to the class 'Counter'.
