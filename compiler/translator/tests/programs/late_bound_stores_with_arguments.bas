' A store with arguments into a member of an object held by an Object or a Variant is made when the
' program runs, as the early-bound store makes it: a Property Let (or Set) of those arguments, an element
' of a public array field (of one or two dimensions, also with Set). Nothing can be stored into what a
' method gives (a Java method's result, a function of the class): error 438, never a silent store.
Import java#lang#System
Import java#util#ArrayList
Import VBA#VBRuntimeError

Public Sub main(ByJava args() as String)
   Dim o As Object
   Set o = New Holder
   Dim v As Variant
   Set v = New Holder
   o.item(1) = 9
   v.item(2) = 4
   o.cell(1, 2) = "b"
   v.cell(2, 1) = "c"
   o.a(2) = 7
   v.a(3) = 7.6
   o.grid(1, 0) = 5
   v.names(0) = "zero"
   Set o.things(1) = v
   Set o.named("x") = o
   System.out.println(o.item(1) & " " & v.item(2) & " " & o.cell(1, 2) & v.cell(2, 1) & " " & o.a(2) & " " & v.a(3))
   System.out.println(o.grid(1, 0) & " " & v.names(0) & " " & (o.things(1) Is v) & " " & (o.lastNamed Is o))
   With o
      .item(3) = 11
      .a(1) = .item(3) + 1
   End With
   System.out.println(o.item(3) & " " & o.a(1))
   Dim l As Object
   Set l = New ArrayList
   l.add 1
   Dim road As Integer
   For road = 1 To 4
      System.out.println(road & ": " & Attempt(road, l, o))
   Next
   System.out.println(l.get(0))
End Sub

Function Attempt(road As Integer, l As Object, o As Object) As String
   On Error GoTo failed
   Select Case road
   Case 1: l.get(0) = 5
   Case 2: l.set(0) = 5
   Case 3: o.list(1) = 5
   Case 4: o.a(9) = 1
   End Select
   Attempt = "stored"
   Exit Function
failed:
   Dim e As VBRuntimeError
   Set e = Err
   Attempt = CStr(e.getNumber())
End Function

'' class Holder
Public a(3) As Integer
Public grid(2, 1) As Long
Public names(1) As Variant
Public things(1) As Object
Public lastNamed As Object
Private vals(3) As Integer
Private cells(2, 2) As String

Public Property Get item(i As Integer) As Integer
   item = vals(i)
End Property
Public Property Let item(i As Integer, v As Integer)
   vals(i) = v
End Property
Public Property Get cell(r As Integer, c As Integer) As String
   cell = cells(r, c)
End Property
Public Property Let cell(r As Integer, c As Integer, v As String)
   cells(r, c) = v
End Property
Public Property Set named(key As String, v As Object)
   Set lastNamed = v
End Property
Public Function list() As Integer()
   Dim r(2) As Integer
   list = r
End Function
' expect: 9 4 bc 7 8
' expect: 5 zero True True
' expect: 11 12
' expect: 1: 438
' expect: 2: 438
' expect: 3: 438
' expect: 4: 9
' expect: 1
