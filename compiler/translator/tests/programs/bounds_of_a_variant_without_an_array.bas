' UBound, LBound and the elements of a Variant that holds no array (Empty, a number) are the language's
' Type mismatch (error 13), caught by On Error like every run-time error, not a Java exception.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Dim a(3) As Integer
   Dim which As Integer
   For which = 1 To 5
      System.out.println(bounds(which))
   Next
   v = a
   System.out.println(LBound(v) & " " & UBound(v))
   System.out.println(upper(v))
   Dim unset As Variant
   System.out.println(upper(unset))
   System.out.println("still running")
End Sub

Private Function bounds(ByVal which As Integer) As String
   Dim v As Variant
   Dim n As Integer
   If which = 4 Then v = 5
   On Error GoTo failed
   If which = 1 Or which = 4 Then n = UBound(v)
   If which = 2 Then n = LBound(v)
   If which = 3 Then n = v(0)
   If which = 5 Then v(0) = 1
   bounds = "no error"
   Exit Function
failed:
   bounds = which & ": " & Err.toString()
End Function

' No handler of its own: the default one reports the error.
Function upper(v As Variant) As Integer
   upper = UBound(v)
End Function
' expect: 1: Run-time error '13': Type mismatch: Empty
' expect: 2: Run-time error '13': Type mismatch: Empty
' expect: 3: Run-time error '13': Type mismatch: Empty
' expect: 4: Run-time error '13': Type mismatch: 5
' expect: 5: Run-time error '13': Type mismatch: Empty
' expect: 0 3
' expect: 3
' expect: 0
' expect: still running
' stderr: Run-time error '13': Type mismatch: Empty
' exit: 1
