' A Property Set is declared as a Property Let: beside a Let taking a Variant, a Set taking an Object is
' an overload of it, and a store takes the one that fits its value: an object the Set, a number or a text
' the Let. The same in every class: with a Property Get or without, whatever the order of declaration.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim obj As New LetSetGet
   Dim a As New LetSetGet
   Set a.Item = obj
   a.Item = 5
   a.Item = "five"
   System.out.println("Let, Set, Get: " & a.Ran & " " & a.Item)
   Dim b As New GetSetLet
   Set b.Item = obj
   b.Item = 5
   b.Item = "five"
   System.out.println("Get, Set, Let: " & b.Ran & " " & b.Item)
   Dim c As New LetSet
   Set c.Item = obj
   c.Item = 5
   c.Item = "five"
   System.out.println("Let, Set: " & c.Ran)
   Dim d As New SetLet
   Set d.Item = obj
   d.Item = 5
   d.Item = "five"
   System.out.println("Set, Let: " & d.Ran)
End Sub
' expect: Let, Set, Get: Set Let(5) Let(five) five
' expect: Get, Set, Let: Set Let(5) Let(five) five
' expect: Let, Set: Set Let(5) Let(five)
' expect: Set, Let: Set Let(5) Let(five)

'' class LetSetGet
Private mItem As Variant
Public Ran As String

Public Property Let Item(ByVal v As Variant)
   mItem = v
   Ran = Ran & " Let(" & v & ")"
End Property

Public Property Set Item(ByVal v As Object)
   Set mItem = v
   Ran = Ran & "Set"
End Property

Public Property Get Item() As Variant
   Item = mItem
End Property

'' class GetSetLet
Private mItem As Variant
Public Ran As String

Public Property Get Item() As Variant
   Item = mItem
End Property

Public Property Set Item(ByVal v As Object)
   Set mItem = v
   Ran = Ran & "Set"
End Property

Public Property Let Item(ByVal v As Variant)
   mItem = v
   Ran = Ran & " Let(" & v & ")"
End Property

'' class LetSet
Public Ran As String

Public Property Let Item(ByVal v As Variant)
   Ran = Ran & " Let(" & v & ")"
End Property

Public Property Set Item(ByVal v As Object)
   Ran = Ran & "Set"
End Property

'' class SetLet
Public Ran As String

Public Property Set Item(ByVal v As Object)
   Ran = Ran & "Set"
End Property

Public Property Let Item(ByVal v As Variant)
   Ran = Ran & " Let(" & v & ")"
End Property
