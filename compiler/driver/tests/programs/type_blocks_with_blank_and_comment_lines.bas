' A blank line or a comment line inside a Type block, between its members or just before End Type, is
' passed over as anywhere else: the members are those written.
Import java#lang#System

Public Type Account

   ' the key
   Code As String

   Balance As Double
   ' a remark before the end

End Type

Private Type Pair
   a As Integer
   b As Integer
   ' nothing after this line but the end
End Type

Public Sub main(ByJava args() as String)
   Dim acc As Account
   acc.Code = "K1"
   acc.Balance = 2.5
   Dim p As Pair
   p.a = 3
   p.b = 4
   System.out.println(acc.Code & " " & acc.Balance & " " & (p.a + p.b))
   Dim m As New Ledger
   System.out.println(m.Describe())
End Sub
' expect: K1 2.5 7
' expect: L 1

'' class Ledger
Private Type Entry
   Name As String
   ' the count

   Count As Long

End Type

Public Function Describe() As String
   Dim e As Entry
   e.Name = "L"
   e.Count = 1
   Describe = e.Name & " " & e.Count
End Function
