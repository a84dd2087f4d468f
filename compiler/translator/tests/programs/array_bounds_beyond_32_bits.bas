' Array bounds and subscripts are 32-bit. A bound beyond that range is error 6, Overflow, and a subscript
' beyond it error 9, each naming the number written, never cut to 2147483647 (which made
' ReDim a(3000000000 To 3000000005) one element, and a(3000000000) and a(3000000005) the same one).
' Every bound within the range works, the lowest and the highest included.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim b() As Long
   ReDim b(-2147483648 To -2147483640)
   b(-2147483648) = 1
   b(-2147483640) = 9
   System.out.println(LBound(b) & " " & UBound(b) & " " & b(-2147483648) & " " & b(-2147483640))
   Dim c() As String
   ReDim c(2147483640 To 2147483647)
   c(2147483647) = "top"
   System.out.println((UBound(c) - LBound(c) + 1) & " " & c(2147483647))
   ReDim Preserve c(2147483640 To 2147483647)
   System.out.println(c(2147483647))
   Dim v As Variant
   v = c
   ReDim Preserve v(2147483640 To 2147483647)
   System.out.println(v(2147483647))
   System.out.println(tryReDim(3000000000, 3000000005))
   System.out.println(tryReDim(-3000000000, 1))
   System.out.println(tryDim())
   System.out.println(tryDimOfTwo())
   System.out.println(tryRead(b, 3000000000))
   System.out.println(tryRead(b, -2147483649))
   System.out.println(tryWrite(b, 3000000005))
   System.out.println(tryReadOfTwo(2147483648))
   System.out.println(tryDimension(b, 4294967297))
End Sub

Function tryDimension(b() As Long, d As Long) As String
   On Error GoTo failed
   tryDimension = "upper bound " & UBound(b, d)
   Exit Function
failed:
   tryDimension = Err.toString()
End Function

Function tryReDim(lower As Long, upper As Long) As String
   On Error GoTo failed
   Dim a() As Integer
   ReDim a(lower To upper)
   tryReDim = "elements: " & (UBound(a) - LBound(a) + 1)
   Exit Function
failed:
   tryReDim = Err.toString()
End Function

Function tryDim() As String
   On Error GoTo failed
   Dim a(3000000000 To 3000000005) As Long
   tryDim = "elements: " & (UBound(a) - LBound(a) + 1)
   Exit Function
failed:
   tryDim = Err.toString()
End Function

Function tryDimOfTwo() As String
   On Error GoTo failed
   Dim a(1, -3000000000 To 0) As Long
   tryDimOfTwo = "no error"
   Exit Function
failed:
   tryDimOfTwo = Err.toString()
End Function

Function tryRead(b() As Long, i As Long) As String
   On Error GoTo failed
   tryRead = "value " & b(i)
   Exit Function
failed:
   tryRead = Err.toString()
End Function

Function tryWrite(b() As Long, i As Long) As String
   On Error GoTo failed
   b(i) = 5
   tryWrite = "stored"
   Exit Function
failed:
   tryWrite = Err.toString()
End Function

Function tryReadOfTwo(i As Double) As String
   On Error GoTo failed
   Dim m(1, 1) As Long
   tryReadOfTwo = "value " & m(0, i)
   Exit Function
failed:
   tryReadOfTwo = Err.toString()
End Function
' expect: -2147483648 -2147483640 1 9
' expect: 8 top
' expect: top
' expect: top
' expect: Run-time error '6': Overflow: the array bound 3000000000 is outside -2147483648 To 2147483647
' expect: Run-time error '6': Overflow: the array bound -3000000000 is outside -2147483648 To 2147483647
' expect: Run-time error '6': Overflow: the array bound 3000000000 is outside -2147483648 To 2147483647
' expect: Run-time error '6': Overflow: the array bound -3000000000 is outside -2147483648 To 2147483647
' expect: Run-time error '9': Subscript out of range: 3000000000
' expect: Run-time error '9': Subscript out of range: -2147483649
' expect: Run-time error '9': Subscript out of range: 3000000005
' expect: Run-time error '9': Subscript out of range: 2147483648
' expect: Run-time error '9': Subscript out of range: 4294967297
