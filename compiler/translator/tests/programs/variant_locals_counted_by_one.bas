' Untyped locals that are only given whole numbers and moved by one (the compiler works them out as
' whole numbers, without the runtime's helpers): what they hold and its type must stay what a Variant
' gives, at the Integer's ends, from Empty, as For counters, and where one of them is given a fraction.
Import java#lang#System

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function twice(ByVal n As Long) As Long
   twice = n * 2
End Function

' Stepped past the Integer's ends: a Long, which stays a Long when it comes back.
Private Sub steps()
   Dim x, y, c, d, e, z, w, q, flag
   x = 2147483646
   x = x + 1
   s = tn(x)
   x = x + 1
   s = s & "|" & tn(x)
   x = x - 1
   s = s & "|" & tn(x)
   y = -2147483647
   y = y - 1
   s = s & "|" & tn(y)
   y = y - 1
   System.out.println("steps: " & s & "|" & tn(y))
   c = x
   d = x - y
   z = e + 1
   w = e - 1
   q = 1 + e
   System.out.println("copies: " & tn(c) & "|" & tn(d) & "|" & tn(e) & "|" & tn(z) & "|" & tn(w) & "|" & tn(q))
   flag = True
   If flag Then q = q + 1 Else q = 5
   System.out.println("read: " & (x - y) & " " & (x - y = 4294967296#) & " " & (q - 1 < x) & " " & twice(x) & " " & tn(q))
End Sub

' For counters from a whole start by one toward a whole end, across the Integer's ends.
Private Sub counters()
   Dim k, big, small, e, s
   big = 2147483647
   s = "up:"
   For k = 2147483646 To big + 1
      s = s & " " & tn(k)
   Next k
   System.out.println(s & " | " & tn(k))
   small = -2147483647
   s = "down:"
   For k = -2147483647 To small - 2 Step -1
      s = s & " " & tn(k)
   Next
   System.out.println(s & " | " & tn(k))
   s = "to empty:"
   For k = 0 To e
      s = s & " " & tn(k)
   Next k
   System.out.println(s & " | " & tn(k))
   s = "moved inside:"
   For k = 1 To big - 2147483640 Step 1
      k = k + 1
      s = s & " " & tn(k)
   Next k
   System.out.println(s & " | " & tn(k))
End Sub

' Given a fraction anywhere, or stepped from one that may hold one: as any Variant local.
Private Sub notCounted()
   Dim f, g, h, k, s
   f = 1
   f = f + 1
   If f > 1 Then f = f + 0.5
   g = f + 1
   System.out.println("fraction: " & tn(f) & "|" & tn(g))
   h = 2.5
   s = "to a fraction:"
   For k = 1 To h
      s = s & " " & tn(k)
   Next k
   System.out.println(s & " | " & tn(k))
   s = "from a fraction:"
   For k = f To 4
      s = s & " " & tn(k)
   Next k
   System.out.println(s & " | " & tn(k))
End Sub

Public Sub main(ByJava args() as String)
   steps
   counters
   notCounted
End Sub
' expect: steps: Integer 2147483647|Long 2147483648|Long 2147483647|Integer -2147483648|Long -2147483649
' expect: copies: Long 2147483647|Long 4294967296|Empty |Integer 1|Integer -1|Integer 1
' expect: read: 4294967296 True True 4294967294 Integer 2
' expect: up: Integer 2147483646 Integer 2147483647 Long 2147483648 | Long 2147483649
' expect: down: Integer -2147483647 Integer -2147483648 Long -2147483649 | Long -2147483650
' expect: to empty: Integer 0 | Integer 1
' expect: moved inside: Integer 2 Integer 4 Integer 6 Integer 8 | Integer 9
' expect: fraction: Double 2.5|Double 3.5
' expect: to a fraction: Integer 1 Double 2 | Double 3
' expect: from a fraction: Double 2.5 Double 3.5 | Double 4.5
