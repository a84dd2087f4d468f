' IsObject is True of an object and of Nothing, False of a value: of an array of any element type however it
' is held (a Variant, an untyped local, a Variant or Object parameter; Array, Split, a typed array put into
' a Variant), of Empty, a Currency, a number and a text.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim i(1) As Integer, l(1) As Long, s(1) As Single, d(1) As Double, c(1) As Currency, y(1) As Byte
   Dim b(1) As Boolean, t(1) As String, dt(1) As Date, vv(1) As Variant, ob(1) As Object, al(1) As ArrayList
   Dim v As Variant, u, line As String
   v = i: line = roads(v)
   v = l: line = line & roads(v)
   v = s: line = line & roads(v)
   v = d: line = line & roads(v)
   v = c: line = line & roads(v)
   v = y: line = line & roads(v)
   v = b: line = line & roads(v)
   v = t: line = line & roads(v)
   v = dt: line = line & roads(v)
   v = vv: line = line & roads(v)
   v = ob: line = line & roads(v)
   v = al: line = line & roads(v)
   System.out.println(line)
   v = Array(1, 2)
   u = Split("a b", " ")
   System.out.println(IsObject(v) & " " & IsObject(u) & " " & asObject(u))
   u = i
   System.out.println(IsObject(u) & " " & asObject(i))
   Dim e As Variant, n As Object
   System.out.println(IsObject(e) & " " & IsObject(CCur(1)) & " " & IsObject(5) & " " & IsObject("x"))
   Set v = Nothing
   System.out.println(IsObject(n) & " " & IsObject(Nothing) & " " & IsObject(v) & " " & asObject(Nothing) & " " & roads(v))
   Set v = New ArrayList
   Set u = New ArrayList
   System.out.println(IsObject(v) & " " & IsObject(u) & " " & roads(v))
End Sub

' IsObject of the value as a Variant parameter and as an Object parameter.
Function roads(v As Variant) As String
   roads = Left(CStr(IsObject(v)), 1) & Left(CStr(asObject(v)), 1)
End Function

Function asObject(o As Object) As Boolean
   asObject = IsObject(o)
End Function
' expect: FFFFFFFFFFFFFFFFFFFFFFFF
' expect: False False False
' expect: False False
' expect: False False False False
' expect: True True True True TT
' expect: True True TT
