' Err holds the error a handler caught: a store into it is refused.
Public Sub main(ByJava args() as String)
   On Error GoTo failed
   Err = 5
failed:
End Sub
' error: Err is the error a handler caught; it cannot be assigned.
