' With takes a member of an object as its target, read once as the block starts: its members are those of
' the object the member held then, also when the member is given another object inside the block.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a As New CA
   With a.Child
      .X = 5
      Set a.Child = New CB
      .X = .X + 1
      With a.Child
         .X = 9
      End With
      System.out.println(.X)
   End With
   System.out.println(a.Child.X)
   Dim i As Integer
   For i = 1 To 2
      With a.Kids(i)
         .X = i * 10
      End With
   Next
   System.out.println(a.Kids(1).X + a.Kids(2).X)
End Sub
'' class CA
Public Child As New CB
Public Kids(2) As CB

Private Sub Class_Initialize()
   Set Kids(1) = New CB
   Set Kids(2) = New CB
End Sub
'' class CB
Public X As Integer
' expect: 6
' expect: 9
' expect: 30
