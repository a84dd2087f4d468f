' A number computed of Variants handed to a Java method: a method that takes a text gets the program's text of
' it (5 for 2.5 * 2); one that takes an object but no text gets the Java number it is, a whole result as an
' Integer and any other as a Double, which Java writes with a point, as it writes a Double variable of 5 or a
' Double held by an Object; a method of numbers gets the number. The program's own text is & or CStr.
Import java#lang#System
Import java#lang#StringBuilder
Import java#lang#Math
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim v As Variant, w As Variant, u, d As Double, o As Object
   Dim sb As New StringBuilder, l As New ArrayList
   v = 2.5
   w = 2
   u = 2.5
   d = 5
   ' a text: println and append take one
   System.out.println(v * 2)
   sb.append(v * 2)
   sb.append(" ")
   sb.append(u * 2)
   System.out.println(sb.toString())
   ' an object but no text: String.valueOf and a list's add take the Java number
   System.out.println(String.valueOf(v * 2) & " " & String.valueOf(u * 2) & " " & String.valueOf(d))
   l.add(v * 2)
   l.add(w + 1)
   Set o = l.get(0)
   System.out.println(l.toString() & " " & String.valueOf(o) & " " & String.valueOf(w + 1))
   ' a method of numbers
   System.out.println(Math.abs(-v * 2) & " " & Math.max(v * 2, 1))
   ' the program's text
   System.out.println(CStr(v * 2) & " " & (v * 2) & " " & o)
End Sub
' expect: 5
' expect: 5 5
' expect: 5.0 5.0 5.0
' expect: [5.0, 3] 5.0 3
' expect: 5 5
' expect: 5 5 5
