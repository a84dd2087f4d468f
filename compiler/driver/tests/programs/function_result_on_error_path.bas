' A Function whose result is read on the error-handler path still verifies: the result starts at its
' type's default.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(safeDivide(10, 2))
   System.out.println(safeDivide(1, 0))
End Sub

Private Function safeDivide(ByVal a As Long, ByVal b As Long) As Long
   On Error GoTo failed
   safeDivide = a \ b
   Exit Function
failed:
   safeDivide = -1
End Function
' expect: 5
' expect: -1
