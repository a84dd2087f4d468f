' A WithEvents variable holds the event connector New makes for it: an object made elsewhere and
' handed over (here a parameter of the source's class) is refused when the program is built, not
' left to fail with a cast when it runs.
Public Sub main(ByJava args() as String)
   Dim s As New Sink
   s.Hook(New Src)
End Sub

'' class Src
Public Event Ping()

Public Sub Fire()
   RaiseEvent Ping
End Sub

'' class Sink
Dim WithEvents source As Src

Public Sub Hook(ByVal x As Src)
   Set source = x
   source.Fire
End Sub

Private Sub source_Ping()
End Sub
' error: Sink.jsrc (line 4): A WithEvents variable can only be set to Nothing or to New of its own class.
