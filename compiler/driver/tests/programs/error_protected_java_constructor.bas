' A protected constructor of a Java class cannot make an object outside the class's package (the JVM
' refuses such code when it runs), the same as any protected member.
Import java#io#ObjectOutputStream
Public Sub main(ByJava args() as String)
   Dim o As ObjectOutputStream
   o = New ObjectOutputStream()
End Sub
' error: Main.jsrc (line 6): 'New' of the class 'ObjectOutputStream' is not public; it cannot be used here.
