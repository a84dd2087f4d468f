' A number written with the Long suffix is a Long with every digit of its own, also beyond the 53 bits
' of a Double; written without it, a whole number beyond 2147483647 is a Double. Behind a minus the
' smallest Long is written as itself.
Import java#lang#System

Const Smallest = -9223372036854775808&

Public Sub main(ByJava args() as String)
   Dim x As Long
   System.out.println(TypeName(9223372036854775807&) & " " & TypeName(12&) & " " & TypeName(9007199254740993))
   x = 9007199254740993&
   System.out.println(x)
   System.out.println(9223372036854775807&)
   System.out.println(Format(9223372036854775807&, "0"))
   System.out.println(9223372036854775807& - 1&)
   System.out.println(-9223372036854775807& - 1)
   System.out.println(9007199254740993& + 2 = 9007199254740995&)
   System.out.println(x \ 3&)
   x = -9223372036854775808&
   System.out.println(x & " " & TypeName(-9223372036854775808&) & " " & (x = Smallest))
   System.out.println(-9223372036854775808& + 1 & " " & -(9223372036854775807&) - 1)
End Sub
' expect: Long Long Double
' expect: 9007199254740993
' expect: 9223372036854775807
' expect: 9223372036854775807
' expect: 9223372036854775806
' expect: -9223372036854775808
' expect: true
' expect: 3002399751580331
' expect: -9223372036854775808 Long True
' expect: -9223372036854775807 -9223372036854775808
