' True and False are values of the language: no procedure takes their name.
Function True() As Long
End Function
Public Sub main(ByJava args() as String)
End Sub
' error: Main.jsrc (line 2): 'True' is a value of the language; it cannot be declared as a name.
