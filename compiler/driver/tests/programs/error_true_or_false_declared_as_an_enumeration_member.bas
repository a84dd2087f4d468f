' True and False are values of the language: no enumeration member takes their name.
Enum Answer
   No
   True
End Enum
Public Sub main(ByJava args() as String)
End Sub
' error: Main.jsrc (line 4): 'True' is a value of the language; it cannot be declared as a name.
