' A misspelt procedure called without arguments fails the build instead of naming a new Variant.
Public Sub main(ByJava args() as String)
   Tallly
End Sub

Public Sub Tally()
End Sub
' error: Main.jsrc (line 3): The procedure 'Tallly' was not found.
