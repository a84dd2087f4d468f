' Statements classic Visual Basic takes: Mid$ (and Mid) stores into an element of an array, a member of a
' record and a field of an object as into a variable, into the result of the function it stands in (of a
' module, a class or a window, with parameters or without), into a member of an Object or a Variant (read
' and stored when the program runs) and into a parameter named like a field or a function of the program;
' a Property Get is read with empty brackets as without;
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
   System.out.println(Own("abc") & " " & OwnWithout() & " " & OwnVariant("hello") & " " & c.Own("abc") & " " & c.OwnWithout())
   Dim w As New Window1
   System.out.println(w.Own("abc") & " " & w.OwnWithout() & " " & Up("abc") & Code("xyz") & " " & c.Named("qq"))
   Dim o As Object
   Set o = New Holder
   o.Field = "late"
   Mid(o.Field, 1, 1) = "L"
   Dim lv As Variant
   Set lv = o
   Mid$(lv.Field, 2, 2) = "AT"
   With o
      Mid(.Field, 4) = "S"
   End With
   System.out.println(o.Field)
   System.out.println(("x" Like "[]x") & " " & ("" Like "[]") & " " & ("ab" Like "a[]b") & " " & ("ab" Like "a[]") & " " & ("b" Like "*[]b"))
End Sub
' expect: aXYZef A-0420 Tag Jello vWv
' expect: own 1T3
' expect: 10 10 11
' expect: 7 8
' expect: Xbc aZc hEYlo abQ ABz
' expect: aNc PLain UbcCyz SqqT
' expect: LATS
' expect: True True True False True

Function Own(ByVal a As String) As String
   Own = a
   Mid$(Own, 1, 1) = "X"
End Function

Function OwnWithout() As String
   OwnWithout = "abc"
   Mid(OwnWithout, 2) = "Z"
End Function

Function OwnVariant(ByVal a As String) As Variant
   OwnVariant = a
   Mid(OwnVariant, 2, 2) = "EY"
End Function

' Field names a field of the class Holder and Code the function below: here each is the parameter.
Function Code(ByVal Field As String) As String
   Mid(Field, 1, 1) = "C"
   Code = Field
End Function

Function Up(ByVal Code As String) As String
   Mid(Code, 1, 1) = "U"
   Up = Code
End Function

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

Public Function Own(ByVal a As String) As String
   Own = a
   Mid$(Own, 3) = "Q"
End Function

Public Function OwnWithout() As String
   OwnWithout = "xyz"
   Mid(OwnWithout, 1, 2) = "AB"
End Function

Public Function Named(ByVal Field As String) As String
   Named = Field
   Mid(Named, 1) = "S"
   Mid(Field, 2) = "T"
   Named = Named & Field
End Function

'' class Window1 extends VB/Usercontrol
Public Function Own(ByVal a As String) As String
   Own = a
   Mid$(Own, 2, 1) = "N"
End Function

Public Function OwnWithout() As Variant
   OwnWithout = "plain"
   Mid(OwnWithout, 1) = "PL"
End Function
