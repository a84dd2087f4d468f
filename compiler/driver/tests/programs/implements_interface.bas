' A class implements an interface of the project; calls go through the interface type. A procedure
' declared without an access word (as the editor writes the interface's procedures) is Public.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim g As Greeter
   g = New Friendly()
   System.out.println(g.Greet("Ada"))
   System.out.println(g.Shout("Bo"))
End Sub
' expect: Hello, Ada
' expect: BO!

'' interface Greeter
Public Function Greet(ByVal name As String) As String
End Function

Public Function Shout(ByVal name As String) As String
End Function

'' class Friendly
Implements Greeter

Public Function Greet(ByVal name As String) As String
   Greet = "Hello, " & name
End Function

Function Shout(ByVal name As String) As String
   Shout = UCase(name) & "!"
End Function
