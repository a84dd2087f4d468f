' A parenthesis left open.
Public Sub main(ByJava args() as String)
   Dim i As Integer
   i = (1 + 2
End Sub
' error: Main.jsrc (line 4)
