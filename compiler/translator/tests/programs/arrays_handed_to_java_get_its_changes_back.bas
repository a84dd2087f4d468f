' An array of the program given to a Java method that takes a Java array holds, when the call returns,
' what the method did to it: Arrays.sort sorts it, Arrays.fill fills it, also through a parameter and
' with another such call among the arguments.
Import java#lang#System
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim a(1 To 5) As Integer
   Dim d(2) As Double
   Dim s(2) As String
   Dim b(2) As Byte
   Dim f(1) As Single
   Dim t(1) As Boolean
   a(1) = 5: a(2) = 3: a(3) = 9: a(4) = 1: a(5) = 7
   Arrays.sort(a)
   System.out.println(a(1) & " " & a(2) & " " & a(3) & " " & a(4) & " " & a(5))
   Arrays.fill(d, 1.5)
   System.out.println(d(0) + d(1) + d(2))
   s(0) = "pear": s(1) = "apple": s(2) = "fig"
   Arrays.sort(s)
   System.out.println(s(0) & " " & s(1) & " " & s(2))
   Arrays.fill(b, CByte(250))
   System.out.println(b(0) & " " & b(1) & " " & b(2))
   Arrays.fill(f, 0.25)
   Arrays.fill(t, True)
   System.out.println(f(1) & " " & t(0))
   Arrays.fill(d, Arrays.binarySearch(a, 7))
   System.out.println(d(0) & " " & d(2))
   sortIt(s, "kiwi")
   System.out.println(s(0) & " " & s(1) & " " & s(2))
End Sub

Sub sortIt(x() As String, first As String)
   x(2) = first
   Arrays.sort(x)
End Sub
' expect: 1 3 5 7 9
' expect: 4.5
' expect: apple fig pear
' expect: 250 250 250
' expect: 0.25 True
' expect: 3 3
' expect: apple fig kiwi
