' Empty is a value, not a variable: it takes no store, also where a read came first.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   v = Empty
   Empty = 7
   System.out.println(v)
End Sub
' error: 'Empty' is a value of the language; it cannot be declared as a name.
