' A class with private fields, Class_Initialize, a read-only and a read-write property and a method.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As New Counter
   c.Increment = 3
   c.Advance
   c.Advance
   System.out.println(c.Value)
   System.out.println(c.Increment)
End Sub
' expect: 106
' expect: 3

'' class Counter
Private total As Long
Private stepSize As Integer

Private Sub Class_Initialize()
   total = 100
   stepSize = 1
End Sub

Public Property Get Value() As Long
   Value = total
End Property

Public Property Get Increment() As Integer
   Increment = stepSize
End Property

Public Property Let Increment(ByVal n As Integer)
   stepSize = n
End Property

Public Sub Advance()
   total = total + stepSize
End Sub
