' The Mid statement stores into its text: a constant text cannot take it.
Const Msg = "abc"
Public Sub main(ByJava args() as String)
   Mid(Msg, 1, 1) = "X"
End Sub
' error: Main.jsrc (line 4): The constant 'Msg' cannot be assigned.
