'' class Counter
Implements java#lang#Runnable
Public Event Changed(ByVal value As Long)
Private count As Long

Private Sub Class_Initialize()
   count = 0
End Sub

Public Property Get Value() As Long
   Value = count
End Property

Public Property Let Value(ByVal n As Long)
   count = n
   RaiseEvent Changed(n)
End Property

Public Sub run()
   Dim o As Object
   Set o = Me
   If TypeOf o Is Counter Then count = count + 1
   ReDim Preserve arr(10)
End Sub
