' Is compares two references as they are, whatever their classes: a WithEvents variable (whose class is
' the event connector of its own) and a plain variable that holds the same object are the same object,
' on either side of Is.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim w As New Watcher
   w.Check
End Sub

'' class Ticker
Public Event Tick()

Public Sub Fire()
   RaiseEvent Tick
End Sub

'' class Watcher
Private WithEvents t As Ticker

Public Sub Check()
   Dim plain As Ticker
   Dim other As New Ticker
   t = New Ticker
   plain = t
   System.out.println((t Is plain) & " " & (plain Is t) & " " & (t Is t))
   System.out.println((t Is other) & " " & (other Is t) & " " & (t Is Nothing))
   plain.Fire
End Sub

Private Sub t_Tick()
   System.out.println("tick")
End Sub
' expect: True True True
' expect: False False False
' expect: tick
