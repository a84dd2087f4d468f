' A Variant counter whose bounds are Variants counts in Double, as they may hold fractions, yet stepped
' from a whole number by a whole step toward a whole end it stays whole: an Integer, a Long beyond the
' Integer's range or when it began as one. A fraction among the bounds makes it a Double at its first Next.
' The same for a counter kept as a number, one that stays a Variant (On Error, a module's variable) and an
' undeclared one; each line shows the values the body saw and, behind "|", the counter after the loop.
Import java#lang#System

Dim fieldCounter

Public Sub main(ByJava args() as String)
   Kept
   Boxed
   UnderOnError
   Undeclared
End Sub

Sub Kept()
   Dim r, row, st, down, big, low, half, s
   row = 3
   st = 2
   down = -2
   big = 2147483648#
   big = CLng(big)
   half = 2.5
   s = "to a bound:"
   For r = 1 To row
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "to an expression:"
   For r = 0 To row - 1
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "step of a variant:"
   For r = 1 To 6 Step st
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "counting down:"
   For r = row To 1 Step -1
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "down by a variant:"
   For r = 4 To -1 Step down
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "to a long:"
   For r = 2147483646 To big
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "down past the integer:"
   low = -big - 1
   For r = -2147483647 To low Step -1
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "to a fraction:"
   For r = 1 To half
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "none:"
   For r = row To 1
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
End Sub

' A counter that begins as a Long stays a Variant: the compiler keeps only counters of Integers and
' Doubles as numbers.
Sub Boxed()
   Dim r, row, s
   row = 3
   s = "from a long:"
   For r = CLng(1) To row
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "a module's variable:"
   For fieldCounter = 1 To row
      s = s & " " & TypeName(fieldCounter) & " " & fieldCounter
   Next fieldCounter
   System.out.println(s & " | " & TypeName(fieldCounter) & " " & fieldCounter)
End Sub

Sub UnderOnError()
   On Error GoTo failed
   Dim r, row, st, half, s
   row = 3
   st = -1
   half = 2.5
   s = "under on error:"
   For r = 0 To row - 1
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "down under on error:"
   For r = row To 1 Step st
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   s = "fraction under on error:"
   For r = 1 To half
      s = s & " " & TypeName(r) & " " & r
   Next r
   System.out.println(s & " | " & TypeName(r) & " " & r)
   Exit Sub
failed:
   System.out.println("failed")
End Sub

Sub Undeclared()
   row = 3
   s = "undeclared:"
   For u = 1 To row
      s = s & " " & TypeName(u) & " " & u
   Next u
   System.out.println(s & " | " & TypeName(u) & " " & u)
End Sub
' expect: to a bound: Integer 1 Integer 2 Integer 3 | Integer 4
' expect: to an expression: Integer 0 Integer 1 Integer 2 | Integer 3
' expect: step of a variant: Integer 1 Integer 3 Integer 5 | Integer 7
' expect: counting down: Integer 3 Integer 2 Integer 1 | Integer 0
' expect: down by a variant: Integer 4 Integer 2 Integer 0 | Integer -2
' expect: to a long: Integer 2147483646 Integer 2147483647 Long 2147483648 | Long 2147483649
' expect: down past the integer: Integer -2147483647 Integer -2147483648 Long -2147483649 | Long -2147483650
' expect: to a fraction: Integer 1 Double 2 | Double 3
' expect: none: | Integer 3
' expect: from a long: Long 1 Long 2 Long 3 | Long 4
' expect: a module's variable: Integer 1 Integer 2 Integer 3 | Integer 4
' expect: under on error: Integer 0 Integer 1 Integer 2 | Integer 3
' expect: down under on error: Integer 3 Integer 2 Integer 1 | Integer 0
' expect: fraction under on error: Integer 1 Double 2 | Double 3
' expect: undeclared: Integer 1 Integer 2 Integer 3 | Integer 4
