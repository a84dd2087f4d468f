' A store into what a method of an object gives (a list's get) keeps nothing: it is refused, where the
' parentheses were once read as a comparison given to the method, l.get((0) = 5), which stored nothing.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim l As New ArrayList
   l.add 1
   l.get(0) = 5
   System.out.println(l.get(0))
End Sub
' error: What 'get' gives cannot be assigned
