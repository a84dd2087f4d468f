Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a As Animal
   a = MakeAnimal("Rex", 3)
   System.out.println(a.Describe())
   Dim b As Animal
   Set b = New Animal
   System.out.println(b.Describe())
   Dim c As Animal
   c = New Animal("Tom", 5)
   System.out.println(c.Older().Describe())
   Dim zoo(2) As Animal
   Set zoo(0) = a
   Set zoo(1) = c
   Set zoo(2) = New Animal("Kit", 1)
   Dim i As Integer
   For i = 0 To 2
      System.out.println(zoo(i).name)
   Next
   Dim x As Animal
   For Each x In zoo
      System.out.println(x.age)
   Next
End Sub
' expect: Rex is 3
' expect: nobody is 0
' expect: Tom is 6
' expect: Rex
' expect: Tom
' expect: Kit
' expect: 3
' expect: 5
' expect: 1

Public Function MakeAnimal(ByVal n As String, ByVal years As Integer) As Animal
   Dim r As Animal
   r = New Animal(n, years)
   MakeAnimal = r
End Function

'' class Animal
Public name As String
Public age As Integer

Public Sub Animal()
   name = "nobody"
End Sub

Public Sub Animal(ByVal n As String, ByVal years As Integer)
   name = n
   age = years
End Sub

Public Function Describe() As String
   Describe = name & " is " & age
End Function

Public Function Older() As Animal
   Dim o As New Animal(name, age + 1)
   Set Older = o
End Function
