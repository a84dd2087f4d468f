' A ParamArray procedure is found wherever its file stands in the project: a class calls a module's
' that comes after it, the module calls the class's that comes before it; early bound, late bound through
' an Object or a Variant, and by CallByName. A Property Get takes a ParamArray too, read from outside
' its class and from inside it. Each row: who calls, how, what comes back.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim e As New Early
   Dim o As Object
   Dim v As Variant
   Set o = e
   Set v = e
   System.out.println("class calls a later module: " & e.CountThree())
   System.out.println("module calls an earlier class: " & Later.JoinOfEarly())
   System.out.println("early bound: " & e.Join("-", "a", "b", "c"))
   System.out.println("through an Object: " & o.Join("-", "a", "b"))
   System.out.println("through a Variant: " & v.Join("+", 1, 2, 3, 4))
   System.out.println("none left over: [" & o.Join("-") & "]")
   System.out.println("by CallByName: " & CallByName(o, "Join", vbMethod, "*", "x", "y"))
   System.out.println("Property Get: " & e.Sum(1, 2, 3) & " " & e.Sum())
   System.out.println("Property Get through an Object: " & o.Sum(4, 5))
   System.out.println("Property Get inside its class: " & e.SumInside())
   System.out.println("module's own: " & Cnt(7, 8))
End Sub

'' class Early
Public Function Join(ByVal sep As String, ParamArray parts()) As String
   Dim i As Integer
   For i = 0 To UBound(parts)
      If i > 0 Then Join = Join & sep
      Join = Join & parts(i)
   Next
End Function

Public Function CountThree() As Integer
   CountThree = Cnt(1, 2, 3)
End Function

Public Property Get Sum(ParamArray xs()) As Integer
   Dim x
   For Each x In xs
      Sum = Sum + x
   Next
End Property

Public Function SumInside() As Integer
   SumInside = Sum(10, 20)
End Function

'' module Later
Public Function Cnt(ParamArray xs()) As Integer
   Cnt = UBound(xs) + 1
End Function

Public Function JoinOfEarly() As String
   Dim e As New Early
   JoinOfEarly = e.Join(",", 1, 2)
End Function
' expect: class calls a later module: 3
' expect: module calls an earlier class: 1,2
' expect: early bound: a-b-c
' expect: through an Object: a-b
' expect: through a Variant: 1+2+3+4
' expect: none left over: []
' expect: by CallByName: x*y
' expect: Property Get: 6 0
' expect: Property Get through an Object: 9
' expect: Property Get inside its class: 30
' expect: module's own: 2
