' Memory that runs out raises error 7, Out of memory: a handler takes it, an unhandled one is shown once
' without a Java trace, and the program goes on, with room for new texts and objects. (The run's heap is
' kept small: doubling a text forty times would otherwise take gigabytes before it fails.)
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim list As ArrayList
   System.out.println("doubled: " & Doubled())
   System.out.println("variants: " & ManyVariants())
   Unguarded
   list = New ArrayList()
   list.add("the program goes on")
   System.out.println(list.get(0))
End Sub

Function Doubled() As String
   Dim s As String
   Dim i As Integer
   On Error GoTo failed
   s = "ab"
   For i = 1 To 40
      s = s & s
   Next
   Doubled = "not reached"
   Exit Function
failed:
   Doubled = Err.toString()
End Function

Function ManyVariants() As String
   Dim a() As Variant
   On Error GoTo failed
   ReDim a(100000000)
   ManyVariants = "not reached"
   Exit Function
failed:
   ManyVariants = Err.toString()
End Function

Sub Unguarded()
   Dim s As String
   Dim i As Integer
   s = "ab"
   For i = 1 To 40
      s = s & s
   Next
   System.out.println("not reached either")
End Sub
' jvm: -Xmx64m
' expect: doubled: Run-time error '7': Out of memory
' expect: variants: Run-time error '7': Out of memory
' expect: the program goes on
' stderr: Run-time error '7': Out of memory
' stderr lacks: OutOfMemoryError
' stderr lacks: at 
' exit: 1
