' A call statement of a procedure nothing declares names the procedure, also under Option Explicit.
Option Explicit
Public Sub main(ByJava args() as String)
   Tally 1, 2
End Sub
' error: Main.jsrc (line 4): The procedure 'Tally' was not found.
