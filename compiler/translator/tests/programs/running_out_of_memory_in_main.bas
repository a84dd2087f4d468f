' A ReDim that runs out of memory while it fills the new array (the array itself fits, its Variants do
' not) is error 7 for main's own handler: the half-made array is let go before the handler runs, so the
' handler has the memory for its work, and the program goes on with room for new arrays.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v() As Variant
   On Error GoTo failed
   ReDim v(10000000)
   System.out.println("not reached")
   Exit Sub
failed:
   System.out.println("main's handler: " & Err.toString() & " " & UBound(v))
   ReDim v(1000)
   v(1000) = "the program goes on"
   System.out.println(v(1000))
End Sub
' jvm: -Xmx64m
' expect: main's handler: Run-time error '7': Out of memory -1
' expect: the program goes on
