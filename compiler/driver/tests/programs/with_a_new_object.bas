' With New makes one object and holds it for the block: its members are set and read through the dots,
' its class is found in any letter case, and a With New with brackets makes its object as one without.
Import java#lang#System

Public Sub main(ByJava args() as String)
   With New Tally
      .Add 3
      .Add 4
      System.out.println(.Total & " " & Made)
   End With
   With New Tally()
      .Add 10
      System.out.println(.Total & " " & Made)
   End With
End Sub
' expect: 7 1
' expect: 10 2

'' class Tally
Public Total As Long

Private Sub Class_Initialize()
   Made = Made + 1
End Sub

Public Sub Add(ByVal n As Long)
   Total = Total + n
End Sub

'' module Counts
Public Made As Integer
