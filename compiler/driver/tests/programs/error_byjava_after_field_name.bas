' A ByJava after a field's name is a compile error at its line, not a build that never ends.
Public Sub main(ByJava args() as String)
End Sub
Public total ByJava As Long
' error: (line 4): ByJava is allowed only before a parameter.
