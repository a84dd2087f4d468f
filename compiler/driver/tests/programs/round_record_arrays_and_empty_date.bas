Import java#lang#System
Import java#lang#Math

Public Type Cell
   x As Integer
   name As String
End Type

Public Sub main(ByJava args() as String)
   System.out.println(Round(2.5) & " " & Round(3.5) & " " & Round(-2.5))
   System.out.println(Round(2.345, 2))
   System.out.println(Math.round(2.5))
   Dim rs(3) As Cell
   rs(0).x = 1
   rs(3).name = "last"
   System.out.println(rs(0).x & " " & rs(1).x & " [" & rs(2).name & "] " & rs(3).name)
   rs(1).x = 7
   ReDim Preserve rs(5)
   rs(5).x = 5
   System.out.println(rs(0).x & " " & rs(1).x & " " & rs(4).x & " " & rs(5).x)
   ReDim rs(2)
   rs(2).x = 2
   System.out.println(rs(0).x & " " & rs(2).x)
   Dim grid(1, 2) As Cell
   grid(1, 2).x = 12
   System.out.println(grid(0, 0).x & " " & grid(1, 2).x)
   Dim d As Date
   System.out.println(Year(d) & "-" & Month(d) & "-" & Day(d))
   If d = CDate(0) Then System.out.println("day zero")
End Sub
' expect: 2 4 -2
' expect: 2.34
' expect: 3
' expect: 1 0 [] last
' expect: 1 7 0 5
' expect: 0 2
' expect: 0 12
' expect: 1899-12-30
' expect: day zero
