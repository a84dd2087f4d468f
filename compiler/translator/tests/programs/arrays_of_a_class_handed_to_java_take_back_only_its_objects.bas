' An array of a class of the program given to a Java method takes back only objects of its class: a text
' put there is error 13 at the call, and the array keeps what it held.
Import java#lang#System
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim o(2) As Thing
   Set o(0) = New Thing
   o(0).name = "first"
   On Error GoTo failed
   Arrays.fill(o, "x")
   System.out.println("filled")
   Exit Sub
failed:
   System.out.println(Err.getMessage())
   System.out.println(o(0).name)
   System.out.println(o(1) Is Nothing)
   Arrays.fill(o, o(0))
   System.out.println(o(2).name)
End Sub
' expect: Type mismatch: "x"
' expect: first
' expect: true
' expect: first

'' class Thing
Public name As String
