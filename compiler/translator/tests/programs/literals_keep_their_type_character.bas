' A number written out with a type character has that character's type whatever its value: "#" a Double,
' "!" a Single, "%" an Integer and "&" a Long; without one a point or an exponent makes it a Double, and a
' whole number is an Integer within the Integer's range. The smallest Integer is written with its minus.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(TypeName(2#) & " " & TypeName(2.0) & " " & TypeName(2.5#) & " " & TypeName(2!) & " " & TypeName(1E3))
   System.out.println(TypeName(5%) & " " & TypeName(5&) & " " & TypeName(-2147483648%) & " " & (-2147483648%) & " " & TypeName(2147483647%))
   System.out.println(TypeName(5) & " " & TypeName(3000000000) & " " & TypeName(&HFF%) & " " & TypeName(2.0&) & " " & 2.0&)
   Dim v As Variant
   v = 2#
   System.out.println(TypeName(v) & " " & v & " " & (7 / 2#) & " " & (2! * 3) & " " & (1 + -2147483648%))
End Sub
' expect: Double Double Double Single Double
' expect: Integer Long Integer -2147483648 Integer
' expect: Integer Double Integer Long 2
' expect: Double 2 3.5 6 -2147483647
