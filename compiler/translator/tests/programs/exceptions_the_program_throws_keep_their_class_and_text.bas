' A Java exception the program throws itself reaches a handler as itself, with its class and its text, and
' one no handler catches is shown by its class and text. The same classes raised by Java's library are the
' language's errors still: an index past a list's end is error 9, a text that is no number given to Java
' error 13.
Import java#lang#System
Import java#lang#IllegalArgumentException
Import java#lang#NumberFormatException
Import java#lang#IndexOutOfBoundsException
Import java#util#ArrayList
Import java#math#BigInteger
Import VBA#VBRuntimeError

Public Sub main(ByJava args() as String)
   Dim k As Integer
   For k = 1 To 5
      System.out.println(caught(k))
   Next
   checkSize(-1)
   System.out.println("main goes on")
End Sub

Function caught(ByVal road As Integer) As String
   On Error GoTo failed
   Dim l As New ArrayList
   Select Case road
   Case 1
      Throw New IllegalArgumentException("bad size")
   Case 2
      Throw New NumberFormatException("no number: x")
   Case 3
      Throw New IndexOutOfBoundsException("row 12")
   Case 4
      System.out.println(l.get(3))
   Case 5
      Dim b As New BigInteger("abc")
   End Select
   caught = "no error"
   Exit Function
failed:
   Dim e As VBRuntimeError
   If IsClass(Err, VBRuntimeError) Then
      Set e = Err
      caught = "error " & e.getNumber()
   Else
      caught = IsClass(Err, IllegalArgumentException) & " " & IsClass(Err, NumberFormatException) & " " & _
               IsClass(Err, IndexOutOfBoundsException) & " " & Err.getMessage()
   End If
End Function

Sub checkSize(ByVal n As Integer)
   If n < 0 Then Throw New IllegalArgumentException("size " & n)
End Sub
' expect: True False False bad size
' expect: True True False no number: x
' expect: False False True row 12
' expect: error 9
' expect: error 13
' expect: main goes on
' stderr: IllegalArgumentException: size -1
' stderr lacks: Invalid procedure call
' exit: 1
