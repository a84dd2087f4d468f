' What a procedure's own Dim raises (a bound below its lower bound, an array too large to hold) is that
' procedure's error: its On Error takes it, and without one it ends that procedure alone, whose caller
' goes on with its next statement. A Dim inside a block, whose array is made as the procedure starts,
' fails there, in that procedure too.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(negativeBound())
   System.out.println(tooLarge())
   System.out.println(underResumeNext())
   unhandled
   System.out.println("main goes on")
   inBlock
   System.out.println("main goes on again")
End Sub

Function negativeBound() As String
   On Error GoTo failed
   Dim a(-5) As Long
   negativeBound = "no error"
   Exit Function
failed:
   negativeBound = "own handler: " & Err.toString()
End Function

Function tooLarge() As String
   On Error GoTo failed
   Dim b(10, 10, 10, 10, 10, 10, 10, 10, 10, 10) As Long
   tooLarge = "no error"
   Exit Function
failed:
   tooLarge = "own handler: " & Err.toString()
End Function

Function underResumeNext() As String
   On Error Resume Next
   Dim c(-1 To -3) As String
   underResumeNext = "resumed, " & (UBound(c) - LBound(c) + 1) & " elements"
End Function

Sub unhandled()
   Dim d(-3) As Integer
   System.out.println("not reached")
End Sub

Sub inBlock()
   Dim i As Long
   For i = 1 To 2
      Dim e(-7) As Double
      System.out.println("not reached in the block")
   Next
End Sub
' expect: own handler: Run-time error '9': Subscript out of range: bounds 0 To -5
' expect: own handler: Run-time error '7': Out of memory: 11 * 11 * 11 * 11 * 11 * 11 * 11 * 11 * 11 * 11 elements
' expect: resumed, 0 elements
' expect: main goes on
' expect: main goes on again
' stderr: Run-time error '9': Subscript out of range: bounds 0 To -3
' stderr: Run-time error '9': Subscript out of range: bounds 0 To -7
' stderr lacks: Exception in thread
' exit: 1
