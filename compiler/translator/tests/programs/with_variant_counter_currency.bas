Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As Point
   Dim v As Variant
   Dim c As Currency
   Dim k As Integer
   p = New Point
   If p.x = 0 Then
      With p
         .x = 3
         .y = 4
      End With
      System.out.println(p.x + p.y)
   End If
   For v = 1 To 3
      k = k + v
   Next
   System.out.println(k)
   c = 2.5
   c = c * 3
   System.out.println(c)
   For k = 1 To 2
      With p
         .x = .x + k
      End With
   Next
   System.out.println(p.x)
End Sub
'' class Point
Public x As Integer
Public y As Integer
' expect: 7
' expect: 6
' expect: 7.5
' expect: 6
