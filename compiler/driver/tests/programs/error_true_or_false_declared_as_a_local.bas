' True and False are values of the language: no variable takes their name.
Public Sub main(ByJava args() as String)
   Dim x, False
End Sub
' error: Main.jsrc (line 3): 'False' is a value of the language; it cannot be declared as a name.
