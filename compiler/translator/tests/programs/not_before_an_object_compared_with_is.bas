' "Not x Is Nothing" means Not (x Is Nothing): Not of an object has no meaning, and a Variant compared by
' Is holds one. Before a value Not still binds tightest.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim x As CB
   Dim y As New CB
   Dim n As Integer
   Dim b As Boolean
   n = 5
   If Not x Is Nothing Then System.out.println("x set") Else System.out.println("x is Nothing")
   If Not y Is Nothing Then System.out.println("y set") Else System.out.println("y is Nothing")
   If Not x Is y Then System.out.println("x is not y")
   Dim v As Variant
   Dim o As Object
   Set v = y
   If Not v Is Nothing Then System.out.println("v set")
   If Not o Is Nothing Then System.out.println("o set") Else System.out.println("o is Nothing")
   b = True
   If b And Not y Is Nothing Then System.out.println("b and y set")
   System.out.println(CStr(Not n = 5) & " " & CStr(Not b = False))
End Sub
'' class CB
Public X As Integer
' expect: x is Nothing
' expect: y set
' expect: x is not y
' expect: v set
' expect: o is Nothing
' expect: b and y set
' expect: False True
