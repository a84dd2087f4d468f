' Untyped locals beside typed Integer, Long and Double locals and parameters: the compiler keeps such a
' local as a number and takes the typed value as it is, and what the local holds must be what the Variant
' arithmetic gives, of every kind, also in comparisons, indexes and loop bounds. The same lines run in a
' procedure with On Error, whose locals stay Variants, and must print the same.
Import java#lang#System

Private Function kept(ByVal p As Long, ByVal q As Integer) As String
   Dim a(7), v, w, x, y, z, t, u, b, c, s, r, n
   Dim i As Integer, l As Long, dd As Double, big As Long, k As Long
   a(0) = 10: a(1) = 11: a(2) = 12: a(3) = 13: a(6) = 16
   i = 2147483647: l = 2147483647: dd = 0.5: big = 4611686018427387904
   v = 2
   w = v + i
   x = l * v
   y = v - dd
   z = big * v
   t = p - v
   u = q * v
   b = v - l
   c = v * q
   kept = TypeName(w) & " " & w & "|" & TypeName(x) & " " & x & "|" & TypeName(y) & " " & y & "|" & _
          TypeName(z) & " " & z & "|" & TypeName(t) & " " & t & "|" & TypeName(u) & " " & u & "|" & _
          TypeName(b) & " " & b & "|" & TypeName(c) & " " & c
   kept = kept & "|" & (v + l > 2147483648#) & " " & (w = v + i) & " " & (v - q = -1) & " " & a(v - q + 2) & " " & a(q * v)
   s = 0
   n = 3
   For k = 1 To n
      s = s + k
   Next k
   For r = 0 To p - 1
      s = s + r
   Next r
   kept = kept & "|" & TypeName(s) & " " & s & " " & TypeName(r) & " " & r
End Function

Private Function boxed(ByVal p As Long, ByVal q As Integer) As String
   On Error GoTo 0
   Dim a(7), v, w, x, y, z, t, u, b, c, s, r, n
   Dim i As Integer, l As Long, dd As Double, big As Long, k As Long
   a(0) = 10: a(1) = 11: a(2) = 12: a(3) = 13: a(6) = 16
   i = 2147483647: l = 2147483647: dd = 0.5: big = 4611686018427387904
   v = 2
   w = v + i
   x = l * v
   y = v - dd
   z = big * v
   t = p - v
   u = q * v
   b = v - l
   c = v * q
   boxed = TypeName(w) & " " & w & "|" & TypeName(x) & " " & x & "|" & TypeName(y) & " " & y & "|" & _
          TypeName(z) & " " & z & "|" & TypeName(t) & " " & t & "|" & TypeName(u) & " " & u & "|" & _
          TypeName(b) & " " & b & "|" & TypeName(c) & " " & c
   boxed = boxed & "|" & (v + l > 2147483648#) & " " & (w = v + i) & " " & (v - q = -1) & " " & a(v - q + 2) & " " & a(q * v)
   s = 0
   n = 3
   For k = 1 To n
      s = s + k
   Next k
   For r = 0 To p - 1
      s = s + r
   Next r
   boxed = boxed & "|" & TypeName(s) & " " & s & " " & TypeName(r) & " " & r
End Function

Public Sub main(ByJava args() as String)
   System.out.println(kept(4, 3))
   System.out.println(boxed(4, 3))
End Sub
' expect: Long 2147483649|Long 4294967294|Double 1.5|Double 9.22337203685478E+18|Long 2|Integer 6|Long -2147483645|Integer 6|True True True 11 16|Long 12 Long 4
' expect: Long 2147483649|Long 4294967294|Double 1.5|Double 9.22337203685478E+18|Long 2|Integer 6|Long -2147483645|Integer 6|True True True 11 16|Long 12 Long 4
