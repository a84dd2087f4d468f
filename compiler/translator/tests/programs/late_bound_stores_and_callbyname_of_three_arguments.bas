' A member of an object held by a Variant or an Object is set when the program runs, as it is read: a
' Property Let (also one named like a keyword), a public field, an object with Set; CallByName takes the
' classic three arguments.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Dim o As Object
   Set v = New Holder
   v.held = "a"
   System.out.println(v.held)
   Set o = v
   o.held = o.held & "b"
   System.out.println(o.held)
   o.string = "w"
   System.out.println(o.written())
   o.count = 5
   System.out.println(o.count + 1)
   Set o.other = New Holder
   o.other.held = "inner"
   System.out.println(o.other.held)
   CallByName o, "held", vbLet, "c"
   System.out.println(CallByName(o, "held", vbGet))
   System.out.println(CallByName(o, "plain", vbMethod))
   With o
      .held = "with"
      System.out.println(.held)
   End With
End Sub
' expect: a
' expect: ab
' expect: w
' expect: 6
' expect: inner
' expect: c
' expect: p
' expect: with

'' class Holder
Private h As String
Private t As String
Public count As Integer
Public other As Object

Public Property Get held() As String
   held = h
End Property

Public Property Let held(ByVal value As String)
   h = value
End Property

Public Property Let string(ByVal value As String)
   t = value
End Property

Public Function written() As String
   written = t
End Function

Public Function plain() As String
   plain = "p"
End Function
