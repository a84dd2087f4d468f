' System.arraycopy copies between the program's arrays as it copies between Java's: positions count from
' the first element, a copy within one array is made as through a copy of it, arrays of two kinds of
' element are a Type mismatch and a place outside an array is Subscript out of range. It was error 13
' whatever the arrays.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim src(3) As Integer, dst(3) As Integer, d(3) As Double, s(2) As String, t(1 To 3) As String
   Dim l(2) As Long, l2(2) As Long, v(2) As Variant
   src(1) = 5: src(2) = 6
   System.arraycopy(src, 1, dst, 0, 2)
   System.out.println(dst(0) & " " & dst(1) & " " & dst(2))
   System.arraycopy(src, 0, src, 1, 3)
   System.out.println(src(0) & src(1) & src(2) & src(3))
   s(0) = "a": s(1) = "b": s(2) = "c"
   System.arraycopy(s, 0, t, 1, 2)
   System.out.println(t(1) & "|" & t(2) & "|" & t(3))
   l(0) = 9223372036854775807&: v(1) = "x"
   System.arraycopy(l, 0, l2, 1, 2)
   System.arraycopy(v, 1, v, 0, 1)
   System.out.println(l2(1) & " " & v(0))
   On Error Resume Next
   System.arraycopy(src, 0, d, 0, 2)
   System.out.println(Err.toString())
   System.arraycopy(src, 2, dst, 0, 5)
   System.out.println(Left$(Err.toString(), 62))
End Sub
' expect: 5 6 0
' expect: 0056
' expect: |a|b
' expect: 9223372036854775807 x
' expect: Run-time error '13': Type mismatch in System.arraycopy
' expect: Run-time error '9': Subscript out of range in System.arraycopy
