Import java#lang#System

' "Base" is the parent class's view of the object: a call through it reaches the parent's method, even
' where the class has one of the same name.
Public Sub main(ByJava args() as String)
   Dim g As Greeter
   g = New Greeter
   System.out.println(g.describe())
   System.out.println(g.equals(g))
   System.out.println(g.plain())
   System.out.println(g.toString())
End Sub
'' class Greeter
Public Function equals(ByVal other As Object) As Boolean
   equals = False
End Function

Public Function describe() As String
   describe = "base says " & Base.equals(Me) & ", own says " & equals(Me)
End Function

Public Function plain() As String
   plain = "no base here"
End Function

' The usual override that asks the parent first: through an ordinary call it would call itself for ever.
Public Function toString() As String
   toString = "Greeter(" & (InStr(Base.toString(), "Greeter@") = 1) & ")"
End Function
' expect: base says True, own says False
' expect: false
' expect: no base here
' expect: Greeter(True)
