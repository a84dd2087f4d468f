' An element of an array of objects that is Nothing reads back as Nothing, also through a late-bound
' read of the Variant field or property that holds the array.
' Is through a late-bound read of a field or Property Get compares the objects themselves.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim objs(2) As Thing
   Dim va As Variant, x As Variant, o As Object, t As New Thing
   Set objs(0) = New Thing
   va = objs
   t.vv = objs
   Set o = t
   Dim n As Integer
   For Each x In va
      If x Is Nothing Then n = n + 1
   Next
   System.out.println("held: " & (va(1) Is Nothing) & " " & TypeName(va(1)) & " " & n)
   System.out.println("late: " & (o.vv(1) Is Nothing) & " " & TypeName(o.vv(1)) & " " & (o.vv(0) Is objs(0)) & " " & IsArray(t.vv) & " " & (o.arr(2) Is Nothing) & " " & (o.arr(0) Is objs(0)))
   ' Is through a late-bound read
   Dim ov As Variant
   Set o = New Owned
   Set o.owner = o
   Set ov = o
   System.out.println("is: " & (o.owner Is o) & " " & (o Is o.owner) & " " & (ov.owner Is ov) & " " & (ov.held Is o) & " " & (o.held Is o.owner))
End Sub

'' class Thing
Public vv As Variant
Public Property Get arr() As Variant
   arr = vv
End Property
'' class Owned
Public owner As Object
Public Property Get held() As Variant
   Set held = owner
End Property
' expect: held: True Nothing 2
' expect: late: True Nothing True True True True
' expect: is: True True True True True
