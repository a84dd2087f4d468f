' A whole number stored into a narrower whole-number type (a Long into an Integer or a Byte, an Integer into
' a Byte) is error 6, Overflow, beyond that type on every road a value takes into such a place (a variable,
' a module's field, an array element, a ByVal argument, a function's result, a Property Let), as a Double
' or a Variant of the same value is; a value within the type is stored. Whole-number arithmetic keeps its
' wrap-around (a Byte 200 times 2 is 144), and a Case value wider than its selector is compared, not stored.
Import java#lang#System

Dim fieldByte As Byte
Dim fieldInteger As Integer
Dim failure As String  ' what a function raised in storing its result, which its own handler catches

Public Sub main(ByJava args() as String)
   Dim road As Integer
   For road = 1 To 6
      System.out.println(road & ": " & LongIntoByte(road, 300) & " | " & LongIntoByte(road, 255) & " | " & LongIntoInteger(road, 3000000000&) & " | " & LongIntoInteger(road, -2147483648&) & " | " & IntegerIntoByte(road, 70000) & " | " & IntegerIntoByte(road, -1) & " | " & IntegerIntoByte(road, 0))
   Next road
   Dim b As Byte
   b = 200
   b = b * 2
   System.out.println(b)
   ' A Case value is compared with the selector, not stored into it.
   Select Case road
   Case 3000000000&
      System.out.println("beyond")
   Case 7
      System.out.println("seven")
   End Select
End Sub

Function LongIntoByte(ByVal road As Integer, ByVal n As Long) As String
   Dim b As Byte
   Dim a(1) As Byte
   Dim h As New Holder
   On Error GoTo failed
   Select Case road
   Case 1
      b = n
   Case 2
      fieldByte = n
      b = fieldByte
   Case 3
      a(1) = n
      b = a(1)
   Case 4
      b = ByteGiven(n)
   Case 5
      failure = ""
      b = ByteMadeOfLong(n)
      If failure <> "" Then
         LongIntoByte = failure
         Exit Function
      End If
   Case 6
      h.Small = n
      b = h.Small
   End Select
   LongIntoByte = b
   Exit Function
failed:
   LongIntoByte = Err.toString()
End Function

Function LongIntoInteger(ByVal road As Integer, ByVal n As Long) As String
   Dim i As Integer
   Dim a(1) As Integer
   Dim h As New Holder
   On Error GoTo failed
   Select Case road
   Case 1
      i = n
   Case 2
      fieldInteger = n
      i = fieldInteger
   Case 3
      a(1) = n
      i = a(1)
   Case 4
      i = IntegerGiven(n)
   Case 5
      failure = ""
      i = IntegerMadeOfLong(n)
      If failure <> "" Then
         LongIntoInteger = failure
         Exit Function
      End If
   Case 6
      h.Whole = n
      i = h.Whole
   End Select
   LongIntoInteger = i
   Exit Function
failed:
   LongIntoInteger = Err.toString()
End Function

Function IntegerIntoByte(ByVal road As Integer, ByVal k As Integer) As String
   Dim b As Byte
   Dim a(1) As Byte
   Dim h As New Holder
   On Error GoTo failed
   Select Case road
   Case 1
      b = k
   Case 2
      fieldByte = k
      b = fieldByte
   Case 3
      a(1) = k
      b = a(1)
   Case 4
      b = ByteGiven(k)
   Case 5
      failure = ""
      b = ByteMadeOfInteger(k)
      If failure <> "" Then
         IntegerIntoByte = failure
         Exit Function
      End If
   Case 6
      h.Small = k
      b = h.Small
   End Select
   IntegerIntoByte = b
   Exit Function
failed:
   IntegerIntoByte = Err.toString()
End Function

Function ByteGiven(ByVal b As Byte) As Byte
   ByteGiven = b
End Function

Function IntegerGiven(ByVal i As Integer) As Integer
   IntegerGiven = i
End Function

Function ByteMadeOfLong(ByVal n As Long) As Byte
   On Error GoTo failed
   ByteMadeOfLong = n
   Exit Function
failed:
   failure = Err.toString()
End Function

Function ByteMadeOfInteger(ByVal k As Integer) As Byte
   On Error GoTo failed
   ByteMadeOfInteger = k
   Exit Function
failed:
   failure = Err.toString()
End Function

Function IntegerMadeOfLong(ByVal n As Long) As Integer
   On Error GoTo failed
   IntegerMadeOfLong = n
   Exit Function
failed:
   failure = Err.toString()
End Function
' expect: 1: Run-time error '6': Overflow: 300 | 255 | Run-time error '6': Overflow: 3000000000 | -2147483648 | Run-time error '6': Overflow: 70000 | Run-time error '6': Overflow: -1 | 0
' expect: 2: Run-time error '6': Overflow: 300 | 255 | Run-time error '6': Overflow: 3000000000 | -2147483648 | Run-time error '6': Overflow: 70000 | Run-time error '6': Overflow: -1 | 0
' expect: 3: Run-time error '6': Overflow: 300 | 255 | Run-time error '6': Overflow: 3000000000 | -2147483648 | Run-time error '6': Overflow: 70000 | Run-time error '6': Overflow: -1 | 0
' expect: 4: Run-time error '6': Overflow: 300 | 255 | Run-time error '6': Overflow: 3000000000 | -2147483648 | Run-time error '6': Overflow: 70000 | Run-time error '6': Overflow: -1 | 0
' expect: 5: Run-time error '6': Overflow: 300 | 255 | Run-time error '6': Overflow: 3000000000 | -2147483648 | Run-time error '6': Overflow: 70000 | Run-time error '6': Overflow: -1 | 0
' expect: 6: Run-time error '6': Overflow: 300 | 255 | Run-time error '6': Overflow: 3000000000 | -2147483648 | Run-time error '6': Overflow: 70000 | Run-time error '6': Overflow: -1 | 0
'' expect: 144
' expect: seven

'' class Holder
Private mSmall As Byte
Private mWhole As Integer

Public Property Get Small() As Byte
   Small = mSmall
End Property

Public Property Let Small(ByVal value As Byte)
   mSmall = value
End Property

Public Property Get Whole() As Integer
   Whole = mWhole
End Property

Public Property Let Whole(ByVal value As Integer)
   mWhole = value
End Property
