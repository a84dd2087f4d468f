' Late-bound calls on a Variant and an Object, CallByName written in the source, and a ParamArray.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Set v = New Greeter
   System.out.println(v.Greet("Ann"))
   v.Shout
   Dim o As Object
   Set o = New Greeter
   System.out.println(o.Greet("Bob"))
   System.out.println(CallByName(o, "Greet", 1, "Cy"))
   System.out.println(Total(1, 2, 3))
End Sub
' expect: Hello Ann
' expect: HEY
' expect: Hello Bob
' expect: Hello Cy
' expect: 6

Public Function Total(ParamArray nums() As Variant) As Long
   Dim x As Variant
   For Each x In nums
      Total = Total + x
   Next
End Function

'' class Greeter
Public Function Greet(ByVal n As String) As String
   Greet = "Hello " & n
End Function

Public Sub Shout()
   System.out.println("HEY")
End Sub
