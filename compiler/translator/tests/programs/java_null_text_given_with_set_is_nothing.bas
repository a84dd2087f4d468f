' A text Java hands out as null (a reader's readLine at the end, a property not set), given with Set to
' a Variant, an untyped local, an element of a Variant array or a Variant field, is Nothing: the reading
' loop ends. Given without Set it is read as a text; a String holds "".
Import java#lang#System
Import java#io#BufferedReader
Import java#io#StringReader

Public Sub main(ByJava args() as String)
   Dim br As New BufferedReader(New StringReader("one" & vbLf & "two"))
   Dim line
   Dim count As Integer
   Set line = br.readLine()
   Do While Not line Is Nothing
      count = count + 1
      If count > 5 Then Exit Do
      Set line = br.readLine()
   Loop
   System.out.println(count & " " & TypeName(line))
   Dim v As Variant
   Set v = System.getProperty("no.such")
   Set undeclared = System.getProperty("no.such")
   Dim a(1) As Variant
   Set a(1) = System.getProperty("no.such")
   Dim h As New Holder
   Set h.held = System.getProperty("no.such")
   System.out.println((v Is Nothing) & " " & (undeclared Is Nothing) & " " & (a(1) Is Nothing) & " " & (h.held Is Nothing))
   Set v = System.getProperty("java.version")
   System.out.println((v Is Nothing) & " " & TypeName(v) & " " & (Len(v) > 0))
   Dim s As String
   s = System.getProperty("no.such")
   Dim w As Variant
   w = System.getProperty("no.such")
   System.out.println("[" & s & "] " & TypeName(w) & " [" & w & "]")
End Sub

'' class Holder
Public held As Variant
' expect: 2 Nothing
' expect: True True True True
' expect: False String True
' expect: [] Empty []
