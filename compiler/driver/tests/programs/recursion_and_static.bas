' A recursive Function with a Long result, a Static local that keeps its value between calls, and a
' Function without As that returns a Variant.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(factorial(15))
   counter
   counter
   System.out.println(counter())
   System.out.println(twice(21))
End Sub
' expect: 1307674368000
' expect: 3
' expect: 42

Private Function factorial(ByVal n As Long) As Long
   If n <= 1 Then
      factorial = 1
   Else
      factorial = n * factorial(n - 1)
   End If
End Function

Private Function counter() As Integer
   Static calls As Integer
   calls = calls + 1
   counter = calls
End Function

Private Function twice(ByVal n As Integer)
   twice = n * 2
End Function
