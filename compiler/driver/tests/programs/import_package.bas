' Import of a whole package makes its classes known by their simple names.
Import java#lang#System
Import java#util#*

Public Sub main(ByJava args() as String)
   Dim list As ArrayList
   list = New ArrayList()
   list.add("one")
   list.add("two")
   System.out.println(list.size())
   System.out.println(list.get(1))
End Sub
' expect: 2
' expect: two
