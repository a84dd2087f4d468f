' A class implements an interface of the project; calls go through the interface type.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim g As Greeter
   g = New Friendly()
   System.out.println(g.Greet("Ada"))
End Sub
' expect: Hello, Ada

'' interface Greeter
Public Function Greet(ByVal name As String) As String
End Function

'' class Friendly
Implements Greeter

Public Function Greet(ByVal name As String) As String
   Greet = "Hello, " & name
End Function
