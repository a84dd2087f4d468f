' Byte, Single and Boolean arrays keep their element type through stores, ReDim Preserve, Erase, For Each,
' several dimensions and passing to Java.
Import java#lang#System
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   Dim y() As Byte
   Dim f() As Single
   Dim b() As Boolean
   Dim i As Integer
   Dim e As Variant
   Dim total As Double
   ReDim y(3)
   ReDim f(2)
   ReDim b(2)
   For i = 0 To 3
      y(i) = i * 80
   Next
   y(0) = 255
   System.out.println(y(0) & " " & y(3) & " " & (CLng(y(3)) + y(3)))
   ' Bytes are ordered as 0 to 255 beside each other too.
   System.out.println((y(0) > y(1)) & " " & (y(2) < y(1)) & " " & (y(3) >= y(0)) & " " & (y(1) <= y(2)))
   f(0) = 0.1
   f(1) = 1 / 3
   f(2) = 2.5
   System.out.println(f(0) & " " & f(1) & " " & f(2) * 2)
   b(1) = True
   b(2) = 7
   System.out.println(b(0) & " " & b(1) & " " & b(2) & " " & CInt(b(1)) & " " & Not b(0))
   ReDim Preserve y(5)
   ReDim Preserve f(3)
   ReDim Preserve b(0 To 3)
   System.out.println(y(3) & " " & y(5) & " " & UBound(y) & " " & f(2) & " " & f(3) & " " & b(1) & " " & b(3))
   ReDim Preserve y(1)
   System.out.println(y(0) & " " & y(1) & " " & UBound(y))
   total = 0
   For Each e In f
      total = total + e
   Next
   System.out.println(total > 2.93 And total < 2.94)
   i = 0
   For Each e In b
      If e Then i = i + 1
   Next
   System.out.println(i)
   For Each e In y
      total = total + e
   Next
   System.out.println(CLng(total))
   System.out.println(Arrays.toString(f) & " " & Arrays.toString(b))
   System.out.println(sumBytes(y) & " " & countTrue(b) & " " & y(0))
   Erase y
   Erase f
   Erase b
   ReDim y(1)
   ReDim f(1)
   ReDim b(1)
   System.out.println(y(1) & " " & f(1) & " " & b(1))
   Dim g(1, 2) As Byte
   g(1, 2) = 200
   g(0, 1) = 3
   System.out.println(g(1, 2) + g(0, 1) & " " & UBound(g, 1) & " " & UBound(g, 2))
   Dim h() As Boolean
   ReDim h(1, 1)
   h(1, 0) = True
   ReDim Preserve h(1, 2)
   System.out.println(h(1, 0) & " " & h(1, 2) & " " & UBound(h, 2))
End Sub

Public Function sumBytes(ByJava v() As Byte) As Long
   Dim i As Integer
   For i = 0 To UBound(v)
      sumBytes = sumBytes + (v(i) And 255)
   Next
End Function

Public Function countTrue(ByJava v() As Boolean) As Integer
   Dim i As Integer
   For i = 0 To UBound(v)
      If v(i) Then countTrue = countTrue + 1
   Next
End Function
' expect: 255 240 480
' expect: True False False True
' expect: 0.1 0.3333333 5
' expect: False True True -1 True
' expect: 240 0 5 2.5 0 True False
' expect: 255 80 1
' expect: true
' expect: 2
' expect: 338
' expect: [0.1, 0.33333334, 2.5, 0.0] [false, true, true, false]
' expect: 335 2 255
' expect: 0 0 False
' expect: 203 1 2
' expect: True False 2
