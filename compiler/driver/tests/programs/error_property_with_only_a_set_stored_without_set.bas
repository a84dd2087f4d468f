' A property that has only a Property Set is given an object with Set: a store without Set is refused.
Public Sub main(ByJava args() as String)
   Dim h As New Holder
   Set h.Item = New Holder
   h.Item = 5
End Sub
' error: Main.jsrc (line 5): The property 'Item' has only a Property Set; it is given an object with Set.

'' class Holder
Private mItem As Object
Public Property Set Item(ByVal v As Object)
   Set mItem = v
End Property
