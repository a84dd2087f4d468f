' A counted loop whose end is the largest value of its counter's type (the smallest, counting down) ends
' after that value, where the counter's next value would wrap around to the other end of the type.
Import java#lang#System

Dim fieldCounter As Integer

Public Sub main(ByJava args() as String)
   Dim i As Integer
   Dim n As Long
   Dim s As String
   Dim v As Variant
   For i = 2147483645 To 2147483647
      s = s & " " & i
   Next
   System.out.println(Trim(s))
   s = ""
   For i = -2147483646 To -2147483647 - 1 Step -1
      s = s & " " & i
   Next
   System.out.println(Trim(s))
   s = ""
   For i = 2147483640 To 2147483647 Step 3
      s = s & " " & i
   Next
   System.out.println(Trim(s))
   s = ""
   For n = 9223372036854775805& To 9223372036854775807&
      s = s & " " & n
   Next
   System.out.println(Trim(s))
   s = ""
   For n = -9223372036854775806& To -9223372036854775807& - 1 Step -1
      s = s & " " & n
   Next
   System.out.println(Trim(s))
   s = ""
   For n = 9223372036854775800& To 9223372036854775807& Step 4
      s = s & " " & n
   Next
   System.out.println(Trim(s))
   s = ""
   For fieldCounter = 2147483646 To 2147483647
      s = s & " " & fieldCounter
   Next
   System.out.println(Trim(s))
   s = ""
   For i = 1 To 3
      s = s & " " & i
   Next
   For n = 10 To 1 Step -4
      s = s & " " & n
   Next
   System.out.println(Trim(s) & " | " & i & " " & n)
   ' A Variant counter counts as exactly as a counter of its bounds' type, and in Double beside a fraction.
   s = ""
   For v = 9223372036854775805& To 9223372036854775807&
      s = s & " " & v
   Next
   System.out.println(Trim(s))
   s = ""
   For v = -9223372036854775806& To -9223372036854775807& - 1 Step -1
      s = s & " " & v
   Next
   System.out.println(Trim(s))
   s = ""
   For v = 2147483646 To 2147483647
      s = s & " " & v & " " & TypeName(v)
   Next
   System.out.println(Trim(s))
   s = ""
   For v = 1 To 2 Step 0.5
      s = s & " " & v
   Next
   System.out.println(Trim(s))
End Sub
' expect: 2147483645 2147483646 2147483647
' expect: -2147483646 -2147483647 -2147483648
' expect: 2147483640 2147483643 2147483646
' expect: 9223372036854775805 9223372036854775806 9223372036854775807
' expect: -9223372036854775806 -9223372036854775807 -9223372036854775808
' expect: 9223372036854775800 9223372036854775804
' expect: 2147483646 2147483647
' expect: 1 2 3 10 6 2 | 4 -2
' expect: 9223372036854775805 9223372036854775806 9223372036854775807
' expect: -9223372036854775806 -9223372036854775807 -9223372036854775808
' expect: 2147483646 Integer 2147483647 Integer
' expect: 1 1.5 2
