' A constant cannot be assigned: the message names it.
Const Limit = 10
Public Sub main(ByJava args() as String)
   Limit = 3
End Sub
' error: Main.jsrc (line 4): The constant 'Limit' cannot be assigned.
