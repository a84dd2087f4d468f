' Member chains through objects, Static locals, string plus number, Double division by zero, Select on a Double.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim n As Node
   Dim i As Long
   Dim s As String
   n = New Node
   n.value = 1
   n.nextNode = New Node
   n.nextNode.value = 2
   System.out.println(n.nextNode.value + n.value)
   System.out.println(n.getNext().value)
   For i = 10 To 1 Step -4
      s = s & i & ","
   Next
   System.out.println(s)
   System.out.println("a" + 1)
   System.out.println(counter())
   System.out.println(counter())
   System.out.println(1.5 <= 1.5)
   System.out.println(1 / 0)
   Select Case 3.5
   Case Is < 2
      System.out.println("low")
   Case 3 To 4
      System.out.println("mid")
   End Select
End Sub

Function counter() As Integer
   Static calls As Integer
   calls = calls + 1
   counter = calls
End Function
'' class Node
Public value As Integer
Public nextNode As Node

Public Function getNext() As Node
   getNext = Me.nextNode
End Function
' expect: 3
' expect: 2
' expect: 10,6,2,
' expect: a1
' expect: 1
' expect: 2
' expect: true
' expect: Infinity
' expect: mid
