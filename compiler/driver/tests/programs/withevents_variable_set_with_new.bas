' A WithEvents variable set with New (with and without arguments), replaced, and set to Nothing.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim s As New Shop
   s.Open
End Sub
' expect: sold 2 by first
' expect: sold 5 by second
' expect: done

'' class Seller
Public Event Sold(ByVal count As Integer, ByVal who As String)
Private myName As String

Public Sub Seller()
   myName = "first"
End Sub

Public Sub Seller(ByVal n As String)
   myName = n
End Sub

Public Sub Sell(ByVal count As Integer)
   RaiseEvent Sold(count, myName)
End Sub

'' class Shop
Dim WithEvents seller1 As Seller

Public Sub Open()
   Set seller1 = New Seller
   seller1.Sell(2)
   Set seller1 = New Seller("second")
   seller1.Sell(5)
   Set seller1 = Nothing
   System.out.println("done")
End Sub

Private Sub seller1_Sold(ByVal count As Integer, ByVal who As String)
   System.out.println("sold " & count & " by " & who)
End Sub
