' Java's default methods are found through a variable of a class that implements their interface, also
' of a class of the program, as through one of the interface itself.
Import java#lang#System
Import java#util#ArrayList
Import java#util#ArrayDeque
Import java#util#Random
Import java#lang#StringBuilder
Import java#util#Comparator

Public Sub main(ByJava args() as String)
   Dim l As New ArrayList
   l.add("a")
   l.add("b")
   System.out.println(l.stream().count())
   Dim d As New ArrayDeque
   d.add(7)
   System.out.println(d.stream().count())
   Dim sb As New StringBuilder
   System.out.println(sb.isEmpty())
   sb.append("x")
   System.out.println(sb.isEmpty())
   Dim r As New Random
   System.out.println(r.nextInt(5, 6))
   System.out.println(r.nextDouble(1) < 1)
   Dim c As New ByLength
   Dim rev As Comparator
   Set rev = c.reversed()
   System.out.println(rev.compare("aa", "b"))
   System.out.println(c.compare("aa", "b"))
End Sub
' expect: 2
' expect: 1
' expect: true
' expect: false
' expect: 5
' expect: true
' expect: -1
' expect: 1

'' class ByLength
Implements java#util#Comparator

Public Function compare(ByVal a As Object, ByVal b As Object) As Integer
   Dim s As String, t As String
   s = a
   t = b
   compare = Len(s) - Len(t)
End Function
