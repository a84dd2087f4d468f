' True and False are values of the language: no parameter takes their name.
Sub Show(ByVal a, Optional False = 1)
End Sub
Public Sub main(ByJava args() as String)
End Sub
' error: Main.jsrc (line 2): 'False' is a value of the language; it cannot be declared as a name.
