' An array assigned to an array variable is copied, as in classic Visual Basic: after b = nums neither
' sees what is stored into the other. A ByVal parameter that holds an array (in a Variant too) is the
' procedure's own copy. A value made for the store anyway (a function's result, Split) is kept as it is.
Import java#lang#System

Type Holder
   a() As Long
End Type

Private Function Touch(ByVal a As Variant) As Integer
   a(0) = 99
   Touch = a(0)
End Function

Private Function TouchArray(ByVal a() As Long) As Long
   a(0) = 98
   TouchArray = a(0)
End Function

' A Shell sort of a copy: its input stays as it was.
Private Function SortedCopy(keep() As Long) As Long()
   Dim i As Integer, j As Integer, gap As Integer, t As Long, sorted() As Long
   sorted = keep
   gap = (UBound(sorted) + 1) \ 2
   Do While gap > 0
      For i = gap To UBound(sorted)
         t = sorted(i)
         j = i
         Do While j >= gap
            If sorted(j - gap) <= t Then Exit Do
            sorted(j) = sorted(j - gap)
            j = j - gap
         Loop
         sorted(j) = t
      Next
      gap = gap \ 2
   Loop
   SortedCopy = sorted
End Function


Private Function Made() As Long()
   Dim r(2) As Long
   r(1) = 5
   Made = r
   r(1) = 6
End Function

Public Sub main(ByJava args() as String)
   Dim nums(3) As Long, b() As Long
   nums(2) = 5
   b = nums
   nums(2) = 42
   b(0) = 7
   System.out.println(b(2) & " " & nums(0) & " " & UBound(b))
   Dim v As Variant
   v = nums
   System.out.println(Touch(v) & " " & v(0) & " " & TouchArray(nums) & " " & nums(0))
   Dim w As Variant, c() As Long
   w = nums
   c = w
   c(0) = 1
   System.out.println(w(0) & " " & c(0))
   b = Made()
   System.out.println(b(1))
   Dim s() As String, t() As String
   s = Split("c a b")
   t = s
   t(0) = "z"
   System.out.println(s(0) & t(0))
   Dim h As Holder, k As Integer
   h.a = nums
   nums(1) = 3
   System.out.println(h.a(1))
   Dim grid(1, 2) As Integer, g() As Integer
   grid(1, 2) = 4
   g = grid
   grid(1, 2) = 5
   System.out.println(g(1, 2) & " " & UBound(g, 2))
   Dim unsorted(4) As Long, sorted() As Long
   For k = 0 To 4
      unsorted(k) = (k * 3) Mod 5
   Next
   sorted = SortedCopy(unsorted)
   System.out.println(unsorted(0) & unsorted(1) & unsorted(2) & unsorted(3) & unsorted(4) & " " & _
      sorted(0) & sorted(1) & sorted(2) & sorted(3) & sorted(4))
End Sub
' expect: 5 0 3
' expect: 99 0 98 0
' expect: 0 1
' expect: 5
' expect: cz
' expect: 0
' expect: 4 2
' expect: 03142 01234
