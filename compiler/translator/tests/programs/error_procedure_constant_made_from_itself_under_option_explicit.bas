' Under Option Explicit too, a constant of a procedure made from itself is refused as such, not as a
' name that is not declared.
Option Explicit
Import java#lang#System

Public Sub main(ByJava args() as String)
   Const A = A + 1
   System.out.println(A)
End Sub
' error: The value of the constant 'A' is made from the constant itself.
