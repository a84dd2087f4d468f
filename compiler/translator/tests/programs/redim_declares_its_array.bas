' ReDim with no Dim before it declares the array it names in its procedure, of the element type its As
' gives (a Variant array without one), as in classic Visual Basic.
Import java#lang#System

Public Sub main(ByJava args() as String)
   ReDim a(5) As String
   a(5) = "five"
   ReDim Preserve a(6) As String
   a(6) = "six"
   System.out.println(TypeName(a) & " " & UBound(a) & " " & a(5) & " " & a(6) & " [" & a(0) & "]")
   ReDim n(1 To 2) As Long
   n(2) = 9223372036854775807&
   System.out.println(TypeName(n) & " " & LBound(n) & " " & n(2))
   ReDim v(1)
   v(1) = "x"
   System.out.println(TypeName(v) & " " & v(1))
End Sub
' expect: String() 6 five six []
' expect: Long() 1 9223372036854775807
' expect: Variant() x
