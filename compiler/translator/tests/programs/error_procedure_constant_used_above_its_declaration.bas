' A constant of a procedure is made from constants declared above it: one declared below is refused with
' words that say so.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Const A = B + 1
   Const B = 2
   System.out.println(A)
End Sub
' error: The constant 'B' is used above its declaration
