' A dynamic array ReDim'd to two dimensions, handed to a Java method that takes a Java array, is the
' language's type mismatch when it runs, in its own words: its dimensions are known only then.
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim grid() As Integer
   ReDim grid(1, 1)
   Arrays.sort grid
End Sub
' stderr: Run-time error '13': Type mismatch: the array Integer(0 To 1, 0 To 1) has 2 dimensions
' stderr lacks: VBArray
' exit: 1
