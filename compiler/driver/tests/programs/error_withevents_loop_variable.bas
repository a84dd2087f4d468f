' A WithEvents variable as the loop variable of For Each would be given the list's own objects, not
' the event connector New makes for it: refused when the program is built.
Public Sub main(ByJava args() as String)
End Sub

'' class Src
Public Event Ping()

'' class Sink
Dim WithEvents source As Src

Public Sub Walk(list() As Src)
   For Each source In list
   Next
End Sub

Private Sub source_Ping()
End Sub
' error: Sink.jsrc (line 4): A WithEvents variable can only be set to Nothing or to New of its own class.
