' A Property Get whose parameters are all Optional is read without arguments, each taking its default, as
' a Function declared the same way is called.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As New CS
   System.out.println(c.Scaled)
   System.out.println(c.Scaled(3))
   System.out.println(c.Label)
   System.out.println(c.Label("x"))
   System.out.println(c.Twice)
End Sub
'' class CS
Public Property Get Scaled(Optional ByVal f As Integer = 2) As Integer
   Scaled = 10 * f
End Property

Public Property Get Label(Optional ByVal prefix As String = "no. ", Optional ByVal n As Long = 7) As String
   Label = prefix & n
End Property

Public Function Twice(Optional ByVal f As String = "ab") As String
   Twice = f & f
End Function
' expect: 20
' expect: 30
' expect: no. 7
' expect: x7
' expect: abab
