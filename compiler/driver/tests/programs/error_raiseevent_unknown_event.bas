' RaiseEvent of an event the class does not declare fails the build at its line, naming the event and the class.
Public Sub main(ByJava args() as String)
   Dim s As New Sender
   s.Go
End Sub

'' class Sender
Public Event Done()

Public Sub Go()
   RaiseEvent Finished
End Sub
' error: Sender.jsrc (line 4): The event 'Finished' is not declared in the class 'Sender'.
