' A value a Java method hands out as an object (a collection's element, a parsed number) is used by its
' value in an expression, as a Variant holding it is: it is not cut into the type of a whole number
' beside it, and two of them together compute as two Variants do. Handed to a Java method that takes no
' object it goes where its value stays whole, as a Variant's does. Objects that hold no value stay equal
' only to themselves.
Import java#lang#System
Import java#lang#Math
Import java#util#ArrayList
Import java#util#HashMap
Import java#util#ArrayDeque
Import java#text#DecimalFormat

Public Sub main(ByJava args() as String)
   Dim l As ArrayList
   Dim m As HashMap
   Dim q As ArrayDeque
   Dim f As DecimalFormat
   Dim v As Variant
   Dim i As Integer
   Dim k As Integer
   Dim big As Long
   Dim total As Double
   Dim keys(1) As String
   Dim a As Object
   Dim b As Object
   Dim c As Object
   l = New ArrayList()
   l.add(2.5)
   l.add(5)
   m = New HashMap()
   m.put("a", 2.5)
   m.put("b", 1.25)
   big = 3000000000&
   m.put("big", big)
   ' beside a whole number, either side
   System.out.println(l.get(0) + 1)
   System.out.println(1 + l.get(0))
   System.out.println(l.get(0) * 2)
   System.out.println(l.get(0) - 1)
   System.out.println(-l.get(0))
   System.out.println(l.get(0) Mod 2)
   System.out.println((l.get(0) > 2) & " " & (2 < l.get(0)) & " " & (l.get(0) = 2.5) & " " & (l.get(1) = 5))
   If l.get(0) > 2 Then System.out.println("greater")
   i = m.get("a") + 1
   System.out.println(i)
   System.out.println(m.get("big") + 1)
   ' as a Variant holding it computes
   v = l.get(0)
   System.out.println((v + 1) & " " & (v * 2) & " " & (-v))
   ' summed in a loop
   keys(0) = "a"
   keys(1) = "b"
   For k = 0 To 1
      total = total + m.get(keys(k)) * 2
   Next
   System.out.println(total)
   ' two of them together
   System.out.println(m.get("a") + m.get("b"))
   System.out.println(m.get("a") * l.get(1))
   System.out.println((m.get("a") > m.get("b")) & " " & (l.get(0) = m.get("a")) & " " & (l.get(0) <> m.get("b")))
   ' a queue's head and a parsed number
   q = New ArrayDeque()
   q.add(0.5)
   System.out.println(q.poll() + 1)
   f = New DecimalFormat("0.0")
   System.out.println(f.parse("2.5") + 1)
   ' handed to Java
   System.out.println(Math.max(l.get(0), 1))
   System.out.println(Math.abs(l.get(0)))
   System.out.println(Math.round(l.get(0)))
   System.out.println(String.valueOf(l.get(0)))
   ' what stays: a reference test, a join, a store
   System.out.println((l.get(0) Is Nothing) & " " & (l.get(0) & "x"))
   total = l.get(0)
   System.out.println(total)
   a = New Thing()
   b = a
   c = New Thing()
   System.out.println((a = b) & " " & (a = c) & " " & (a <> c) & " " & (a = l.get(0)))
End Sub
' expect: 3.5
' expect: 3.5
' expect: 5
' expect: 1.5
' expect: -2.5
' expect: 0
' expect: True True True True
' expect: greater
' expect: 4
' expect: 3000000001
' expect: 3.5 5 -2.5
' expect: 7.5
' expect: 3.75
' expect: 12.5
' expect: True True True
' expect: 1.5
' expect: 3.5
' expect: 2.5
' expect: 2.5
' expect: 3
' expect: 2.5
' expect: False 2.5x
' expect: 2.5
' expect: True False True False
'' class Thing
Public x As Integer
