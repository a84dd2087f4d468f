' An interface's Property Get and Let, written with or without an access word, are called through the
' interface on the class that implements them (the JVM loads an interface only when its procedures are
' Public).
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As PersonalData
   Set p = New Person
   p.Name = "Ada"
   p.Age = 36
   System.out.println(p.Name & " " & p.Age)
End Sub
' expect: Ada 36

'' interface PersonalData
Property Get Name() As String
End Property

Property Let Name(ByVal value As String)
End Property

Public Property Get Age() As Integer
End Property

Public Property Let Age(ByVal value As Integer)
End Property

'' class Person
Implements PersonalData
Private mName As String
Private mAge As Integer

Public Property Get Name() As String
   Name = mName
End Property

Public Property Let Name(ByVal value As String)
   mName = value
End Property

Public Property Get Age() As Integer
   Age = mAge
End Property

Public Property Let Age(ByVal value As Integer)
   mAge = value
End Property
