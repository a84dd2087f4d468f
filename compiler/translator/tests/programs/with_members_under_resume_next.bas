' Under On Error Resume Next every source line is a place to go on at, so no value may lie on the stack
' where a line starts. A With member's target is loaded as the first piece of the statement that uses it
' (not on the With line): member calls of an object that is Nothing fail and the next line runs, in every
' kind of statement, and every class the build writes is one the JVM accepts.
Import java#lang#System

Public Sub main(ByJava args() as String)
    Dim o As Object, s As Variant, q As New Part, i As Integer, t As String
    On Error Resume Next
    s = "kept"
    With o
        s = .Item("x")
        System.out.println(s)
        If .Count > 1 Then s = 2
        Select Case .Count
        Case 1
            s = 3
        End Select
        For i = .First To .Last
            s = 4
        Next
        t = "a" & .Name & _
            "b" & .Name
        Do While .Busy
            s = 5
        Loop
        s = 1: s = .Item(2): t = .Name
        System.out.println(s)
    End With
    With q
        .Size = 7
        .Name = "gear"
        t = CStr(.Size) & Mid(.Name, 2, 2)
        System.out.println(t)
        Select Case 7
        Case .Size
            System.out.println("seven")
        End Select
        s = IIf(.Size > 3, .Inner.Size, 0)
        System.out.println(.Inner.Size)
    End With
    System.out.println("done")
End Sub
' expect: kept
' expect: 1
' expect: 7ea
' expect: seven
' expect: done
'' class Part
Public Name As String
Public Size As Integer
Public Inner As Part
