' An indexed property whose Let is Private can be read but not written from another class.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim b As New Shelf
   System.out.println(b.Item(1))
   b.Item(1) = 5
End Sub

'' class Shelf
Public Property Get Item(ByVal i As Integer) As Long
   Item = i
End Property

Private Property Let Item(ByVal i As Integer, ByVal v As Long)
End Property
' error: Main.jsrc (line 6): 'Item' is Private to the class 'Shelf'.
