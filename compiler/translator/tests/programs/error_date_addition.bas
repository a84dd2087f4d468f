' Dates do not add.
Public Sub main(ByJava args() as String)
   Dim d As Date
   d = d + d
End Sub
' error: Main.jsrc (line 4)
