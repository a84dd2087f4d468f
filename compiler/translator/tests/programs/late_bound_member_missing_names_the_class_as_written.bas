' A member an object held late bound lacks is error 438, which names the class as the program writes it
' and the member, for a Java class and for the program's own.
Import java#lang#System
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim o As Object
   Set o = New ArrayList
   System.out.println(Missing(o))
   Dim v As Variant
   Set v = New Plain
   System.out.println(Missing(v))
End Sub

Function Missing(ByVal o As Variant) As String
   On Error GoTo failed
   o.frobnicate 1
   Exit Function
failed:
   Missing = Err.getMessage()
End Function
' expect: Object doesn't support this property or method: ArrayList.frobnicate
' expect: Object doesn't support this property or method: Plain.frobnicate

'' class Plain
Public n As Integer
