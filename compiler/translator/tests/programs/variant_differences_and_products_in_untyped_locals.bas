' Untyped locals given the difference or the product of two Variants (elements of an untyped array): the
' compiler keeps such a local as a number, and what it holds must be what the Variant the runtime makes
' would hold, of every kind, also as the operand of further arithmetic and comparisons. The same lines run
' in a procedure with On Error, whose locals stay Variants, and must print the same.
Import java#lang#System

Private Function kept() As String
   Dim a(12), d, e, f, g, h, k, m, q, x
   a(0) = 7: a(1) = 3: a(2) = 2147483647: a(3) = 2.5: a(4) = CCur(1.5): a(5) = "12": a(6) = True
   a(7) = 40000: a(8) = CLng(5): a(10) = CCur(922337203685477): a(11) = CLng("9223372036854775807")
   d = a(0) - a(1)
   e = a(2) * a(0)
   f = a(3) - a(1)
   g = a(4) * a(1)
   h = a(5) - a(6)
   k = a(7) * a(7)
   m = a(8) - 1
   q = a(9) - a(0)
   x = a(11) * a(1)
   kept = TypeName(d) & " " & d & "|" & TypeName(e) & " " & e & "|" & TypeName(f) & " " & f & "|" & _
          TypeName(g) & " " & g & "|" & TypeName(h) & " " & h & "|" & TypeName(k) & " " & k & "|" & _
          TypeName(m) & " " & m & "|" & TypeName(q) & " " & q & "|" & TypeName(x) & " " & x
   g = g + 1
   d = d * 2
   e = g - 1
   kept = kept & "|" & TypeName(g) & " " & g & " " & TypeName(d) & " " & d & " " & TypeName(e) & " " & e & " " & _
          (g > d) & " " & (g = 5.5) & " " & CLng(g) & " " & a(CInt(g))
End Function

Private Function boxed() As String
   On Error GoTo 0
   Dim a(12), d, e, f, g, h, k, m, q, x
   a(0) = 7: a(1) = 3: a(2) = 2147483647: a(3) = 2.5: a(4) = CCur(1.5): a(5) = "12": a(6) = True
   a(7) = 40000: a(8) = CLng(5): a(10) = CCur(922337203685477): a(11) = CLng("9223372036854775807")
   d = a(0) - a(1)
   e = a(2) * a(0)
   f = a(3) - a(1)
   g = a(4) * a(1)
   h = a(5) - a(6)
   k = a(7) * a(7)
   m = a(8) - 1
   q = a(9) - a(0)
   x = a(11) * a(1)
   boxed = TypeName(d) & " " & d & "|" & TypeName(e) & " " & e & "|" & TypeName(f) & " " & f & "|" & _
          TypeName(g) & " " & g & "|" & TypeName(h) & " " & h & "|" & TypeName(k) & " " & k & "|" & _
          TypeName(m) & " " & m & "|" & TypeName(q) & " " & q & "|" & TypeName(x) & " " & x
   g = g + 1
   d = d * 2
   e = g - 1
   boxed = boxed & "|" & TypeName(g) & " " & g & " " & TypeName(d) & " " & d & " " & TypeName(e) & " " & e & " " & _
          (g > d) & " " & (g = 5.5) & " " & CLng(g) & " " & a(CInt(g))
End Function

' Errors of the arithmetic are those of a Variant: Overflow beyond the Currency's range, a type mismatch for
' a text that is no number (each reported as the procedure has no handler, which then gives Empty).
Private Function overflows()
   Dim a(1), c
   a(0) = CCur(922337203685477)
   a(1) = 7
   c = a(0) * a(1)
   overflows = c
End Function

Private Function mismatches()
   Dim a(1), c
   a(0) = "abc"
   a(1) = 7
   c = a(0) - a(1)
   mismatches = c
End Function

Public Sub main(ByJava args() as String)
   System.out.println(kept())
   System.out.println(boxed())
   System.out.println("[" & overflows() & "]")
   System.out.println("[" & mismatches() & "]")
End Sub
' expect: Integer 4|Long 15032385529|Double -0.5|Currency 4.5|Integer 13|Integer 1600000000|Long 4|Integer -7|Double 2.76701161105643E+19|Currency 5.5 Integer 8 Currency 4.5 False True 6 True
' expect: Integer 4|Long 15032385529|Double -0.5|Currency 4.5|Integer 13|Integer 1600000000|Long 4|Integer -7|Double 2.76701161105643E+19|Currency 5.5 Integer 8 Currency 4.5 False True 6 True
' expect: []
' expect: []
' stderr: Run-time error '6': Overflow: 922337203685477
' stderr: Run-time error '13': Type mismatch: "abc"
' exit: 1
