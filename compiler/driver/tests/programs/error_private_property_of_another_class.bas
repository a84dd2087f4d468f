' A property whose Let is Private can be read but not assigned from another class.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim c As New Counter
   System.out.println(c.Size)
   c.Size = 3
End Sub

'' class Counter
Private mSize As Long

Public Property Get Size() As Long
   Size = mSize
End Property

Private Property Let Size(ByVal v As Long)
   mSize = v
End Property
' error: Main.jsrc (line 6): 'Size' is Private to the class 'Counter'.
