' A GoTo from a running handler to a label before it ends the handler, as classic's Resume label does: the
' next error enters the handler again, so a retry loop retries. A GoTo within the handler leaves it running.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(retry(3))
   System.out.println(retry(1))
   System.out.println(guarded())
End Sub

Private Function retry(ByVal attempts As Integer) As String
   Dim n As Integer, zero As Integer
again:
   On Error GoTo failed
   n = n + 1
   zero = 1 \ zero
   retry = "done"
   Exit Function
failed:
   System.out.println("attempt " & n)
   If n < attempts Then GoTo again
   retry = "gave up after " & n
End Function

Private Function guarded() As String
   On Error GoTo failed
   inner
   guarded = "returned"
   Exit Function
failed:
   guarded = "caller's handler: " & Err.getMessage()
End Function

Sub inner()
   Dim zero As Integer
   On Error GoTo failed
   zero = 1 \ zero
   Exit Sub
failed:
   System.out.println("inner handler")
   GoTo report
report:
   zero = 2 \ zero
End Sub
' expect: attempt 1
' expect: attempt 2
' expect: attempt 3
' expect: gave up after 3
' expect: attempt 1
' expect: gave up after 1
' expect: inner handler
' expect: caller's handler: Division by zero
