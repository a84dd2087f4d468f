' Undeclared loop counters and accumulators become Variants.
Import java#lang#System
Public Sub main(ByJava args() as String)
   For k = 1 To 3
      t = t + k
   Next
   System.out.println(t)
   System.out.println(k)
End Sub
' expect: 6
' expect: 4
