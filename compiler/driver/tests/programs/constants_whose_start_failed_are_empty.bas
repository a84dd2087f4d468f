' A constant whose value failed as its module started (a divisor made of typed constants that is zero
' then: an untyped constant's zero is known to the build, which refuses the division) is shown as error 11. Reading it afterwards gives the empty value of its type, and so do the
' fields behind it that the start never reached: 0, "", Empty or an empty array, never a Java null. What
' the start had set before the failure stays.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("C1 [" & Limits.C1 & "] " & IsEmpty(Limits.C1))
   System.out.println("L1 " & Limits.L1 & ", Before " & Limits.Before)
   System.out.println("After [" & Limits.After & "] " & Len(Limits.After) & " " & UBound(Limits.Cells) & " " & IsEmpty(Limits.Total))
   System.out.println("S1 [" & Texts.S1 & "] " & Len(Texts.S1) & " [" & UCase(Texts.S1) & "]")
   System.out.println("N1 " & Texts.N1)
End Sub
' expect: C1 [0] False
' expect: L1 0, Before set
' expect: After [] 0 -1 True
' expect: S1 [] 0 []
' expect: N1 0
' stderr: Run-time error '11': Division by zero
' stderr lacks: NullPointerException
' stderr lacks: Exception in thread
' exit: 1

'' module Limits
Public Const Before As String = "set"
Public Const Z0 As Long = 0
Public Const C1 = 7 \ Z0
Public Const L1 As Long = 5
Public After As String
Public Cells(3) As Long
Public Total As Variant

'' module Texts
Public Const Z As Long = 0
Public Const S1 As String = "x" & (1 \ Z)
Public Const N1 As Integer = 4
