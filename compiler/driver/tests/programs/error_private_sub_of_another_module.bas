' A Private procedure of another module is refused, called by its bare name.
Public Sub main(ByJava args() as String)
   Helper
End Sub

'' module Tools
Private Sub Helper()
End Sub
' error: Main.jsrc (line 3): 'Helper' is Private to the class 'Tools'.
