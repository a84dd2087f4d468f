' A For loop stores into its counter: a constant cannot count.
Const Limit = 10
Public Sub main(ByJava args() as String)
   For Limit = 1 To 2
   Next
End Sub
' error: Main.jsrc (line 4): The constant 'Limit' cannot be assigned.
