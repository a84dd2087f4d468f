' Only the value, the last parameter of a Property Let, may follow its Optional parameters.
Public Sub main(ByJava args() as String)
End Sub

'' class Cell
Public Property Let Text(Optional ByVal i As Integer = 2, ByVal v As String, ByVal w As String)
End Property
' error: Cell.jsrc (line 1): 'Optional' expected.
