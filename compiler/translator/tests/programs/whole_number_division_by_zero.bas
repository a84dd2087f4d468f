' A whole-number division (\ or Mod) by zero is the language's error 11, as every other run-time error is
' worded: a handler under On Error catches that error, and one nothing catches is reported in those words.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim which As Integer
   For which = 1 To 7
      System.out.println(divided(which))
   Next
   System.out.println(divided(0))
   System.out.println(resumed())
   System.out.println(Remainder(7, 0))
   System.out.println("still running")
End Sub

' Divides 7 by a zero of one type each: Integer \ and Mod, Long \ and Mod, Byte Mod, a Variant \, a
' divisor computed in place. 0 divides by 2 in every form.
Private Function divided(ByVal which As Integer) As String
   Dim i As Integer
   Dim n As Integer
   Dim l As Long
   Dim m As Long
   Dim b As Byte
   Dim c As Byte
   Dim v As Variant
   i = 7: l = 7: b = 7: v = 0
   If which = 0 Then
      n = 2: m = 2: c = 2: v = 2
      divided = (i \ n) & " " & (i Mod n) & " " & (l \ m) & " " & (l Mod m) & " " & (b Mod c) & " " & (i \ v)
      Exit Function
   End If
   On Error GoTo failed
   If which = 1 Then i = i \ n
   If which = 2 Then i = i Mod n
   If which = 3 Then l = l \ m
   If which = 4 Then l = l Mod m
   If which = 5 Then b = b Mod c
   If which = 6 Then i = i \ v
   If which = 7 Then l = l Mod (m * 3)
   divided = "no error"
   Exit Function
failed:
   divided = which & ": " & Err.toString()
End Function

Private Function resumed() As String
   Dim zero As Long
   On Error Resume Next
   resumed = "before"
   resumed = resumed & (5 \ zero)
   resumed = resumed & " after"
End Function

' No handler of its own: the default one reports the error and the run ends with a failure status.
Function Remainder(ByVal x As Long, ByVal y As Long) As Long
   Remainder = x Mod y
End Function
' expect: 1: Run-time error '11': Division by zero
' expect: 2: Run-time error '11': Division by zero
' expect: 3: Run-time error '11': Division by zero
' expect: 4: Run-time error '11': Division by zero
' expect: 5: Run-time error '11': Division by zero
' expect: 6: Run-time error '11': Division by zero
' expect: 7: Run-time error '11': Division by zero
' expect: 3 1 3 1 1 3
' expect: before after
' expect: 0
' expect: still running
' stderr: Run-time error '11': Division by zero
' exit: 1
