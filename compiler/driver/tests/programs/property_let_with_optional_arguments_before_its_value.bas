' A Property Let may take Optional parameters before its value: a store that leaves them out gives them
' their defaults, from outside the class, inside it and late bound; the Property Get beside it too.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As New Cell
   Dim o As Object
   c.Text = "a"
   c.Text(5) = "b"
   c.Place(1, 2) = "c"
   c.Place(1) = "d"
   c.Place = "e"
   c.Inside
   Set o = c
   o.Text = "f"
   System.out.println(c.Text & " | " & c.Text(9))
End Sub

'' class Cell
Public Property Let Text(Optional ByVal i As Integer = 2, ByVal v As String)
   System.out.println("Text " & i & " " & v)
End Property

Public Property Get Text(Optional ByVal i As Integer = 2) As String
   Text = "got " & i
End Property

Public Property Let Place(Optional ByVal row As Long = -1, Optional ByVal col As Long = -2, ByVal v As Variant)
   System.out.println("Place " & row & " " & col & " " & v)
End Property

Public Sub Inside()
   Text = "own"
   Text(3) = "own 3"
End Sub
' expect: Text 2 a
' expect: Text 5 b
' expect: Place 1 2 c
' expect: Place 1 -2 d
' expect: Place -1 -2 e
' expect: Text 2 own
' expect: Text 3 own 3
' expect: Text 2 f
' expect: got 2 | got 9
