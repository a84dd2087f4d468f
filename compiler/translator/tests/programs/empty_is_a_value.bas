' Empty is a value of the language: it empties a Variant, compares as Empty does, and is no name a
' store or a read can make a variable of.
Option Explicit
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant, arr As Variant
   v = 5
   System.out.println(TypeName(Empty) & " " & VarType(Empty) & " " & IsEmpty(Empty))
   System.out.println((v = Empty) & " " & IsEmpty(v))
   v = Empty
   System.out.println((v = Empty) & " " & IsEmpty(v) & " " & TypeName(v) & " " & (v = 0) & " [" & v & "]")
   arr = Array(1, 2)
   arr = Empty
   System.out.println(IsArray(arr) & " " & IsEmpty(arr))
   Dim s As String, n As Integer
   s = Empty
   n = Empty
   System.out.println("[" & s & "] " & n)
   Select Case v
   Case Empty: System.out.println("empty case")
   Case Else: System.out.println("other case")
   End Select
End Sub
' expect: Empty 0 True
' expect: False False
' expect: True True Empty True []
' expect: False True
' expect: [] 0
' expect: empty case
