' The forms beside the declarations the build refuses build and run: an Optional default naming a
' constant whose name no parameter takes, a Property Let of its Get's type written before the Get, and an
' event procedure that takes what its event gives.
Import java#lang#System
Const S As Integer = 4

Public Sub main(ByJava args() as String)
   System.out.println(useS() & " " & useS(1))
   Dim c As New Sized
   c.Size = 7
   System.out.println(c.Size)
   Dim w As New Listener
   w.Go
End Sub

Function useS(Optional ByVal T As Integer = S) As Integer
   useS = T * 10
End Function
' expect: 40 10
' expect: 7
' expect: A 5

'' class Sized
Private kept As Integer

Public Property Let Size(ByVal v As Integer)
   kept = v
End Property

Public Property Get Size() As Integer
   Size = kept
End Property

'' class Src
Public Event A(ByVal n)

Public Sub Fire()
   RaiseEvent A(5)
End Sub

'' class Listener
Private WithEvents s As Src

Public Sub Go()
   Set s = New Src
   s.Fire
End Sub

Private Sub s_A(ByVal n)
   System.out.println("A " & n)
End Sub
