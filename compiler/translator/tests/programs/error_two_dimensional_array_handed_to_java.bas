' An array declared with two dimensions, handed to a Java method that takes a Java array, is refused by
' the build in the language's words, with what to write instead.
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim grid(1, 1) As Integer
   Arrays.sort grid
End Sub
' error: Main.jsrc (line 7): An array of Integer with 2 dimensions cannot be handed to a Java method, whose arrays have one: copy it into a one-dimensional array of Integer and hand that.
