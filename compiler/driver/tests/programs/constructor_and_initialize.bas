' A Sub named like its class is the constructor: field initialisers run first, then its own statements,
' then Class_Initialize.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As Point
   p = New Point(3, 4)
   System.out.println(p.Describe())
   Dim q As New Point(1, 2)
   System.out.println(q.Describe())
End Sub
' expect: init 13
' expect: 3,4 tag=13
' expect: init 11
' expect: 1,2 tag=11

'' class Point
Private x As Integer
Private y As Integer
Private tag As Long = 10

Private Sub Class_Initialize()
   System.out.println("init " & tag)
End Sub

Public Sub Point(ByVal px As Integer, ByVal py As Integer)
   x = px
   y = py
   tag = tag + px
End Sub

Public Function Describe() As String
   Describe = x & "," & y & " tag=" & tag
End Function
