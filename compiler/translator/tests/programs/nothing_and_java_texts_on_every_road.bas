' An element of an array of objects that is Nothing reads back as Nothing, also through a late-bound
' read of the Variant field or property that holds the array. A text Java hands out as null is "" wherever it goes:
' a String or Variant parameter, a Variant, an element, a field, TypeName and IsEmpty of it, a Case.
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
   ' a text Java hands out as null
   Const missing = "zantro.no.such.property"
   ShowText System.getProperty(missing)
   ShowTextByRef System.getProperty(missing)
   ShowVariant System.getProperty(missing)
   Dim v As Variant, av(0) As Variant
   v = System.getProperty(missing)
   av(0) = System.getProperty(missing)
   t.vv = System.getProperty(missing)
   System.out.println("variant: " & TypeName(v) & " " & IsEmpty(v) & " " & VarType(v) & " " & TypeName(av(0)) & " " & TypeName(t.vv) & " " & TypeName(Missed()))
   System.out.println("direct: " & TypeName(System.getProperty(missing)) & " " & IsEmpty(System.getProperty(missing)) & " " & Len(System.getProperty(missing)))
   Select Case System.getProperty(missing)
   Case "": System.out.println("case: empty text")
   Case Else: System.out.println("case: else")
   End Select
   ' Is through a late-bound read
   Dim ov As Variant
   Set o = New Owned
   Set o.owner = o
   Set ov = o
   System.out.println("is: " & (o.owner Is o) & " " & (o Is o.owner) & " " & (ov.owner Is ov) & " " & (ov.held Is o) & " " & (o.held Is o.owner))
End Sub

Function Missed() As Variant
   Missed = System.getProperty("zantro.no.such.property")
End Function

Sub ShowText(ByVal s As String)
   System.out.println("ByVal: [" & s & "] " & IsEmpty(s) & " " & Len(s))
End Sub

Sub ShowTextByRef(s As String)
   System.out.println("ByRef: [" & s & "] " & IsEmpty(s) & " " & Len(s))
End Sub

Sub ShowVariant(v As Variant)
   System.out.println("Variant: [" & v & "] " & IsEmpty(v) & " " & TypeName(v))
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
' expect: ByVal: [] False 0
' expect: ByRef: [] False 0
' expect: Variant: [] False String
' expect: variant: String False 8 String String String
' expect: direct: String False 0
' expect: case: empty text
' expect: is: True True True True True
