' An Optional parameter's default may name a constant: of its own module or class, a number or a text,
' one made from another, one declared further down, or one of another module named through it
' (Module1.SIDE). The default is the constant's value, whether or not a call leaves the argument out.
Import java#lang#System
Public Const SIDE As Integer = 4
Const NAME1 As String = "bob"
Const TWICE As Integer = SIDE * 2

Public Sub main(ByJava args() as String)
   System.out.println(Area() & " " & Area(3))
   System.out.println(Greet())
   System.out.println(Doubled())
   System.out.println(Qualified())
   System.out.println(Several(1))
   System.out.println(Several(1, 2))
   System.out.println(Below())
   System.out.println(Module1.Later())
   Dim b As New Box
   System.out.println(b.Wide() & " " & b.Wide(1))
   System.out.println(b.Other())
   System.out.println(b.Scaled)
End Sub

Function Area(Optional ByVal n As Integer = SIDE) As Integer
   Area = n * n
End Function

Function Greet(Optional ByVal s As String = NAME1) As String
   Greet = "hi " & s
End Function

Function Doubled(Optional ByVal n As Integer = TWICE) As Integer
   Doubled = n
End Function

Function Qualified(Optional ByVal n As Integer = Module1.SIDE) As Integer
   Qualified = n + 1
End Function

Function Several(ByVal a As Integer, Optional ByVal b As Long = (SIDE + 1) * 2, Optional ByVal c As String = NAME1 & "!") As String
   Several = a & " " & b & " " & c
End Function

Function Below(Optional ByVal v As Variant = FURTHER) As String
   Below = TypeName(v) & " " & v
End Function

Const FURTHER As Double = 2.5
'' module Module1
Public Const SIDE As Integer = 10

Public Function Later(Optional ByVal s As String = LATE) As String
   Later = s
End Function

Const LATE As String = "declared below"
'' class Box
Const W As Long = 7

Public Function Wide(Optional ByVal n As Long = W) As Long
   Wide = n
End Function

Public Function Other(Optional ByVal n As Integer = Module1.SIDE) As Integer
   Other = n
End Function

Public Property Get Scaled(Optional ByVal f As Double = W * 1.5) As Double
   Scaled = f
End Property
' expect: 16 9
' expect: hi bob
' expect: 8
' expect: 11
' expect: 1 10 bob!
' expect: 1 2 bob!
' expect: Double 2.5
' expect: declared below
' expect: 7 1
' expect: 10
' expect: 10.5
