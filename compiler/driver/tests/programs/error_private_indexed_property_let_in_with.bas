' Inside With, an indexed property whose Let is Private cannot be written from another class either.
Public Sub main(ByJava args() as String)
   Dim b As New Shelf
   With b
      .Item(1) = 5
   End With
End Sub

'' class Shelf
Public Property Get Item(ByVal i As Integer) As Long
   Item = i
End Property

Private Property Let Item(ByVal i As Integer, ByVal v As Long)
End Property
' error: Main.jsrc (line 5): 'Item' is Private to the class 'Shelf'.
