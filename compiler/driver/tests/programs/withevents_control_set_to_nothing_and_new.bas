' A WithEvents control: Set stores the object (Nothing lets go of the control, New makes another one);
' a value given without Set goes to the control's default property.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As New Panel
   p.Go
End Sub
' expect: hello
' expect: released
' expect: []
' expect: again
' expect: text box released
' expect: typed

'' class Panel
Dim WithEvents L As Label
Dim WithEvents T As TextBox

Public Sub Go()
   Set L = New Label
   Set T = New TextBox
   L = "hello"
   System.out.println(L.Caption)
   Set L = Nothing
   If L Is Nothing Then System.out.println("released")
   Set L = New Label
   System.out.println("[" & L.Caption & "]")
   L = "again"
   System.out.println(L.Caption)
   Set T = Nothing
   If T Is Nothing Then System.out.println("text box released")
   Set T = New TextBox
   T = "typed"
   System.out.println(T.Text)
End Sub
