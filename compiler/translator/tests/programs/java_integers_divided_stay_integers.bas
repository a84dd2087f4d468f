' \ and Mod of a whole number Java hands out (a list's Integer) give an Integer, as of a Variant holding it:
' stored back into the list it sorts beside the others. / ^ \ of a fraction Java hands out read its value.
Import java#lang#System
Import java#util#ArrayList
Import java#util#Collections

Public Sub main(ByJava args() as String)
   Dim l As ArrayList, n As Integer, w As Long
   l = New ArrayList()
   l.add(9)
   l.add(7)
   l.add(4)
   n = 2
   w = 2
   l.set 0, l.get(0) \ 2
   l.set 1, l.get(1) Mod n
   l.set 2, l.get(2) \ n
   Collections.sort(l)
   System.out.println(l.toString() & " " & l.get(0).getClass().getName())
   System.out.println(TypeName(l.get(2) \ 2) & " " & TypeName(l.get(2) Mod 3) & " " & TypeName(l.get(2) \ w) & " " & TypeName(10 \ l.get(2)) & " " & TypeName(l.get(2) \ 2.5))
   l.add(2.5)
   System.out.println(l.get(3) / 2 & " " & l.get(3) ^ 2 & " " & l.get(3) \ 1 & " " & l.get(3) * n & " " & TypeName(l.get(3) \ 1))
End Sub
' expect: [1, 2, 4] java.lang.Integer
' expect: Integer Integer Long Integer Long
' expect: 1.25 6.25 2 5 Long
