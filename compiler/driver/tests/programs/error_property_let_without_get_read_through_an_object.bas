' Through an object too, a property that has only a Property Let cannot be read.
Public Sub main(ByJava args() as String)
   Dim t As New Thing
   t.Size = 3
   Debug.Print t.Size + 1
End Sub
' error: Main.jsrc (line 5): The property 'Size' has no Property Get; it can only be given a value.

'' class Thing
Private mSize As Integer
Public Property Let Size(ByVal v As Integer)
   mSize = v
End Property
