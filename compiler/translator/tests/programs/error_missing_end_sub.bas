' A procedure without its End Sub: reported at the end of the source, where the End line is missing,
' not at the procedure's head.
Public Sub main(ByJava args() as String)
   other
End Sub

Sub other()
   Dim i As Integer
   i = 2
' error: Main.jsrc (line 9)
