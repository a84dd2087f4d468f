' An array of two dimensions handed to a Java method that takes a Java array is the language's type
' mismatch, in its own words: Java's arrays have one dimension.
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim grid(1, 1) As Integer
   Arrays.sort grid
End Sub
' stderr: Run-time error '13': Type mismatch: the array Integer(0 To 1, 0 To 1) has 2 dimensions
' stderr lacks: VBArray
' exit: 1
