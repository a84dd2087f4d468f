' An array whose element count of all dimensions together cannot be held (ten dimensions of 11 are
' 25,937,424,601 elements) is error 7, Out of memory, before anything is allocated: a ReDim that fails
' leaves the array as it was, and a Dim fails in its own procedure, whose caller goes on.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim b() As Long
   ReDim b(1 To 2, 0 To 3)
   b(2, 3) = 7
   System.out.println(tryReDim(b))
   System.out.println(UBound(b, 1) & " " & UBound(b, 2) & " " & b(2, 3))
   ReDim Preserve b(1 To 2, 0 To 5)
   System.out.println(LBound(b, 1) & " " & UBound(b, 2) & " " & b(2, 3))
   Dim v As Variant
   System.out.println(tryReDimOfVariant(v) & " " & IsEmpty(v))
   ReDim b(100000, 100000, 0 To -1)
   System.out.println("empty " & UBound(b, 1) & " " & UBound(b, 3))
   declareHuge
   System.out.println("main goes on")
End Sub

Function tryReDim(b() As Long) As String
   On Error GoTo failed
   ReDim b(10, 10, 10, 10, 10, 10, 10, 10, 10, 10)
   tryReDim = "no error"
   Exit Function
failed:
   tryReDim = Err.toString()
End Function

Function tryReDimOfVariant(v As Variant) As String
   On Error GoTo failed
   ReDim v(100000, 100000)
   tryReDimOfVariant = "no error"
   Exit Function
failed:
   tryReDimOfVariant = Err.toString()
End Function

Sub declareHuge()
   Dim a(10, 10, 10, 10, 10, 10, 10, 10, 10, 10) As Long
   System.out.println("allocated")
End Sub
' expect: Run-time error '7': Out of memory: 11 * 11 * 11 * 11 * 11 * 11 * 11 * 11 * 11 * 11 elements
' expect: 2 3 7
' expect: 1 5 7
' expect: Run-time error '7': Out of memory: 100001 * 100001 elements True
' expect: empty 100000 -1
' expect: main goes on
' stderr: Run-time error '7': Out of memory: 11 * 11
' exit: 1
