' A class an Import line names lends its static fields to names alone; its final fields are read only.
Import java#lang#System
Import java#lang#Math

Public Sub main(ByJava args() as String)
   System.out.println("" & PI)
   System.out.println(Round(E, 3))
End Sub
' expect: 3.14159265358979
' expect: 2.718
