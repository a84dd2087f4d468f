' An object that is Nothing read as a value has none: every conversion of it is error 91, also of
' Java's null (a HashMap's missing key), and so is a Variant array element given it without Set. A null
' element of a Java array read back is Nothing, and a Variant that holds Nothing has no value.
Import java#lang#System
Import java#util#HashMap
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim o As Thing
   Dim m As New HashMap
   Dim i As Integer
   For i = 0 To 12
      System.out.println(Attempt(i, o) & " " & Attempt(i, m.get("missing")))
   Next
   Dim a(1) As Variant
   System.out.println(StoreInto(a, m.get("missing")) & " " & StoreInto(a, o) & " " & IsEmpty(a(0)))
   Dim things(1) As Thing
   Set things(0) = New Thing
   Dim l As New ArrayList
   l.add things
   back = l.get(0)
   System.out.println((back(1) Is Nothing) & " " & (back(0) Is Nothing) & " " & IsEmpty(back(1)))
   ' A Variant that holds Nothing has no value either.
   Dim held As Variant
   Set held = Nothing
   System.out.println(HeldRead(0, held) & " | " & HeldRead(1, held) & " | " & HeldRead(2, held) & " | " & HeldRead(1, m.get("missing")))
End Sub

Function HeldRead(which As Integer, x As Variant) As String
   On Error GoTo failed
   Select Case which
   Case 0: HeldRead = Str(x)
   Case 1: HeldRead = Val(x)
   Case 2: HeldRead = Format(x, "0.00")
   End Select
   Exit Function
failed:
   HeldRead = Err.getMessage()
End Function

Function Attempt(which As Integer, x As Object) As String
   On Error GoTo failed
   Dim s As String
   Select Case which
   Case 0: s = CStr(x)
   Case 1: s = Str(x)
   Case 2: s = CDbl(x)
   Case 3: s = CInt(x)
   Case 4: s = CLng(x)
   Case 5: s = CByte(x)
   Case 6: s = CSng(x)
   Case 7: s = CCur(x)
   Case 8: s = CBool(x)
   Case 9: s = CDate(x)
   Case 10: s = Val(x)
   Case 11: s = UCase(x)
   Case 12: s = Len(x)
   End Select
   Attempt = "read " & s
   Exit Function
failed:
   Attempt = Err.getMessage()
End Function

Function StoreInto(a() As Variant, x As Object) As String
   On Error GoTo failed
   a(0) = x
   StoreInto = "stored"
   Exit Function
failed:
   StoreInto = Err.getMessage()
End Function

'' class Thing
Public n As Integer
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set
' expect: Object variable or With block variable not set Object variable or With block variable not set True
' expect: True False False
' expect: Object variable or With block variable not set | Object variable or With block variable not set | Object variable or With block variable not set | Object variable or With block variable not set
