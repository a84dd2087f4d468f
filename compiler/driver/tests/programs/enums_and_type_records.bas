Import java#lang#System

Public Enum Color
   Red
   Green = 5
   Blue
End Enum

Public Type Point
   x As Integer
   y As Double
   label As String
End Type

Public Sub main(ByJava args() as String)
   Dim c As Color
   c = Blue
   System.out.println(c)
   If c = Color.Blue Then System.out.println("blue")
   Dim n As Long
   n = Green + 1
   System.out.println(n)
   Dim p As Point
   p.x = 3
   p.y = 1.5
   p.label = "P"
   Dim q As Point
   q = p
   q.x = 9
   System.out.println(p.x & " " & q.x & " " & q.y & " " & q.label)
   Dim pts(1) As Point
   pts(0) = p
   System.out.println(pts(0).label)
   Select Case c
   Case Red
      System.out.println("red")
   Case Blue
      System.out.println("it is blue")
   End Select
End Sub
' expect: 6
' expect: blue
' expect: 6
' expect: 3 9 1.5 P
' expect: P
' expect: it is blue
