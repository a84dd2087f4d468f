' A Property Set is declared as a Property Let, so a class has one Property Let for a name: taking a
' Variant, it serves both `Set h.Item = obj` and `h.Item = 5`, and tells an object by IsObject.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim one As New Holder
   Set one.Item = New Holder
   System.out.println(one.Kind)
   one.Item = 5
   System.out.println(one.Kind & " " & one.Item)
End Sub
' expect: an object
' expect: a value 5

'' class Holder
Private mItem As Variant
Public Kind As String

Public Property Get Item() As Variant
   Item = mItem
End Property

Public Property Let Item(ByVal v As Variant)
   If IsObject(v) Then
      Set mItem = v
      Kind = "an object"
   Else
      mItem = v
      Kind = "a value"
   End If
End Property
