' For Each runs over main's args (a Java array, empty here), a ByJava array parameter and an array
' parameter; an array stored into an element of a Variant array is kept by the element.
Sub Show(a() As Integer)
   Dim x
   For Each x In a
      Debug.Print x
   Next
End Sub

Sub ShowJava(ByJava words() As String)
   Dim w As String
   For Each w In words
      Debug.Print w & "!"
   Next
End Sub

Public Sub main(ByJava args() as String)
   Dim v(2) As Integer
   v(0) = 1: v(1) = 2: v(2) = 3
   Show v
   ShowJava args
   Dim s
   For Each s In args
      Debug.Print "arg " & s
   Next
   Dim tests(2)
   Dim one(1)
   one(1) = "x"
   tests(1) = one
   Dim nums
   nums = Array(4, 5, 6)
   Dim g(1)
   g(0) = nums
   Debug.Print UBound(tests(1)) & " " & UBound(g(0))
   Dim held
   held = tests(1)
   Debug.Print held(1)
End Sub
' expect: 1
' expect: 2
' expect: 3
' expect: 1 2
' expect: x
