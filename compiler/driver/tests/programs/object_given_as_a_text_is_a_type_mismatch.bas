' An object of the program's own classes has no text: given to a Property Let of a text, or stored into
' a String, it is error 13, Type mismatch, not its Java name; held in a Variant too, on every road to a text
' (a String, a ByVal String argument, a Property Let of a String, a text joined). A class with a toString
' of its own keeps it.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(tryLet())
   System.out.println(tryStore())
   Dim s As String
   s = New Named
   System.out.println(s)
   Dim road As Integer
   For road = 1 To 5
      System.out.println(throughAVariant(road))
   Next
End Sub
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: named
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: Run-time error '13': Type mismatch: an object of the class Holder
' expect: stored [named named]

Function throughAVariant(ByVal road As Integer) As String
   On Error GoTo failed
   Dim h As New Holder
   Dim v As Variant
   Dim s As String
   Set v = New Holder
   Select Case road
   Case 1
      s = v
   Case 2
      s = taken(v)
   Case 3
      h.Text = v
      s = h.mText
   Case 4
      s = "[" & v & "]"
   Case 5
      Set v = New Named
      s = v & " " & taken(v)
   End Select
   throughAVariant = "stored [" & s & "]"
   Exit Function
failed:
   throughAVariant = Err.toString()
End Function

Function taken(ByVal s As String) As String
   taken = s
End Function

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
