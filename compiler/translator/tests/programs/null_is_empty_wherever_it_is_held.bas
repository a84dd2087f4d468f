' Null is Empty wherever it is held, as the language has no Null of its own: a Variant, an untyped
' local, a parameter, an element, a field, a ParamArray, IIf's and a function's result all hold Empty
' (TypeName "Empty", VarType 0, joined as ""), and Format writes it with the pattern's zero section.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   v = Null
   Dim u
   u = Null
   Dim a(1) As Variant
   a(1) = Null
   Dim h As New Holder
   h.held = Null
   System.out.println(Facts(v) & " | " & Facts(u) & " | " & Facts(a(1)) & " | " & Facts(h.held))
   System.out.println(Facts(Null) & " | " & Facts(IIf(True, Null, 1)) & " | " & Facts(GivesNull()) & " | " & Counted(Null, Null))
   System.out.println(IsEmpty(Null) & " " & IsEmpty(IIf(False, 1, Null)) & " " & (v = Empty) & " " & ("" & Null & "") & ".")
   System.out.println(Format(Null, "0.00") & " " & Format(Null, "0;-0;zero;none") & " " & Format(v, "0.00") & " " & Format(Null))
   System.out.println(FormatNumber(Null) & " " & FormatCurrency(Null) & " " & FormatPercent(a(1)) & " " & Str(Null) & " " & Val(Null))
End Sub

Function Facts(x As Variant) As String
   Facts = TypeName(x) & " " & VarType(x) & " [" & x & "]"
End Function

Function GivesNull() As Variant
   GivesNull = Null
End Function

Function Counted(ParamArray items() As Variant) As String
   Counted = UBound(items) + 1 & " " & TypeName(items(0)) & " " & TypeName(items(1))
End Function

'' class Holder
Public held As Variant
' expect: Empty 0 [] | Empty 0 [] | Empty 0 [] | Empty 0 []
' expect: Empty 0 [] | Empty 0 [] | Empty 0 [] | 2 Empty Empty
' expect: True True True .
' expect: 0.00 zero 0.00 
' expect: 0.00 $0.00 0.00%  0 0
