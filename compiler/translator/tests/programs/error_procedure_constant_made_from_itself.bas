' A constant of a procedure whose value is made from the constant itself has no value: refused as such.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Const A = A + 1
   System.out.println(A)
End Sub
' error: The value of the constant 'A' is made from the constant itself.
