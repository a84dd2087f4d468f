' Variant locals that only ever hold numbers, and those that do not: what they hold and its type must be
' exactly what a Variant gives, whether the value is read in arithmetic, compared, used as an index,
' passed, returned, or asked for its type.
Import java#lang#System
Import java#util#ArrayList

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function yn(ByVal b As Boolean) As String
   If b Then yn = "T" Else yn = "F"
End Function

' Subtypes after each kind of assignment: Empty at first, Integer from a small whole literal and from
' arithmetic of whole numbers (a unary minus and Mod too), Long past the Integer's limit, Double from
' fractions, / and ^.
Private Sub subtypes()
   Dim e, x, y, z, big
   System.out.println(tn(e) & "|" & tn(e + 1) & "|" & yn(e = 0) & yn(0 = e) & yn(e < 1) & yn(e = e))
   x = 5
   y = x + 1
   System.out.println(tn(x) & "|" & tn(y) & "|" & tn(x * 2.5) & "|" & tn(-x))
   x = 32767
   y = x + 1
   System.out.println(tn(x) & "|" & tn(y))
   big = 2147483647
   z = big + 1
   System.out.println(tn(big) & "|" & tn(z))
   x = -2
   y = x - big
   z = e * e
   System.out.println(tn(y) & "|" & tn(z) & "|" & tn(e + e))
   x = 46341
   y = x * x
   z = y - y
   x = x - x
   System.out.println(tn(y) & "|" & tn(z) & "|" & tn(x))
   x = 7
   y = x / 2
   z = x Mod 4
   System.out.println(tn(y) & "|" & tn(z) & "|" & tn(x ^ 2) & "|" & tn(2 ^ 0.5 * 0))
   x = 1 / 2
   y = -3
   z = 1000 * 30
   System.out.println(tn(x) & "|" & tn(y) & "|" & tn(z))
   x = 0.1
   y = x + 0.2
   System.out.println(tn(y) & " " & yn(y = 0.3) & yn(y > 0.3))
   x = 0
   y = x / x
   System.out.println(yn(y = y) & yn(y > 1) & yn(1 < y) & yn(y = 0) & yn(y <> y))
   z = y
   System.out.println(TypeName(z) & " " & yn(z = y))
End Sub

' Comparisons of such locals with each other, with typed numbers and with texts.
Private Sub comparisons()
   Dim a, b, e
   Dim i As Integer
   Dim l As Long
   Dim s As String
   i = 3
   l = 3
   a = 3
   b = 2.5
   System.out.println(yn(a = i) & yn(a = l) & yn(a > b) & yn(b < a) & yn(a <= 3) & yn(3 >= a) & yn(a <> b))
   s = "3"
   System.out.println(yn(a = s) & yn(s = a) & yn(a = "x") & yn(a < "x") & yn(e = "") & yn("" = e))
   Select Case b
   Case 2
      System.out.println("two")
   Case 2.5
      System.out.println("two and a half")
   End Select
End Sub

' Indexes: a fraction rounds to even, a value out of range fails as it does for any Variant.
Private Function indexes() As String
   Dim k, t
   Dim arr(4) As Long
   Dim v(4)
   arr(2) = 20
   arr(3) = 30
   arr(4) = 40
   k = 2.5
   t = arr(k)
   k = 3.5
   t = t + arr(k)
   v(1) = 11
   v(2) = 12.5
   k = 1
   t = t + v(k) + v(k + 1)
   indexes = tn(t) & " " & tn(v(k))
End Function

' Counting loops: fractional and negative steps, the counter's type and value after the loop.
Private Sub loops()
   Dim r, total, n
   total = 0
   For r = 1 To 0 Step -0.25
      total = total + r
   Next r
   System.out.println(tn(total) & "|" & tn(r))
   n = 3
   For r = n To 1 Step -1
      total = total - r
   Next
   System.out.println(tn(total) & "|" & tn(r))
   For r = 1 To 3
   Next r
   System.out.println(tn(r))
   For r = 5 To 1
      total = 100
   Next r
   System.out.println(tn(r) & "|" & tn(total))
End Sub

' A local that receives a text, a Boolean, Null or an object in one branch stays a Variant in every sense.
Private Sub mixed(ByVal which As Integer)
   Dim a, b, c, d, o
   a = 1
   b = 2
   c = 3
   d = 4
   If which = 1 Then a = "text"
   If which = 2 Then b = True
   If which = 3 Then c = Null
   If which = 4 Then o = New ArrayList()
   If which = 4 Then d = o
   System.out.println(TypeName(a) & " " & TypeName(b) & " " & TypeName(c) & " " & yn(IsObject(d)))
   If which <> 1 Then a = a + 1
   System.out.println(tn(a))
End Sub

Private Sub bump(ByRef v)
   v = v + 1
End Sub

Private Function passed() As String
   Dim x, y
   x = 1
   bump x
   y = x
   passed = tn(x) & " " & tn(y) & " " & yn(x Is y)
End Function

' The result of a function held in such a local: Empty when nothing was counted.
Private Function counted(ByVal n)
   Dim i, count
   For i = 1 To n
      If i Mod 2 = 0 Then count = count + 1
   Next i
   counted = count
End Function

Private Function guarded(ByVal d)
   Dim q
   On Error GoTo failed
   q = 10
   q = q / d
   guarded = q
   Exit Function
failed:
   guarded = "failed " & TypeName(q) & " " & q
End Function

Private Function guardedIndex(ByVal k)
   Dim v(2)
   Dim x
   On Error Resume Next
   x = 1
   x = v(k) + 2
   guardedIndex = tn(x)
End Function

' Line numbers before statements: what follows them is a statement like any other.
Private Function numbered(ByVal n As Long) As String
   Dim x, y
   x = 1
10 y = "s"
20 x = x + 1
   If x < n Then GoTo 20
   numbered = tn(x) & " " & tn(y)
End Function

Public Sub main(ByJava args() as String)
   subtypes
   comparisons
   System.out.println(indexes())
   loops
   mixed 0
   mixed 1
   mixed 2
   mixed 3
   mixed 4
   System.out.println(passed())
   System.out.println(tn(counted(1)) & "|" & tn(counted(5)))
   System.out.println(tn(guarded(4)) & "|" & tn(guarded("x")))
   System.out.println(guardedIndex(1) & "|" & guardedIndex(7))
   System.out.println(numbered(0) & "|" & numbered(4))
End Sub
' expect: Empty |Integer 1|TTTT
' expect: Integer 5|Integer 6|Double 12.5|Integer -5
' expect: Integer 32767|Integer 32768
' expect: Integer 2147483647|Long 2147483648
' expect: Long -2147483649|Integer 0|Integer 0
' expect: Long 2147488281|Long 0|Integer 0
' expect: Double 3.5|Integer 3|Double 49|Double 0
' expect: Double 0.5|Integer -3|Integer 30000
' expect: Double 0.3 FT
' expect: TTTFF
' expect: Double T
' expect: TTTTTTT
' expect: TTFTTT
' expect: two and a half
' expect: Double 83.5 Integer 11
' expect: Double 2.5|Double -0.25
' expect: Double -3.5|Integer 0
' expect: Integer 4
' expect: Integer 5|Double -3.5
' expect: Integer Integer Integer F
' expect: Integer 2
' expect: String Integer Integer F
' expect: String text
' expect: Integer Boolean Integer F
' expect: Integer 2
' expect: Integer Integer Empty F
' expect: Integer 2
' expect: Integer Integer Integer T
' expect: Integer 2
' expect: Integer 1 Integer 1 T
' expect: Empty |Integer 2
' expect: Double 2.5|String failed Integer 10
' expect: Integer 2|Integer 1
' expect: Integer 2 String s|Integer 4 String s
