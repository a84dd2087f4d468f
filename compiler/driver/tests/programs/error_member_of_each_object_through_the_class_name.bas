' A field of each object reached through the class's name: the message names it and shows how an
' object of the class is made and used.
Public Sub main(ByJava args() as String)
   Shelf.Count = 3
End Sub

'' class Shelf
Public Count As Long
' error: Main.jsrc (line 4): 'Count' belongs to each object of the class 'Shelf', not to the class: use it through an object (Dim s As New Shelf ... s.Count).
