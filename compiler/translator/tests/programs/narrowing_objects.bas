' Objects handed out as Object (as collections do) narrow to their class by a checked cast.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim list As ArrayList
   Dim n As Node
   Dim o As Object
   list = New ArrayList
   n = New Node
   n.value = 41
   list.add(n)
   o = list.get(0)
   n = o
   System.out.println(n.value + 1)
   System.out.println(list.size())
End Sub
'' class Node
Public value As Integer
' expect: 42
' expect: 1
