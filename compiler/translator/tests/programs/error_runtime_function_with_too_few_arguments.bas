' A call of one of the runtime's functions with fewer arguments than it needs says how many it takes.
Public Sub main(ByJava args() as String)
   Dim s As String
   s = Left("abc")
End Sub
' error: Main.jsrc (line 4): 'Left' takes 2 arguments.
