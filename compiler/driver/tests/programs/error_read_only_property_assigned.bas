' A property without Property Let cannot be assigned: the message names it and says why.
Public Sub main(ByJava args() as String)
   Dim b As New Shelf
   b.Count = 3
End Sub

'' class Shelf
Public Property Get Count() As Long
   Count = 1
End Property
' error: Main.jsrc (line 4): The property 'Count' has no Property Let; it cannot be assigned.
