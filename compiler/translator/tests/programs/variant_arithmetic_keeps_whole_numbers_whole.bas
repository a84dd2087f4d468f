' Arithmetic of Variants keeps whole numbers whole: + - * \ Mod and a unary minus of whole numbers give
' an Integer, a Long beyond the Integer's range and a Double beyond the Long's; / and ^, a Single or a
' Double give a Double. Whole numbers Java hands out stay Java's own kind when they are stored back.
Import java#lang#System
Import java#util#ArrayList
Import java#util#HashMap
Import java#util#Collections

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function divided(ByVal a, ByVal b) As String
   On Error GoTo failed
   divided = tn(a \ b) & "|" & tn(a Mod b)
   Exit Function
failed:
   divided = "error " & Err.getMessage()
End Function

Public Sub main(ByJava args() as String)
   Dim i As Variant, l As Variant, b As Variant, t As Variant, d As Variant, e As Variant
   Dim s As Variant, big As Variant, x As Variant
   Dim n As Long
   Dim sg As Single
   Dim by As Byte
   i = 6
   n = 5
   l = n
   by = 200
   b = by
   t = True
   d = 3.0
   s = "5"
   big = "3000000000"
   sg = 1.5
   System.out.println(tn(i + 1) & "|" & tn(i - 7) & "|" & tn(i * 2) & "|" & tn(i \ 4) & "|" & tn(i Mod 4) & "|" & tn(-i))
   System.out.println(tn(i / 2) & "|" & tn(i ^ 2) & "|" & tn(i + 0.5) & "|" & tn(i + sg) & "|" & tn(d + 1) & "|" & tn(d \ 2))
   x = 2147483647
   System.out.println(tn(x + 1) & "|" & tn(-x - 2) & "|" & tn(x * x) & "|" & tn(x + i - i))
   System.out.println(tn(l + 1) & "|" & tn(l * i) & "|" & tn(l \ 2) & "|" & tn(-l))
   l = 9223372036854775807&
   System.out.println(tn(l - 1) & "|" & tn(l + 1) & "|" & tn(l * 2))
   System.out.println(tn(b + b) & "|" & tn(t + t) & "|" & tn(t * i) & "|" & tn(e + e) & "|" & tn(e - 1) & "|" & tn(-e))
   System.out.println(tn(s + 1) & "|" & tn(s * s) & "|" & tn(1 - s) & "|" & tn(big + 1) & "|" & tn("2.5" + i) & "|" & tn(" &HFF " + i))
   System.out.println(divided(7, 2) & "|" & divided(-7, 2) & "|" & divided(7.5, 2) & "|" & divided(5, 0) & "|" & divided("9", 4))
   ' whole numbers Java hands out, stored back into Java
   Dim list As ArrayList
   list = New ArrayList()
   list.add(3)
   list.add(1)
   list.set(0, list.get(0) + 1)
   Collections.sort(list)
   System.out.println(list.toString() & " " & list.get(1).getClass().getName())
   Dim m As HashMap
   Dim words(3) As String
   Dim k As Integer
   words(0) = "a"
   words(1) = "b"
   words(2) = "a"
   words(3) = "a"
   m = New HashMap()
   For k = 0 To 3
      If m.containsKey(words(k)) Then m.put(words(k), m.get(words(k)) + 1) Else m.put(words(k), 1)
   Next k
   System.out.println("a=" & m.get("a") & " " & m.toString())
   list.add(n)
   System.out.println(tn(list.get(2) + 1) & " " & tn(list.get(0) * 2) & " " & tn(list.get(0) - 0.5))
   ' Variant locals the compiler may hold as numbers count alike
   System.out.println(counted() & "|" & countedWithHandler())
End Sub

Private Function counted() As String
   Dim c, r, h, q
   c = 0
   For r = 1 To 3
      c = c + 1
   Next r
   h = 2
   q = h / 2
   counted = tn(c) & " " & tn(r) & " " & tn(c * 2) & " " & tn(-c) & " " & tn(q)
End Function

Private Function countedWithHandler() As String
   Dim c, r, h, q
   On Error GoTo failed
   c = 0
   For r = 1 To 3
      c = c + 1
   Next r
   h = 2
   q = h / 2
   countedWithHandler = tn(c) & " " & tn(r) & " " & tn(c * 2) & " " & tn(-c) & " " & tn(q)
   Exit Function
failed:
   countedWithHandler = "failed"
End Function
' expect: Integer 7|Integer -1|Integer 12|Integer 1|Integer 2|Integer -6
' expect: Double 3|Double 36|Double 6.5|Double 7.5|Double 4|Long 1
' expect: Long 2147483648|Long -2147483649|Long 4611686014132420609|Long 2147483647
' expect: Long 6|Long 30|Long 2|Long -5
' expect: Long 9223372036854775806|Double 9.22337203685478E+18|Double 1.84467440737096E+19
' expect: Integer 400|Integer -2|Integer -6|Integer 0|Integer -1|Integer 0
' expect: Integer 6|Integer 25|Integer -4|Long 3000000001|Double 8.5|Integer 261
' expect: Integer 3|Integer 1|Integer -3|Integer -1|Long 4|Long 0|error Division by zero|Integer 2|Integer 1
' expect: [1, 4] java.lang.Integer
' expect: a=3 {a=3, b=1}
' expect: Long 6 Integer 2 Double 0.5
' expect: Integer 3 Integer 4 Integer 6 Integer -3 Double 1|Integer 3 Integer 4 Integer 6 Integer -3 Double 1
