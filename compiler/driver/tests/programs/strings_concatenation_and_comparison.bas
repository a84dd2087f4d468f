Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim s As String
   Dim t As String
   s = "Hello"
   t = s & ", " & "World" & 42
   System.out.println(t)
   If "abc" = "ABC" Then System.out.println("equal") Else System.out.println("differ")
   If "abc" < "abd" Then System.out.println("less")
   If "b" > "a" Then System.out.println("greater")
   If s <> "hello" Then System.out.println("case counts")
   If s Like "H*o" Then System.out.println("like")
   If "hello" Like "H*o" Then System.out.println("like ignores case") Else System.out.println("like counts case")
   Dim n As Integer
   n = 7
   s = "n=" & n & " d=" & 2.5
   System.out.println(s)
   s = "a" + "b"
   System.out.println(s)
   System.out.println(Len(t))
   System.out.println(UCase(Left(t, 5)) & Mid(t, 6, 2) & Right(t, 2))
End Sub
' expect: Hello, World42
' expect: differ
' expect: less
' expect: greater
' expect: case counts
' expect: like
' expect: like counts case
' expect: n=7 d=2.5
' expect: ab
' expect: 14
' expect: HELLO, 42
