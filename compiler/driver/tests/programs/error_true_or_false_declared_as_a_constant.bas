' True and False are values of the language: no constant takes their name.
Const True = 5
Public Sub main(ByJava args() as String)
End Sub
' error: Main.jsrc (line 2): 'True' is a value of the language; it cannot be declared as a name.
