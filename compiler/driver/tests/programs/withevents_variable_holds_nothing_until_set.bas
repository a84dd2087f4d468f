' A WithEvents variable starts as Nothing: building its holder makes no object of the source's class (no
' Class_Initialize runs), and a call through it before a Set is error 91. Objects set into it later, again
' after Nothing, and through the holder from outside, raise their events to the holder's handlers.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim h As New Holder
   System.out.println("holder made")
   h.Check
   h.CallTooEarly
   h.Hook
   h.c.Bump
   h.Release
   h.Check
   Set h.c = New Counter
   h.c.Bump
   h.c.Bump
   Dim p As New Pair
   p.Go
End Sub
' expect: holder made
' expect: c is Nothing: True
' expect: Run-time error '91': Object variable or With block variable not set
' expect: counter made
' expect: heard 1
' expect: heard 2
' expect: released
' expect: c is Nothing: True
' expect: counter made
' expect: heard 1
' expect: heard 2
' expect: counter made
' expect: first heard 1
' expect: counter made
' expect: second heard 1
' expect: first heard 2
' expect: both Nothing: True

'' class Counter
Public Event Tick(ByVal n As Integer)
Private count As Integer

Private Sub Class_Initialize()
   System.out.println("counter made")
End Sub

Public Sub Bump()
   count = count + 1
   RaiseEvent Tick(count)
End Sub

'' class Holder
Public WithEvents c As Counter

Public Sub Check()
   System.out.println("c is Nothing: " & (c Is Nothing))
End Sub

Public Sub CallTooEarly()
   On Error GoTo failed
   c.Bump
   System.out.println("bumped")
   Exit Sub
failed:
   System.out.println(Err.toString())
End Sub

Public Sub Hook()
   Set c = New Counter
   c.Bump
End Sub

Public Sub Release()
   Set c = Nothing
   If c Is Nothing Then System.out.println("released")
End Sub

Private Sub c_Tick(ByVal n As Integer)
   System.out.println("heard " & n)
End Sub

'' class Pair
Private WithEvents first As Counter
Private WithEvents second As Counter

Public Sub Go()
   Set first = New Counter
   first.Bump
   Set second = New Counter
   second.Bump
   first.Bump
   Set first = Nothing
   Set second = Nothing
   System.out.println("both Nothing: " & (first Is Nothing And second Is Nothing))
End Sub

Private Sub first_Tick(ByVal n As Integer)
   System.out.println("first heard " & n)
End Sub

Private Sub second_Tick(ByVal n As Integer)
   System.out.println("second heard " & n)
End Sub
