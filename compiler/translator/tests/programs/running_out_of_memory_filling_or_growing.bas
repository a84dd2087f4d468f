' Memory that runs out while an array of texts is filled, or while a ReDim Preserve grows an array of
' several dimensions, is error 7 for the procedure's own handler, main's too: the handler has the room to
' let the array go (Erase), an array that grew keeps its bounds and values, and the program goes on.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a() As String
   Dim i As Long
   On Error GoTo h
   ReDim a(10000000)
   For i = 0 To 10000000
      a(i) = "item" & i
   Next
   System.out.println("not reached")
   Exit Sub
h:
   Erase a
   System.out.println("main's handler: " & Err.toString() & " " & (i > 1000) & " " & UBound(a))
   System.out.println("doubles: " & GrowDoubles())
   System.out.println("longs: " & GrowLongs())
   System.out.println("texts: " & FillTexts())
   System.out.println("texts again: " & FillTexts())
   ReDim a(1 To 2, 1 To 3)
   a(2, 3) = "kept"
   ReDim Preserve a(1 To 2, 1 To 5)
   a(1, 5) = "new"
   System.out.println("a Preserve that fits: " & a(2, 3) & " " & a(1, 5) & "[" & a(2, 4) & "] " & UBound(a, 1) & " " & UBound(a, 2))
   ReDim Preserve a(1 To 2, 1 To 2)
   System.out.println("cut back: " & UBound(a, 2) & " " & LBound(a, 2))
End Sub

Function FillTexts() As String
   Dim a() As String
   Dim i As Long
   On Error GoTo h
   ReDim a(10000000)
   For i = 0 To 10000000
      a(i) = "item" & i
   Next
   FillTexts = "not reached"
   Exit Function
h:
   Erase a
   FillTexts = Err.toString()
End Function

Function GrowDoubles() As String
   Dim a() As Double
   On Error GoTo h
   ReDim a(1 To 1000, 1 To 5000)
   a(1000, 5000) = 2.5
   ReDim Preserve a(1 To 1000, 1 To 20000)
   GrowDoubles = "not reached"
   Exit Function
h:
   GrowDoubles = Err.toString() & " " & UBound(a, 1) & " " & UBound(a, 2) & " " & a(1000, 5000)
End Function

Function GrowLongs() As String
   Dim a() As Long
   On Error GoTo h
   ReDim a(1 To 1000, 1 To 5000, 0 To 1)
   a(1000, 5000, 1) = 7
   ReDim Preserve a(1 To 1000, 1 To 5000, 0 To 4)
   GrowLongs = "not reached"
   Exit Function
h:
   GrowLongs = Err.toString() & " " & UBound(a, 2) & " " & UBound(a, 3) & " " & a(1000, 5000, 1)
End Function
' jvm: -Xmx128m
' expect: main's handler: Run-time error '7': Out of memory True -1
' expect: doubles: Run-time error '7': Out of memory 1000 5000 2.5
' expect: longs: Run-time error '7': Out of memory 5000 1 7
' expect: texts: Run-time error '7': Out of memory
' expect: texts again: Run-time error '7': Out of memory
' expect: a Preserve that fits: kept new[] 2 5
' expect: cut back: 2 1
