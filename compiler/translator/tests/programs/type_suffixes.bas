' Names typed by their suffix: "$" String, "%" Integer, "&" Long, "#" Double, "!" Single, in lists, arrays,
' constants and at module level; the name with or without its suffix is the same variable, and "&" with an
' operand behind it stays the concatenation.
Import java#lang#System

Dim total&
Const LIMIT% = 3

Public Sub main(ByJava args() as String)
   Dim n&, k%, d#, s!, t$
   n& = 2147483647
   n = n + 1&
   k% = 7 \ 2
   d# = 1 / 4
   s! = 2.5
   t$ = "x"
   t = t & "y"
   System.out.println(n & " " & k & " " & d & " " & s & " " & t$)
   Dim a%(LIMIT)
   Dim i%
   For i% = 0 To LIMIT%
      a%(i) = i * i
      total& = total& + a(i%)
   Next
   System.out.println(total)
   If total& And 2 Then System.out.println("bit")
   System.out.println(t&"z" & t & "w")
   System.out.println(TypeName(k) & " " & TypeName(d#))
End Sub
' expect: 2147483648 3 0.25 2.5 xy
' expect: 14
' expect: bit
' expect: xyzxyw
' expect: Integer Double
