' An object of the program's own classes has no text: given to a Property Let of a text, or stored into
' a String, it is error 13, Type mismatch, not its Java name. A class with a toString of its own keeps it.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(tryLet())
   System.out.println(tryStore())
   Dim s As String
   s = New Named
   System.out.println(s)
End Sub
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: named

Function tryLet() As String
   On Error GoTo failed
   Dim h As New Holder
   h.Text = New Holder
   tryLet = "stored [" & h.mText & "]"
   Exit Function
failed:
   tryLet = Err.toString()
End Function

Function tryStore() As String
   On Error GoTo failed
   Dim s As String
   s = New Holder
   tryStore = "stored [" & s & "]"
   Exit Function
failed:
   tryStore = Err.toString()
End Function

'' class Holder
Public mText As String
Public Property Let Text(ByVal v As String)
   mText = v
End Property

'' class Named
Public Function toString() As String
   toString = "named"
End Function
