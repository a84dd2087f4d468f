' A one-letter text stored into a Char is its letter, as a Java char parameter takes it, also from a
' Variant; any other text is a type mismatch. A Byte is a Byte in TypeName and VarType, alone and in a
' Variant, and a Byte given to Java reads back 0 to 255 as a number and as a text on every road.
Import java#lang#System
Import java#lang#Character
Import java#util#ArrayList

Public Sub main(ByJava args() as String)
   Dim c As Char
   c = "A"
   System.out.println(AscW(c))
   c = ChrW(66)
   System.out.println(AscW(c))
   c = "5"
   System.out.println(AscW(c))
   Dim v As Variant
   v = "7"
   c = v
   System.out.println(AscW(c))
   System.out.println(Character.isDigit(v) & " " & Character.isLetter(v))
   v = "x"
   System.out.println(Character.toUpperCase(v))
   v = 67
   c = v
   System.out.println(AscW(c))
   Dim road As Integer
   For road = 1 To 3
      System.out.println(road & ": " & storeIntoChar(road))
   Next

   Dim b As Byte
   b = 7
   Dim r As Variant
   r = b
   System.out.println(TypeName(CByte(3)) & " " & VarType(CByte(3)) & " " & TypeName(b) & " " & VarType(b))
   System.out.println(TypeName(r) & " " & VarType(r) & " " & r)
   Dim copy As Variant
   copy = r
   System.out.println(TypeName(copy) & " " & (copy + 1) & " " & TypeName(CVar(b)))
   System.out.println(kindOf(b) & " " & kindOf(200))

   Dim l As New ArrayList
   b = 195
   l.add(b)
   Dim s As String
   s = l.get(0)
   System.out.println(s & " " & CStr(l.get(0)) & " " & Format(l.get(0)) & " " & Format(l.get(0), "000"))
   Debug.Print l.get(0)
   v = l.get(0)
   System.out.println(TypeName(v) & " " & v)
End Sub

Function kindOf(x As Variant) As String
   kindOf = TypeName(x)
End Function

Function storeIntoChar(road As Integer) As String
   On Error GoTo failed
   Dim c As Char
   If road = 1 Then c = "AB"
   If road = 2 Then c = ""
   If road = 3 Then
      Dim v As Variant
      v = "12"
      c = v
   End If
   storeIntoChar = "stored " & AscW(c)
   Exit Function
failed:
   storeIntoChar = Err.toString()
End Function
' expect: 65
' expect: 66
' expect: 53
' expect: 55
' expect: True False
' expect: X
' expect: 67
' expect: 1: Run-time error '13': Type mismatch: "AB"
' expect: 2: Run-time error '13': Type mismatch: ""
' expect: 3: Run-time error '13': Type mismatch: "12"
' expect: Byte 17 Byte 17
' expect: Byte 17 7
' expect: Byte 8 Byte
' expect: Byte Integer
' expect: 195 195 195 195
' expect: 195
' expect: Byte 195
