' Two procedures with one name and the same parameters are a compile error.
Public Sub main(ByJava args() as String)
End Sub

Private Sub helper(ByVal a As Integer)
End Sub

Private Sub helper(ByVal b As Integer)
End Sub
' error: helper
