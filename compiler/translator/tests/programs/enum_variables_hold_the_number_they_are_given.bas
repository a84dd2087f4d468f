' An Enum variable holds the whole number it is given from any road (a Long, a Variant, an untyped
' local, Val, CLng, a Long function's result, a Double rounded, a value from Java, an argument), and so
' do an element of an Enum array and a class's Enum field: it equals its member, Select Case takes the
' member's branch, it computes as its number, and CInt and CLng read it; TypeName names its Enum.
Import java#lang#System
Import java#util#ArrayList

Public Enum Kind
   kOne = 1
   kTwo = 2
   kThree = 3
End Enum

Public Sub main(ByJava args() as String)
   Dim x As Kind
   Dim n As Long, v As Variant, u
   Dim l As New ArrayList
   n = 2
   v = 3
   u = 1
   l.add 3
   x = n: Show "Long", x
   x = 2&: Show "Long literal", x
   x = v: Show "Variant", x
   x = u: Show "untyped", x
   x = Val("1"): Show "Val", x
   x = CLng("2"): Show "CLng", x
   x = Three(): Show "function", x
   x = 2.5: Show "Double", x
   x = l.get(0): Show "Java", x
   x = kTwo
   x = x + 1: Show "sum", x
   Given n
   Dim a(2) As Kind
   a(1) = 1
   a(2) = n
   Show "element", a(1)
   Show "element", a(2)
   Dim h As New Holder
   h.k = n
   Show "field", h.k
   h.k = v
   Show "field", h.k
End Sub

Sub Given(k As Kind)
   Show "argument", k
End Sub

Function Three() As Long
   Three = 3
End Function

Sub Show(road As String, x As Kind)
   Dim branch As String
   Select Case x
   Case kOne: branch = "one"
   Case kTwo: branch = "two"
   Case kThree: branch = "three"
   Case Else: branch = "none"
   End Select
   System.out.println(road & ": " & x & " " & branch & " " & (x = kTwo) & " " & (x * 10) & " " & CInt(x) & " " & CLng(x) & " " & (x + kOne) & " " & TypeName(x))
End Sub

'' class Holder
Public k As Kind
' expect: Long: 2 two True 20 2 2 3 Kind
' expect: Long literal: 2 two True 20 2 2 3 Kind
' expect: Variant: 3 three False 30 3 3 4 Kind
' expect: untyped: 1 one False 10 1 1 2 Kind
' expect: Val: 1 one False 10 1 1 2 Kind
' expect: CLng: 2 two True 20 2 2 3 Kind
' expect: function: 3 three False 30 3 3 4 Kind
' expect: Double: 2 two True 20 2 2 3 Kind
' expect: Java: 3 three False 30 3 3 4 Kind
' expect: sum: 3 three False 30 3 3 4 Kind
' expect: argument: 2 two True 20 2 2 3 Kind
' expect: element: 1 one False 10 1 1 2 Kind
' expect: element: 2 two True 20 2 2 3 Kind
' expect: field: 2 two True 20 2 2 3 Kind
' expect: field: 3 three False 30 3 3 4 Kind
