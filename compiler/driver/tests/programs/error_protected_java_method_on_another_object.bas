' A protected method of a Java class, called on an object of that class from outside its package and
' its subclasses, is refused (the JVM's verifier refuses it).
Import java#util#ArrayList
Public Sub main(ByJava args() as String)
   Dim l As New ArrayList
   l.removeRange(0, 0)
End Sub
' error: Main.jsrc (line 6): 'removeRange' of the class 'ArrayList' is not public; it cannot be used here.
