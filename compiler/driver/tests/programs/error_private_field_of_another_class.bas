' A field the class declares Private is refused outside the class at compile time (the JVM would refuse it).
Public Sub main(ByJava args() as String)
   Dim c As New Counter
   c.count = 5
End Sub

'' class Counter
Private count As Long
' error: Main.jsrc (line 4): 'count' is Private to the class 'Counter'.
