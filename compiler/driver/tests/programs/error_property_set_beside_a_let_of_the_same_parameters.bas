' A Property Set is declared as a Property Let: beside a Let of the same name and parameters it is the
' same procedure a second time, and the build refuses it.
Public Sub main(ByJava args() as String)
End Sub

'' class Holder
Private mItem As Variant

Public Property Let Item(ByVal v As Variant)
   mItem = v
End Property

Public Property Set Item(ByVal v As Variant)
   Set mItem = v
End Property
' error: The property procedure 'Item' is already declared with these parameters.
