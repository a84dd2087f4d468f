' CallByName takes the kind of call after the name whatever holds the object (an Object, a Variant, an
' untyped local) and however many arguments follow: the kind is never taken for the first argument, so
' a Get reads and stores nothing, a Let stores what it is given.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim o As Object, v As Variant, u
   Dim t As Table, road As Integer
   For road = 1 To 3
      Set t = New Table
      Set o = t
      Set v = t
      Set u = t
      Select Case road
      Case 1
         CallByName o, "cell", vbLet, 2, "b"
         System.out.println("Object: " & CallByName(o, "cell", vbGet, 2) & " " & CallByName(o, "size", vbGet) & " " _
                            & CallByName(o, "Joined", vbMethod) & " " & CallByName(o, "Sum", vbMethod, 1, 2, 3, 4, 5))
      Case 2
         CallByName v, "cell", vbLet, 2, "b"
         System.out.println("Variant: " & CallByName(v, "cell", vbGet, 2) & " " & CallByName(v, "size", vbGet) & " " _
                            & CallByName(v, "Joined", vbMethod) & " " & CallByName(v, "Sum", vbMethod, 1, 2, 3, 4, 5))
      Case 3
         CallByName u, "cell", vbLet, 2, "b"
         System.out.println("untyped: " & CallByName(u, "cell", vbGet, 2) & " " & CallByName(u, "size", vbGet) & " " _
                            & CallByName(u, "Joined", vbMethod) & " " & CallByName(u, "Sum", vbMethod, 1, 2, 3, 4, 5))
      End Select
      System.out.println("  held: " & t.Joined())
   Next
End Sub

'' class Table
Private cells(3) As String

Public Property Get cell(i As Integer) As String
   cell = cells(i)
End Property
Public Property Let cell(i As Integer, v As String)
   cells(i) = v
End Property
Public Property Get size() As Integer
   size = UBound(cells) + 1
End Property
Public Function Joined() As String
   Joined = "[" & Join(cells, ",") & "]"
End Function
Public Function Sum(a As Integer, b As Integer, c As Integer, d As Integer, e As Integer) As Integer
   Sum = a + b + c + d + e
End Function
' expect: Object: b 4 [,,b,] 15
' expect:   held: [,,b,]
' expect: Variant: b 4 [,,b,] 15
' expect:   held: [,,b,]
' expect: untyped: b 4 [,,b,] 15
' expect:   held: [,,b,]
