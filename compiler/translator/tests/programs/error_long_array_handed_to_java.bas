' A Long array has no Java form: a Java method taking an array of long is refused in the language's words.
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim a(4) As Long
   Arrays.sort(a)
End Sub
' error: An array of Long cannot be handed to a Java method
