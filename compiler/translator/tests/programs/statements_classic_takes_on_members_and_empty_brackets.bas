' Statements classic Visual Basic takes: Mid$ (and Mid) stores into an element of an array, a member of a
' record and a field of an object as into a variable; a Property Get is read with empty brackets as without;
' a Property Let with an Optional parameter before its value may stand before its Get; and an empty [] in
' a Like pattern matches no character.
Import java#lang#System

Public Type Rec
   Code As String
   Tags(2) As String
End Type

Public Sub main(ByJava args() as String)
   Dim words(2) As String
   words(1) = "abcdef"
   Mid$(words(1), 2, 3) = "XYZ"
   Dim rec As Rec
   rec.Code = "A-0000"
   Mid$(rec.Code, 4, 2) = "42"
   rec.Tags(0) = "tag"
   Mid(rec.Tags(0), 1) = "T"
   Dim c As New Holder
   c.Field = "hello"
   Mid$(c.Field, 1, 1) = "J"
   Dim v As Variant
   v = "vvv"
   Mid(v, 2) = "W"
   System.out.println(words(1) & " " & rec.Code & " " & rec.Tags(0) & " " & c.Field & " " & v)
   c.Inside
   System.out.println(c.Ten() & " " & c.Ten & " " & (c.Ten() + 1))
   c.X = 7
   c.X(2) = 8
   System.out.println(c.X & " " & c.X(2))
   System.out.println(("x" Like "[]x") & " " & ("" Like "[]") & " " & ("ab" Like "a[]b") & " " & ("ab" Like "a[]") & " " & ("b" Like "*[]b"))
End Sub
' expect: aXYZef A-0420 Tag Jello vWv
' expect: own 1T3
' expect: 10 10 11
' expect: 7 8
' expect: True True True False True

'' class Holder
Public Field As String
Private parts(1) As String
Private kept(3) As Integer

Public Property Get Ten() As Integer
   Ten = 10
End Property

Public Property Let X(Optional ByVal i As Integer = 1, ByVal v As Integer)
   kept(i) = v
End Property

Public Property Get X(Optional ByVal i As Integer = 1) As Integer
   X = kept(i)
End Property

Public Sub Inside()
   parts(0) = "own"
   parts(1) = "123"
   Mid$(parts(1), 2, 1) = "T"
   Mid(Field, 1) = "own"
   System.out.println(parts(0) & " " & parts(1))
End Sub
