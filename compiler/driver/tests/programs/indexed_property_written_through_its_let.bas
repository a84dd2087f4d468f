' An indexed property is written through its Let and read through its Get, each on its own access:
' a Private Get does not keep another class from the Public Let, named or inside With.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim b As New Shelf
   b.Item(1) = 5
   With b
      .Item(2) = 7
   End With
   System.out.println(b.Total)
End Sub
' expect: 12

'' class Shelf
Private mFirst As Long
Private mSecond As Long

Private Property Get Item(ByVal i As Integer) As Long
   If i = 1 Then Item = mFirst Else Item = mSecond
End Property

Public Property Let Item(ByVal i As Integer, ByVal v As Long)
   If i = 1 Then mFirst = v Else mSecond = v
End Property

Public Property Get Total() As Long
   Total = Item(1) + Item(2)
End Property
