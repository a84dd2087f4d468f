' A module's Public field and its properties named through the module's name, from another module and
' from the module itself: stored, read, and given to the Property Let.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Module2.Foo = 16
   System.out.println(Module2.Foo)
   Module2.PenColor = "Red"
   System.out.println(Module2.PenColor)
   Module2.Shade
   System.out.println(Module2.Foo & " " & Module2.PenColor)
End Sub
' expect: 16
' expect: pen Red
' expect: pen Blue 17
' expect: 17 pen Blue

'' module Module2
Public Foo As Integer
Private mPen As String

Public Property Get PenColor() As String
   PenColor = mPen
End Property

Public Property Let PenColor(ByVal v As String)
   mPen = "pen " & v
End Property

Public Sub Shade()
   Module2.PenColor = "Blue"
   Module2.Foo = Module2.Foo + 1
   System.out.println(Module2.PenColor & " " & Module2.Foo)
End Sub
