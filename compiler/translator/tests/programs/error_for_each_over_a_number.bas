' A number holds no elements to run over.
Public Sub main(ByJava args() as String)
   Dim n As Long
   Dim c
   For Each c In n
   Next
End Sub
' error: Main.jsrc (line 5): For Each runs over an array or a collection; a value of the type Long holds no elements.
