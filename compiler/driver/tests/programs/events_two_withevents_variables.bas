' Two WithEvents variables of one class in one owner, an event without a handler, and a handler-less variable.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As New Panel
   p.Go
End Sub
' expect: left pressed 1
' expect: right pressed 2
' expect: left pressed 3

'' class Button
Public Event Pressed(ByVal n As Integer)
Public Event Released()
Private clicks As Integer

Public Sub Press()
   clicks = clicks + 1
   RaiseEvent Pressed(clicks)
   RaiseEvent Released
End Sub

'' class Panel
Private WithEvents leftButton As Button
Private WithEvents rightButton As Button
Private WithEvents spare As Button
Private total As Integer

Public Sub Go()
   Set leftButton = New Button
   Set rightButton = New Button
   Set spare = New Button
   leftButton.Press
   rightButton.Press
   spare.Press
   leftButton.Press
End Sub

Private Sub leftButton_Pressed(ByVal n As Integer)
   total = total + 1
   System.out.println("left pressed " & total)
End Sub

Private Sub rightButton_Pressed(ByVal n As Integer)
   total = total + 1
   System.out.println("right pressed " & total)
End Sub
