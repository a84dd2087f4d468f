' An Import that names no class or package of the class path is refused, naming it.
Import java.lang.NoSuchClassXyz

Public Sub main(ByJava args() as String)
End Sub
' error: Main.jsrc (line 2): The Import names no class or package of the class path: 'java.lang.NoSuchClassXyz'.
