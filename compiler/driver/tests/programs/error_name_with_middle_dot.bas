' The JVM refuses a middle dot in a member name: it is no part of a name.
' error: Main.jsrc (line 6)
Public Sub main(ByJava args() as String)
End Sub

Public Sub a·b()
End Sub
