' A WithEvents variable of another object set with New: through the object (k.source), through Me and
' through a With block on Me. The events reach the handler of the object that holds the variable, also
' when another object or a module made the connector.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim first As New Keeper
   Dim second As New Keeper
   first.myName = "first"
   second.myName = "second"
   Set first.source = New Src
   first.source.Fire("from main")
   second.Adopt(first)
   first.source.Fire("from second")
   first.Renew
   first.source.Fire("through Me")
   first.RenewWith
   first.source.Fire("through With")
   Set first.source = Nothing
   If first.source Is Nothing Then System.out.println("released")
End Sub
' expect: first heard from main
' expect: first heard from second
' expect: first heard through Me
' expect: first heard through With
' expect: released

'' class Src
Public Event Ping(ByVal text As String)

Public Sub Fire(ByVal text As String)
   RaiseEvent Ping(text)
End Sub

'' class Keeper
Public WithEvents source As Src
Public myName As String

Public Sub Adopt(ByVal other As Keeper)
   Set other.source = New Src
End Sub

Public Sub Renew()
   Set Me.source = New Src
End Sub

Public Sub RenewWith()
   With Me
      Set .source = New Src
   End With
End Sub

Private Sub source_Ping(ByVal text As String)
   System.out.println(myName & " heard " & text)
End Sub
