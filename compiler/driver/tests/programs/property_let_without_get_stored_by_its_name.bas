' A Property Let without a Property Get is given values by its name alone, in its module and in its
' class, and through an object.
Import java#lang#System
Dim mPen As String

Public Property Let PenColor(ByVal v As String)
   mPen = "pen " & v
End Property

Public Sub main(ByJava args() as String)
   PenColor = "Red"
   System.out.println(mPen)
   Dim t As New Thing
   t.Grow
   t.Size = 7
   System.out.println(t.Told)
End Sub
' expect: pen Red
' expect: 5
' expect: 7

'' class Thing
Private mSize As Integer
Public Property Let Size(ByVal v As Integer)
   mSize = v
End Property
Public Function Told() As Integer
   Told = mSize
End Function
Public Sub Grow()
   Size = 5
   System.out.println(mSize)
End Sub
