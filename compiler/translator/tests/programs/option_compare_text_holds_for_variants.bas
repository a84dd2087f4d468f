' Option Compare Text holds for Variants as for Strings: = <> < > and Select Case compare texts held by
' Variants, untyped locals, parameters, elements of Split's result and values from Java without regard to
' letter case. Numbers still compare as numbers.
Option Compare Text
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim v As Variant, w As Variant
   v = "abc"
   w = "ABD"
   Dim u
   u = "Mixed"
   Dim s As String
   s = "ABC"
   Dim p
   p = Split("one TWO", " ")
   Dim l As New ArrayList
   l.add "Alpha"
   l.add "ALPHA"
   System.out.println((v = "ABC") & " " & (v <> "ABC") & " " & (v < w) & " " & (w > v) & " " & (v = s) & " " & (s = v))
   System.out.println((u = "MIXED") & " " & (p(0) = "ONE") & " " & (p(1) = "two") & " " & Same(v, "Abc") & " " & (l.get(0) = "alpha") & " " & (l.get(0) = l.get(1)))
   System.out.println(Kind(v) & " " & Kind(u) & " " & Kind(p(1)) & " " & Kind(w) & " " & Kind(l.get(0)))
   Dim n As Variant
   n = "10"
   System.out.println((n < 9) & " " & (n = 10) & " " & (v = "abcd") & " " & ("_" < v))
End Sub

Function Same(a As Variant, b As Variant) As Boolean
   Same = a = b
End Function

Function Kind(x As Variant) As String
   Select Case x
   Case "ABC": Kind = "abc"
   Case "mixed", "x": Kind = "mixed"
   Case "A" To "M": Kind = "a-m"
   Case Is >= "T": Kind = "t-z"
   Case Else: Kind = "else"
   End Select
End Function
' expect: True False True True True True
' expect: True True True True True True
' expect: abc mixed t-z a-m a-m
' expect: False True False True
