' A Sub without End Sub is a compile error: nothing is written.
Public Sub main(ByJava args() as String)
   Dim x As Integer
' error: Main
