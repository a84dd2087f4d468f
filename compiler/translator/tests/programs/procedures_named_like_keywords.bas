' A class's procedures may be named as the methods of Java's interfaces are (next, get, set, end, Error):
' reached after a dot, early bound or late bound through an Object, and given their result by that name.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim s As New Stepper
   Dim o As Object
   System.out.println(s.next() & " " & s.next())
   s.set 5
   System.out.println(s.get() & " " & s.End & " " & s.Error(2) & " " & s.String)
   Set o = s
   System.out.println(o.next() & " " & o.get())
   o.set 7
   System.out.println(o.get() & " " & o.Let(4))
   Set o = New ArrayList
   o.add("a")
   o.set(0, "b")
   System.out.println(o.get(0))
End Sub
' expect: 1 2
' expect: 5 99 e2 text
' expect: 6 6
' expect: 7 8
' expect: b

'' class Stepper
Private n As Integer

Public Function next() As Integer
   n = n + 1
   next = n
End Function

Public Function get() As Integer
   get = n
End Function

Public Sub set(ByVal v As Integer)
   n = v
End Sub

Public Function Let(ByVal v As Integer) As Integer
   Let = v * 2
End Function

Public Property Get End() As Integer
   End = 99
End Property

Public Property Get String() As String
   String = "text"
End Property

Public Function Error(ByVal k As Integer) As String
   Error = "e" & k
End Function
