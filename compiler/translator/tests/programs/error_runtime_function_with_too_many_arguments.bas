' A call of one of the runtime's functions with more arguments than its classic form takes says how many
' it takes, not that no such procedure exists.
Public Sub main(ByJava args() as String)
   Dim p() As String
   p = Split("a,b", ",", -1, vbTextCompare, 5)
End Sub
' error: Main.jsrc (line 5): 'Split' takes 1 to 4 arguments.
