' Exit For outside a For loop is refused.
Public Sub main(ByJava args() as String)
   Dim i As Integer
   Exit For
End Sub
' error: Main.jsrc (line 4)
