' A procedure of each object called through the class's name: the message shows the object to call it on.
Public Sub main(ByJava args() as String)
   Shelf.Show
End Sub

'' class Shelf
Public Sub Show()
End Sub
' error: Main.jsrc (line 3): 'Show' belongs to each object of the class 'Shelf', not to the class: use it through an object (Dim s As New Shelf ... s.Show).
