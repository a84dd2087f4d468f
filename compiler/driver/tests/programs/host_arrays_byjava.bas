' Host (JVM) arrays: the program's arguments, and Java methods that take and give arrays.
Import java#lang#System
Import java#util#Arrays

Public Sub main(ByJava args() as String)
   System.out.println(UBound(args) & " " & LBound(args))
   Dim nums(3) As Integer
   nums(0) = 5
   nums(1) = 3
   nums(2) = 9
   nums(3) = 1
   System.out.println(Arrays.toString(nums))
   System.out.println(SumHost(nums))
   Dim firstTwo() As Integer
   firstTwo = Arrays.copyOf(nums, 2)
   System.out.println(UBound(firstTwo) & " " & firstTwo(1))
End Sub
' expect: -1 0
' expect: [5, 3, 9, 1]
' expect: 113
' expect: 1 3

Public Function SumHost(ByJava v() As Integer) As Long
   Dim i As Integer
   v(0) = 100
   For i = 0 To UBound(v)
      SumHost = SumHost + v(i)
   Next
End Function
