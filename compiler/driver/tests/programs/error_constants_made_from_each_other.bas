' Constants whose values are made from each other have none: the build names them.
Const A = B + 1
Const B = A + 1
Public Sub main(ByJava args() as String)
   Debug.Print A
End Sub
' error: Main.jsrc (line 2): The values of the constants 'A' and 'B' are made from each other; none of them has a value.
