' What classic programs write in forms the language does not take, written as it takes them: every
' argument of a call (the value the parameter has when left out), a Next for each loop, a ReDim for each
' array, an array declared before its ReDim under Option Explicit, and a procedure of a Windows library
' declared with WinApi, which builds and whose call is run-time error 48 on Linux.
Option Explicit
Import java#lang#System
Private WinApi Function GetTickCount Lib "kernel32" () As Long

Public Sub main(ByJava args() as String)
   Dim i As Integer, j As Integer
   Dim a() As Variant, x() As Integer, y() As Integer
   System.out.println(MsgBox("Done", vbOKOnly, "Title"))
   System.out.println(FormatNumber(-5, 0, vbUseDefault, vbTrue) & " " & FormatNumber(0.5, 1, vbUseDefault) & " " & FormatCurrency(-5, 0, vbUseDefault, vbTrue) & " " & FormatPercent(0.5, 0, vbUseDefault, vbUseDefault, vbFalse) & " " & FormatNumber(-5, -1, vbUseDefault, vbTrue))
   System.out.println(Replace("abcABC", "b", "X", 1, -1, vbTextCompare))
   Report 7, 2, 9
   For i = 1 To 2
      For j = 1 To 3
      Next j
   Next i
   System.out.println(i & " " & j)
   ReDim x(3): ReDim y(4)
   ReDim a(2)
   a(2) = "z"
   System.out.println(UBound(x) & " " & UBound(y) & " " & UBound(a) & " " & a(2))
   System.out.println(GetTickCount())
   System.out.println("after")
End Sub

Sub Report(ByVal a As Integer, Optional ByVal b As Integer = 2, Optional ByVal c As Integer = 3)
   System.out.println(a & " " & b & " " & c)
End Sub
' expect: 1
' expect: (5) 0.5 ($5) 50% (5.00)
' expect: aXcAXC
' expect: 7 2 9
' expect: 3 4
' expect: 3 4 2 z
' expect: 0
' expect: after
' stderr: Title: Done
' stderr: Run-time error '48': Can't call "GetTickCount" of the library "kernel32"
' exit: 1
