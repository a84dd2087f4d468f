' A text holds no elements to run over.
Public Sub main(ByJava args() as String)
   Dim t As String
   Dim c
   For Each c In t
   Next
End Sub
' error: Main.jsrc (line 5): For Each runs over an array or a collection; a value of the type String holds no elements.
