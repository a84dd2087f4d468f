' RaiseEvent with more arguments than the event declares is refused, naming the event.
Public Sub main(ByJava args() as String)
   Dim s As New Sender
   s.Go
End Sub

'' class Sender
Public Event Changed(ByVal n As Integer)

Public Sub Go()
   RaiseEvent Changed(1, 2)
End Sub
' error: Sender.jsrc (line 4): The arguments do not fit 'Changed'.
