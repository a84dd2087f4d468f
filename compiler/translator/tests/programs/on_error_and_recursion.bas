Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a As Integer
   Dim b As Integer
   On Error Resume Next
   b = 0
   a = 10 / b
   System.out.println("resumed")
   a = 10 \ b
   System.out.println("resumed again")
   System.out.println(safe(10, 0))
   System.out.println(safe(10, 2))
   System.out.println(fact(20))
   System.out.println(fib(15))
End Sub

Private Function safe(ByVal x As Long, ByVal y As Long) As Long
   On Error GoTo failed
   safe = x \ y
   Exit Function
failed:
   safe = -1
End Function

Public Function fact(ByVal n As Long) As Long
   If n <= 1 Then
      fact = 1
   Else
      fact = n * fact(n - 1)
   End If
End Function

Public Function fib(n As Integer) As Long
   If n < 2 Then fib = n Else fib = fib(n - 1) + fib(n - 2)
End Function
' expect: resumed
' expect: resumed again
' expect: -1
' expect: 5
' expect: 2432902008176640000
' expect: 610
