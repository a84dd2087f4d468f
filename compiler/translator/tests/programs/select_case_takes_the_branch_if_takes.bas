' Select Case takes the branch that If takes for the same comparisons: each Case value is compared with
' the selector in the common type of the two, not converted into the selector's type first (where 300
' would be 44 for a Byte, 300.5 would be 300 for an Integer and 4294967300 would be 4 or an Overflow).
' Each row shows the branch Select Case takes, then the one of an If chain of the same comparisons.
' A Byte is ordered as 0 to 255 in both; a value from Java compares by its value, as a Variant does.
Import java#lang#System
Import java#util#ArrayList

Sub Row(ByVal label As String, ByVal selected As String, ByVal chosen As String)
   System.out.println(label & ": " & selected & " / " & chosen)
End Sub

Function ByteSelect(ByVal b As Byte) As String
   Dim limit As Byte
   limit = 250
   Select Case b
   Case 300, 290 To 310
      ByteSelect = "300"
   Case Is > limit
      ByteSelect = "> 250"
   Case 100 To 255
      ByteSelect = "100 To 255"
   Case Is < 128
      ByteSelect = "< 128"
   Case Else
      ByteSelect = "else"
   End Select
End Function

Function ByteIf(ByVal b As Byte) As String
   Dim limit As Byte
   limit = 250
   If b = 300 Or (b >= 290 And b <= 310) Then
      ByteIf = "300"
   ElseIf b > limit Then
      ByteIf = "> 250"
   ElseIf b >= 100 And b <= 255 Then
      ByteIf = "100 To 255"
   ElseIf b < 128 Then
      ByteIf = "< 128"
   Else
      ByteIf = "else"
   End If
End Function

Function IntegerSelect(ByVal i As Integer) As String
   Dim far As Long
   far = 4294967300&
   Select Case i
   Case 300.5
      IntegerSelect = "300.5"
   Case far
      IntegerSelect = "a Long of 4294967300"
   Case 4294967300#
      IntegerSelect = "4294967300#"
   Case 5&, -6&
      IntegerSelect = "5& or -6&"
   Case 1.5 To 2.5
      IntegerSelect = "1.5 To 2.5"
   Case Else
      IntegerSelect = "else"
   End Select
End Function

Function IntegerIf(ByVal i As Integer) As String
   Dim far As Long
   far = 4294967300&
   If i = 300.5 Then
      IntegerIf = "300.5"
   ElseIf i = far Then
      IntegerIf = "a Long of 4294967300"
   ElseIf i = 4294967300# Then
      IntegerIf = "4294967300#"
   ElseIf i = 5& Or i = -6& Then
      IntegerIf = "5& or -6&"
   ElseIf i >= 1.5 And i <= 2.5 Then
      IntegerIf = "1.5 To 2.5"
   Else
      IntegerIf = "else"
   End If
End Function

' Every operator of Is, with an Integer selector beside a Double.
Function OperatorsSelect(ByVal i As Integer) As String
   Dim r As String
   Select Case i
   Case Is = 1.5
      r = r & " ="
   End Select
   Select Case i
   Case Is <> 1.5
      r = r & " <>"
   End Select
   Select Case i
   Case Is < 1.5
      r = r & " <"
   End Select
   Select Case i
   Case Is <= 1.5
      r = r & " <="
   End Select
   Select Case i
   Case Is > 1.5
      r = r & " >"
   End Select
   Select Case i
   Case >= 1.5
      r = r & " >="
   End Select
   OperatorsSelect = Trim(r)
End Function

Function OperatorsIf(ByVal i As Integer) As String
   Dim r As String
   If i = 1.5 Then r = r & " ="
   If i <> 1.5 Then r = r & " <>"
   If i < 1.5 Then r = r & " <"
   If i <= 1.5 Then r = r & " <="
   If i > 1.5 Then r = r & " >"
   If i >= 1.5 Then r = r & " >="
   OperatorsIf = Trim(r)
End Function

Function VariantSelect(ByVal v As Variant) As String
   Select Case v
   Case 2.5
      VariantSelect = "2.5"
   Case 1 To 2
      VariantSelect = "1 To 2"
   Case "abc"
      VariantSelect = "abc"
   Case Is > 100
      VariantSelect = "> 100"
   Case Else
      VariantSelect = "else"
   End Select
End Function

Function VariantIf(ByVal v As Variant) As String
   If v = 2.5 Then
      VariantIf = "2.5"
   ElseIf v >= 1 And v <= 2 Then
      VariantIf = "1 To 2"
   ElseIf v = "abc" Then
      VariantIf = "abc"
   ElseIf v > 100 Then
      VariantIf = "> 100"
   Else
      VariantIf = "else"
   End If
End Function

' A number selector beside a text reads the text as a number.
Function TextOfNumberSelect(ByVal i As Integer) As String
   Select Case i
   Case "7.5"
      TextOfNumberSelect = "7.5"
   Case "08"
      TextOfNumberSelect = "08"
   Case Else
      TextOfNumberSelect = "else"
   End Select
End Function

Public Sub main(ByJava args() as String)
   Dim n As Variant, values As Variant
   values = Array(200, 10, 44, 120, 251, 255, 0)
   For Each n In values
      Row "Byte " & n, ByteSelect(n), ByteIf(n)
   Next
   values = Array(300, 4, 5, -6, 2, 1)
   For Each n In values
      Row "Integer " & n, IntegerSelect(n), IntegerIf(n)
   Next
   values = Array(1, 2)
   For Each n In values
      Row "Is against 1.5 of Integer " & n, OperatorsSelect(n), OperatorsIf(n)
   Next
   values = Array(2.5, 2, 1.5, "abc", 1000, "x")
   For Each n In values
      Row "Variant " & n, VariantSelect(n), VariantIf(n)
   Next
   values = Array("b", "B", "C", "a", "A", "10")
   For Each n In values
      Row "Binary " & n, TextSelect(n), TextIf(n)
      Row "Text " & n, TextSelectText(n), TextIfText(n)
   Next
   values = Array(8, 7)
   For Each n In values
      System.out.println("Integer " & n & " beside a text: " & TextOfNumberSelect(n))
   Next

   ' A value from Java (an Object) compares by its value, as a Variant holding it does, and with an
   ' object as that object.
   Dim l As New ArrayList
   l.add(3)
   l.add(1.5)
   l.add(2)
   l.add("abc")
   l.add(l)
   Dim k As Integer
   For k = 0 To l.size() - 1
      Select Case l.get(k)
      Case 2
         System.out.println("from Java: 2")
      Case 1 To 2
         System.out.println("from Java: 1 To 2")
      Case "abc"
         System.out.println("from Java: abc")
      Case l
         System.out.println("from Java: the list itself")
      Case Is > 1
         System.out.println("from Java: > 1")
      Case Else
         System.out.println("from Java: else")
      End Select
   Next
End Sub
' expect: Byte 200: 100 To 255 / 100 To 255
' expect: Byte 10: < 128 / < 128
' expect: Byte 44: < 128 / < 128
' expect: Byte 120: 100 To 255 / 100 To 255
' expect: Byte 251: > 250 / > 250
' expect: Byte 255: > 250 / > 250
' expect: Byte 0: < 128 / < 128
' expect: Integer 300: else / else
' expect: Integer 4: else / else
' expect: Integer 5: 5& or -6& / 5& or -6&
' expect: Integer -6: 5& or -6& / 5& or -6&
' expect: Integer 2: 1.5 To 2.5 / 1.5 To 2.5
' expect: Integer 1: else / else
' expect: Is against 1.5 of Integer 1: <> < <= / <> < <=
' expect: Is against 1.5 of Integer 2: <> > >= / <> > >=
' expect: Variant 2.5: 2.5 / 2.5
' expect: Variant 2: 1 To 2 / 1 To 2
' expect: Variant 1.5: 1 To 2 / 1 To 2
' expect: Variant abc: abc / abc
' expect: Variant 1000: > 100 / > 100
' expect: Variant x: > 100 / > 100
' expect: Binary b: b To d / b To d
' expect: Text b: b To d / b To d
' expect: Binary B: else / else
' expect: Text B: b To d / b To d
' expect: Binary C: else / else
' expect: Text C: b To d / b To d
' expect: Binary a: else / else
' expect: Text a: < B / < B
' expect: Binary A: < B / < B
' expect: Text A: < B / < B
' expect: Binary 10: 10 / 10
' expect: Text 10: 10 / 10
' expect: Integer 8 beside a text: 08
' expect: Integer 7 beside a text: else
' expect: from Java: > 1
' expect: from Java: 1 To 2
' expect: from Java: 2
' expect: from Java: abc
' expect: from Java: the list itself
'' module Binary
Function TextSelect(ByVal s As String) As String
   Select Case s
   Case "b" To "d"
      TextSelect = "b To d"
   Case 10
      TextSelect = "10"
   Case Is < "B"
      TextSelect = "< B"
   Case Else
      TextSelect = "else"
   End Select
End Function

Function TextIf(ByVal s As String) As String
   If s >= "b" And s <= "d" Then
      TextIf = "b To d"
   ElseIf s = 10 Then
      TextIf = "10"
   ElseIf s < "B" Then
      TextIf = "< B"
   Else
      TextIf = "else"
   End If
End Function
'' module Text
Option Compare Text
Function TextSelectText(ByVal s As String) As String
   Select Case s
   Case "b" To "d"
      TextSelectText = "b To d"
   Case 10
      TextSelectText = "10"
   Case Is < "B"
      TextSelectText = "< B"
   Case Else
      TextSelectText = "else"
   End Select
End Function

Function TextIfText(ByVal s As String) As String
   If s >= "b" And s <= "d" Then
      TextIfText = "b To d"
   ElseIf s = 10 Then
      TextIfText = "10"
   ElseIf s < "B" Then
      TextIfText = "< B"
   Else
      TextIfText = "else"
   End If
End Function
