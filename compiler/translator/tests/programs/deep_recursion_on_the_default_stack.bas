' Each method declares the operand stack its code needs, so a frame of a plain recursive function is
' small and 5,000 calls deep fit the JVM's default stack.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(Depth(5000))
   System.out.println(Sum(4000, 0))
End Sub

Function Depth(ByVal n As Long) As Long
   If n = 0 Then
      Depth = 0
   Else
      Depth = 1 + Depth(n - 1)
   End If
End Function

Function Sum(ByVal n As Integer, ByVal total As Long) As Long
   If n = 0 Then Sum = total Else Sum = Sum(n - 1, total + n)
End Function
' expect: 5000
' expect: 8002000
