Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim w As New Watcher
   w.Run
   System.out.println(w.seen)
End Sub
' expect: tick 1
' expect: tick 2
' expect: done 7
' expect: 3

'' class Ticker
Public Event Tick(ByVal n As Integer)
Public Event Done(ByVal text As String, ByVal total As Long)

Public Sub Start(ByVal count As Integer)
   Dim i As Integer
   For i = 1 To count
      RaiseEvent Tick(i)
   Next
   RaiseEvent Done("done", 7)
End Sub

'' class Watcher
Private WithEvents t As Ticker
Public seen As Integer

Public Sub Run()
   Set t = New Ticker
   t.Start(2)
End Sub

Private Sub t_Tick(ByVal n As Integer)
   System.out.println("tick " & n)
   seen = seen + 1
End Sub

Private Sub t_Done(ByVal text As String, ByVal total As Long)
   System.out.println(text & " " & total)
   seen = seen + 1
End Sub
