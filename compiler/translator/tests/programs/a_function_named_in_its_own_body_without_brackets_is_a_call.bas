' Inside Function R the statement "R d - 1" calls R, as "Call R(d - 1)" does: a function's name at the
' start of a statement is its result only before "=" (or an element's "(…) ="). With one argument, two
' and none.
Import java#lang#System

Dim ticks As Integer

Public Sub main(ByJava args() as String)
   System.out.println(R(3))
   System.out.println(Pair(2, ""))
   System.out.println(Tick())
End Sub

Function R(ByVal d As Integer) As Integer
   System.out.println("R " & d)
   If d > 0 Then R d - 1
   R = d * 10
End Function

Function Pair(ByVal d As Integer, ByVal s As String) As String
   If d > 0 Then
      Pair d - 1, s & "x"
   End If
   Pair = s & d
   System.out.println("Pair " & Pair)
End Function

Function Tick() As Integer
   ticks = ticks + 1
   If ticks < 3 Then Tick
   Tick = ticks
End Function
' expect: R 3
' expect: R 2
' expect: R 1
' expect: R 0
' expect: 30
' expect: Pair xx0
' expect: Pair x1
' expect: Pair 2
' expect: 2
' expect: 3
