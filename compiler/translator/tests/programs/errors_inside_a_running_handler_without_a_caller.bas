' An error raised while the handler of a procedure that no procedure of the program called runs (the
' program's entry, an event procedure) ends through that procedure's own default handler, as an error no
' handler caught does: the message without a Java trace, and the program ends with a failure status.
' The event procedure returns and the code that raised the event goes on.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim w As New Watcher
   Dim n As Integer
   On Error GoTo failed
   w.Run
   System.out.println("after the event: " & w.seen)
   n = 1 \ n
   Exit Sub
failed:
   System.out.println("main's handler")
   n = 2 \ n
   System.out.println("not reached")
End Sub
' expect: handler of the event
' expect: the raiser goes on
' expect: after the event: 1
' expect: main's handler
' stderr: Run-time error '11': Division by zero
' stderr lacks: Exception in thread
' stderr lacks: at VBA.
' exit: 1

'' class Ticker
Public Event Tick(ByVal n As Integer)

Public Sub Start()
   On Error GoTo failed
   RaiseEvent Tick(0)
   System.out.println("the raiser goes on")
   Exit Sub
failed:
   System.out.println("the raiser's handler, not reached")
End Sub

'' class Watcher
Private WithEvents t As Ticker
Public seen As Integer

Public Sub Run()
   Set t = New Ticker
   t.Start
End Sub

Private Sub t_Tick(ByVal n As Integer)
   On Error GoTo failed
   seen = 10 \ n
   Exit Sub
failed:
   System.out.println("handler of the event")
   seen = 1
   seen = 5 \ n
   System.out.println("not reached")
End Sub
