' Java's numbers meet the language's rules on every road. Stored into a Byte, Integer, Long or Double,
' a BigInteger, BigDecimal, AtomicLong or a Byte of Java is converted as CByte, CInt, CLng and CDbl
' convert (halves to even, error 6 beyond the type), typed as their own class, as a Number, as what a
' collection hands out or held in a Variant. Read as a text, a Java number is the language's text of it.
' A String given Java's null holds "", and a Char given to Java goes as a Character.
Import java#lang#System
Import java#lang#Number
Import java#util#ArrayList
Import java#util#HashMap
Import java#math#BigInteger
Import java#math#BigDecimal
Import java#util#concurrent#atomic#AtomicLong

Public Sub main(ByJava args() as String)
   Dim big As BigInteger
   Dim exact As BigDecimal
   Dim count As AtomicLong
   Dim i As Integer
   Dim b As Byte
   Dim l As ArrayList
   Dim m As HashMap
   Dim s As String
   Dim names(1) As String
   Dim ch As Char
   Dim v As Variant
   ' one row per Java number: into an Integer, a Long, a Byte and a Double
   Dim numbers As New ArrayList
   numbers.add(New BigInteger("3000000000"))
   numbers.add(New BigInteger("12345678901234567890"))
   numbers.add(New BigInteger("9223372036854775807"))
   numbers.add(New BigInteger("300"))
   numbers.add(New BigDecimal("2.7"))
   numbers.add(New BigDecimal("3.5"))
   numbers.add(New BigDecimal("2.5"))
   numbers.add(New BigDecimal("1E+400"))
   numbers.add(New AtomicLong(3000000000&))
   b = 195
   numbers.add(b)
   Dim k As Integer
   For k = 0 To numbers.size() - 1
      System.out.println(numbers.get(k) & ": " & IntoInteger(numbers.get(k)) & " | " & IntoLong(numbers.get(k)) & _
                         " | " & IntoByte(numbers.get(k)) & " | " & IntoDouble(numbers.get(k)))
   Next
   ' typed as their own class, as an element and in a Variant
   big = New BigInteger("3000000000")
   System.out.println(StoredFromClass(big) & " | " & StoredFromElement(numbers, 0) & " | " & StoredFromVariant(big))
   exact = New BigDecimal("3.5")
   i = exact
   count = New AtomicLong(7)
   System.out.println(i & " " & CInt(exact) & " " & CLng(New BigDecimal("-2.5")) & " " & (count + 1))
   ' texts
   l = New ArrayList()
   l.add(2#)
   l.add(1E+20)
   l.add(b)
   l.add(0.5)
   s = l.get(0)
   System.out.println(s)
   s = l.get(1)
   System.out.println(s)
   System.out.println("a=" & l.get(0) & " " & l.get(1) & " " & l.get(2) & " " & l.get(3))
   System.out.println(Str(l.get(2)) & " " & Str(l.get(0)) & " " & CStr(l.get(2)))
   names(0) = l.get(0)
   System.out.println(names(0))
   ' a String given Java's null
   s = System.getProperty("zantro.no.such.property")
   names(1) = System.getProperty("zantro.no.such.property")
   System.out.println("[" & s & "] " & IsEmpty(s) & " " & Len(s) & " " & (s = "") & " " & IsEmpty(names(1)))
   v = s
   System.out.println(TypeName(v) & " " & IsEmpty(v))
   ' a Char given to Java
   ch = "x"
   l.add(ch)
   m = New HashMap()
   m.put(ch, 1)
   System.out.println(l.get(4) & " " & m.toString() & " " & m.get(ch) & " " & m.containsKey("x"))
End Sub

Function IntoInteger(ByVal o As Object) As String
   Dim n As Number
   Dim i As Integer
   On Error GoTo failed
   n = o
   i = n
   IntoInteger = i
   Exit Function
failed:
   IntoInteger = Err.getMessage()
End Function

Function IntoLong(ByVal o As Object) As String
   Dim n As Number
   Dim x As Long
   On Error GoTo failed
   n = o
   x = n
   IntoLong = x
   Exit Function
failed:
   IntoLong = Err.getMessage()
End Function

Function IntoByte(ByVal o As Object) As String
   Dim n As Number
   Dim b As Byte
   On Error GoTo failed
   n = o
   b = n
   IntoByte = b
   Exit Function
failed:
   IntoByte = Err.getMessage()
End Function

Function IntoDouble(ByVal o As Object) As String
   Dim n As Number
   Dim d As Double
   On Error GoTo failed
   n = o
   d = n
   IntoDouble = d
   Exit Function
failed:
   IntoDouble = Err.getMessage()
End Function

Function StoredFromClass(ByVal big As BigInteger) As String
   Dim i As Integer
   On Error GoTo failed
   i = big
   StoredFromClass = i
   Exit Function
failed:
   StoredFromClass = Err.toString()
End Function

Function StoredFromElement(ByVal l As ArrayList, ByVal k As Integer) As String
   Dim i As Integer
   On Error GoTo failed
   i = l.get(k)
   StoredFromElement = i
   Exit Function
failed:
   StoredFromElement = Err.toString()
End Function

Function StoredFromVariant(ByVal v As Variant) As String
   Dim i As Integer
   On Error GoTo failed
   i = v
   StoredFromVariant = i
   Exit Function
failed:
   StoredFromVariant = Err.toString()
End Function
' expect: 3000000000: Overflow: 3000000000 | 3000000000 | Overflow: 3000000000 | 3000000000
' expect: 12345678901234567890: Overflow: 12345678901234567890 | Overflow: 12345678901234567890 | Overflow: 12345678901234567890 | 1.23456789012346E+19
' expect: 9223372036854775807: Overflow: 9223372036854775807 | 9223372036854775807 | Overflow: 9223372036854775807 | 9.22337203685478E+18
' expect: 300: 300 | 300 | Overflow: 300 | 300
' expect: 2.7: 3 | 3 | 3 | 2.7
' expect: 3.5: 4 | 4 | 4 | 3.5
' expect: 2.5: 2 | 2 | 2 | 2.5
' expect: 1E+400: Overflow: 1E+400 | Overflow: 1E+400 | Overflow: 1E+400 | Overflow: 1E+400
' expect: 3000000000: Overflow: 3000000000 | 3000000000 | Overflow: 3000000000 | 3000000000
' expect: 195: 195 | 195 | 195 | 195
' expect: Run-time error '6': Overflow: 3000000000 | Run-time error '6': Overflow: 3000000000 | Run-time error '6': Overflow: 3000000000
' expect: 4 4 -2 8
' expect: 2
' expect: 1E+20
' expect: a=2 1E+20 195 0.5
' expect:  195  2 195
' expect: 2
' expect: [] False 0 True False
' expect: String False
' expect: x {x=1} 1 False
