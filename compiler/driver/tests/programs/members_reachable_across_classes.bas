' What other classes may use: Public and Friend members, Private ones of another object of the same class.
Import java#lang#System
Public Sub main(ByJava args() as String)
   Dim a As New Account
   Dim b As New Account
   a.Deposit 10
   b.Deposit 5
   a.Absorb b
   System.out.println(a.Balance & " " & b.Balance)
   System.out.println(a.Describe())
   System.out.println(Shared.Greeting())
End Sub
' expect: 15 0
' expect: account of 15

'' class Account
Private mBalance As Long

Public Sub Deposit(ByVal n As Long)
   mBalance = mBalance + n
End Sub

Public Sub Absorb(ByVal other As Account)
   mBalance = mBalance + other.mBalance
   other.mBalance = 0
   other.Clear
End Sub

Private Sub Clear()
End Sub

Public Property Get Balance() As Long
   Balance = mBalance
End Property

Friend Function Describe() As String
   Describe = "account of " & mBalance
End Function

'' module Shared
Public Function Greeting() As String
   Greeting = "hello " & Secret()
End Function

Private Function Secret() As String
   Secret = "there"
End Function
' expect: hello there
