' Erase of an array declared with its bounds keeps them and gives every element its empty value again
' (0, "", Empty, Nothing, a fresh record), as in classic Visual Basic; a dynamic array is let go (no
' bounds left). One Erase may name several arrays, members of a record or an object too.
Import java#lang#System

Type Point
   x As Long
End Type

Type Table
   powers(3) As Long
End Type

Private num(9) As Long

Public Sub main(ByJava args() as String)
   num(3) = 8
   Erase num
   System.out.println(num(3) & " " & LBound(num) & " " & UBound(num))
   Dim s(1 To 2) As String, v(2) As Variant, o(1) As Object, g(1, 2) As Integer, p(1) As Point
   s(1) = "x": v(0) = 5: g(1, 2) = 4: p(1).x = 3
   Set o(0) = New Bag
   Erase s, v, o
   Erase g, p
   System.out.println("[" & s(1) & "] " & LBound(s) & " " & IsEmpty(v(0)) & " " & (o(0) Is Nothing) & " " & _
      g(1, 2) & " " & UBound(g, 2) & " " & p(1).x)
   Dim t As Table, bag As New Bag
   t.powers(2) = 100
   bag.items(1) = "one"
   Erase t.powers, bag.items
   System.out.println(t.powers(2) & " " & UBound(t.powers) & " [" & bag.items(1) & "]")
   Dim d() As Long
   ReDim d(2)
   Erase d
   System.out.println(UBound(d))
End Sub
'' class Bag
Public items(2) As String
' expect: 0 0 9
' expect: [] 1 True True 0 2 0
' expect: 0 3 []
' expect: -1
