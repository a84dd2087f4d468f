' An Else inside a Do loop: the loop's end is expected.
Public Sub main(ByJava args() as String)
   Dim i As Integer
   Do
   Else
   Loop
End Sub
' error: Main.jsrc (line 5)
