' An Optional after a field's name is a compile error at its line, not a build that never ends.
Public Sub main(ByJava args() as String)
End Sub
Public count Optional As Long
' error: (line 4): An expression expected.
