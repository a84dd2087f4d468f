' A member of a Type declared with three dimensions is refused by the build as well when it is handed
' to a Java method that takes a Java array.
Import java#util#Arrays

Type Board
   cells(1 To 3, 5, 2) As Double
End Type

Public Sub main(ByJava args() as String)
   Dim b As Board
   Arrays.fill b.cells, 1.5
End Sub
' error: Main.jsrc (line 11): An array of Double with 3 dimensions cannot be handed to a Java method
