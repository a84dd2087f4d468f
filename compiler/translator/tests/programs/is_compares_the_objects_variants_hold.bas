' Is compares the objects its operands hold, whatever holds them: a Variant, an element of a Variant
' array, a For Each variable, a typed object, a value Java handed out.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim o As New Thing, other As New Thing
   Dim v As Variant, w As Variant, a(1) As Variant
   Set v = o
   Set w = o
   Set a(0) = o
   System.out.println((v Is o) & " " & (o Is v) & " " & (v Is w) & " " & (a(0) Is o) & " " & (o Is a(0)))
   System.out.println((v Is other) & " " & (a(0) Is other) & " " & (v Is Nothing) & " " & (a(0) Is other))
   Dim list As New ArrayList
   list.add o
   list.add other
   list.add o
   Dim n As Integer, x As Variant
   For Each x In list
      If x Is o Then n = n + 1
   Next
   System.out.println(n)
   Dim lv As Variant
   Set lv = list
   System.out.println((lv Is list) & " " & (list Is lv) & " " & (list.get(0) Is v))
   Set w = other
   System.out.println((v Is w) & " " & (w Is other))
End Sub

'' class Thing
Public n As Integer
' expect: True True True True True
' expect: False False False False
' expect: 2
' expect: True True True
' expect: False True
