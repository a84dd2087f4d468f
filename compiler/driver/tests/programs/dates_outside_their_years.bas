' A date lies in the years 100 to 9999: DateSerial and DateAdd beyond them are the language's error 5
' (Invalid procedure call or argument); a two-digit year is one of 1930 to 2029.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(serial(-1, 1, 1))
   System.out.println(serial(-32768, 1, 1))
   System.out.println(serial(10000, 1, 1))
   System.out.println(serial(9999, 12, 32))
   System.out.println(serial(9999, 12, 31))
   System.out.println(serial(100, 1, 1))
   System.out.println(serial(5, 1, 1))
   System.out.println(serial(99, 12, 31))
   System.out.println(added("yyyy", 1, DateSerial(9999, 1, 1)))
   System.out.println(added("d", -1, DateSerial(100, 1, 1)))
   System.out.println(added("m", 1, DateSerial(9999, 11, 30)))
   System.out.println(yearOf(-1))
   System.out.println("still running")
End Sub

Private Function serial(ByVal y As Integer, ByVal m As Integer, ByVal d As Integer) As String
   On Error GoTo failed
   serial = Year(DateSerial(y, m, d)) & "-" & Month(DateSerial(y, m, d)) & "-" & Day(DateSerial(y, m, d))
   Exit Function
failed:
   serial = Err.toString()
End Function

' No handler of its own: the default one reports the error and the function gives its result so far.
Function yearOf(ByVal y As Integer) As Integer
   yearOf = Year(DateSerial(y, 1, 1))
End Function

Private Function added(ByVal interval As String, ByVal n As Integer, ByVal d As Date) As String
   On Error GoTo failed
   added = CStr(DateAdd(interval, n, d))
   Exit Function
failed:
   added = Err.toString()
End Function
' expect: Run-time error '5': Invalid procedure call or argument: DateSerial(-1, 1, 1)
' expect: Run-time error '5': Invalid procedure call or argument: DateSerial(-32768, 1, 1)
' expect: Run-time error '5': Invalid procedure call or argument: DateSerial(10000, 1, 1)
' expect: Run-time error '5': Invalid procedure call or argument: DateSerial(9999, 12, 32)
' expect: 9999-12-31
' expect: 100-1-1
' expect: 2005-1-1
' expect: 1999-12-31
' expect: Run-time error '5': Invalid procedure call or argument: DateAdd("yyyy", 1)
' expect: Run-time error '5': Invalid procedure call or argument: DateAdd("d", -1)
' expect: 12/30/9999
' expect: 0
' expect: still running
' stderr: Run-time error '5': Invalid procedure call or argument: DateSerial(-1, 1, 1)
' exit: 1
