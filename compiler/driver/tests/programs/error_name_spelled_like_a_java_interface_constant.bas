' Under Option Explicit a name spelled like a constant of a Java interface the framework's classes
' carry is not declared, as any other name the program does not declare.
Option Explicit
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(ALLBITS)
End Sub
' error: The variable 'ALLBITS' is not declared.
