' A number stored into a Boolean is True when it is not 0, as CBool makes it, from every type of number and
' on every road a value takes into a Boolean (a variable, a module's field, an array element, a ByVal
' argument, a function's result, a Property Let): never its whole part (0.4 is True), nor its low 32 bits
' (2^32 is True), nor the number itself (a Boolean given 5 equals True).
Import java#lang#System

Dim field As Boolean

Public Sub main(ByJava args() as String)
   Dim b As Boolean
   Dim i As Integer
   Dim n As Long
   Dim d As Double
   Dim f As Single
   Dim c As Currency
   Dim y As Byte
   Dim s As String
   b = 0.4
   System.out.println(b & " " & (b = True))
   i = 5
   b = i
   System.out.println(b & " " & (b = True) & " " & CInt(b))
   n = 4294967296&
   b = n
   System.out.println(b & " " & (b = True))
   d = -0.4
   f = 0.4
   c = 0.0001
   y = 2
   s = "0.4"
   i = 0
   Dim t As String
   b = d
   t = b
   b = f
   t = t & " " & b
   b = c
   t = t & " " & b
   b = y
   t = t & " " & b
   b = s
   t = t & " " & b
   b = i
   System.out.println(t & " " & b)
   field = 0.5
   Dim a(1) As Boolean
   a(1) = 0.5
   Dim h As New Holder
   h.Flag = 0.5
   System.out.println((field = True) & " " & (a(1) = True) & " " & Given(0.5) & " " & (Made(0.5) = True) & " " & (h.Flag = True))
End Sub

Function Given(ByVal b As Boolean) As Boolean
   Given = b = True
End Function

Function Made(ByVal d As Double) As Boolean
   Made = d
End Function
' expect: True True
' expect: True True -1
' expect: True True
' expect: True True True True True False
' expect: True True True True True

'' class Holder
Private mFlag As Boolean

Public Property Get Flag() As Boolean
   Flag = mFlag
End Property

Public Property Let Flag(ByVal value As Boolean)
   mFlag = value
End Property
