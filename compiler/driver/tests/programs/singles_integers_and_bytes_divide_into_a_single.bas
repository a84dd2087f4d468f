' / of Singles, Integers or Bytes gives a Single, of a Long or a Double a Double; Timer is a Single.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim i As Integer
   Dim b As Byte
   Dim s As Single
   Dim l As Long
   Dim v As Variant
   i = 1
   b = 2
   s = 1
   l = 1
   System.out.println(CSng(1) / 3 & " " & i / 3 & " " & b / 3 & " " & s / b & " " & 1 / 3)
   System.out.println(l / 3 & " " & CDbl(1) / 3 & " " & s / CDbl(3))
   v = i / 3
   System.out.println(TypeName(v) & " " & TypeName(l / 3) & " " & TypeName(Timer) & " " & TypeName(b / b))
End Sub
' expect: 0.3333333 0.3333333 0.6666667 0.5 0.3333333
' expect: 0.333333333333333 0.333333333333333 0.333333333333333
' expect: Single Double Single Single
