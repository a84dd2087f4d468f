' An array given to a Java parameter that takes any object goes as the array and reads back as it; a
' Java array of objects a method returns is held by a Variant as an array.
Import java#lang#System
Import java#util#ArrayList
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim parts() As String, back() As String, grid(1, 1) As Integer, g() As Integer
   parts = Split("2024-01-05", "-")
   Dim l As New ArrayList
   l.add(parts)
   grid(1, 1) = 6
   l.add(grid)
   back = l.get(0)
   g = l.get(1)
   System.out.println(l.size() & " " & back(1) & " " & UBound(back) & " " & g(1, 1))
   Dim v As Variant
   v = Arrays.copyOfRange(parts, 1, 3)
   System.out.println(UBound(v) & " " & v(0) & v(1))
   l.clear()
   l.add("x")
   v = l.toArray()
   System.out.println(UBound(v) & " " & v(0))
End Sub
' expect: 2 01 2 6
' expect: 1 0105
' expect: 0 x
