Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As Counter
   Dim d As Counter
   c = New Counter
   c.add(5)
   c.add(7)
   System.out.println(c.total)
   System.out.println(c.getTotal())
   System.out.println(c.twice())
   If d Is Nothing Then System.out.println("d is nothing")
   d = c
   If d Is c Then System.out.println("same object")
   If Not (c Is Nothing) Then System.out.println("c is set")
   c.total = 100
   System.out.println(d.total)
End Sub
'' class Counter
Public total As Long
Private started As Boolean

Public Sub Class_Initialize()
   total = 1
   started = True
End Sub

Public Sub add(ByVal n As Integer)
   total = total + n
End Sub

Public Function getTotal() As Long
   getTotal = total
End Function

Friend Function helper() As Long
   helper = total * 2
End Function

Public Function twice() As Long
   twice = Me.helper()
End Function
' expect: 13
' expect: 13
' expect: 26
' expect: d is nothing
' expect: same object
' expect: c is set
' expect: 100
