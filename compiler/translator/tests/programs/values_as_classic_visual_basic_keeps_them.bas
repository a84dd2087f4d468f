' Ordinary statements that once built and then computed something else, silently, in one program: each
' line prints what classic Visual Basic prints, and Java's own text where Java writes the value.
Import java#lang#System
Import java#util#ArrayList
Import java#util#HashMap
Import java#util#Collections
Import java#math#BigInteger

Type Pair
   n As Integer
   f(2) As Integer
End Type

Public Sub main(ByJava args() as String)
   ' Variant arithmetic keeps whole numbers whole, also for Java's numbers.
   Dim v As Variant, w As Variant
   v = 5
   System.out.println(TypeName(v + 1) & " " & TypeName(v - True) & " " & TypeName(v / 1) & " " & TypeName(-v) & " " & TypeName(v * 2.5))
   Dim l As New ArrayList
   l.add 3
   l.add 1
   l.add 2
   l.set(0, l.get(0) + 1)
   Collections.sort(l)
   Dim m As New HashMap, word As Variant, words As Variant
   words = Split("a b a a", " ")
   For Each word In words
      If m.containsKey(word) Then m.put word, m.get(word) + 1 Else m.put word, 1
   Next
   System.out.println(l.toString() & " a=" & m.get("a") & " " & m.toString())
   ' Is compares the objects, whatever holds them.
   Dim o As Object, a(1) As Variant, n As Integer
   Set o = New ArrayList
   Set v = o
   Set w = o
   Set a(0) = o
   For Each word In a
      If word Is o Then n = n + 1
   Next
   System.out.println(CStr(v Is o) & " " & CStr(o Is v) & " " & CStr(v Is w) & " " & CStr(a(0) Is o) & " " & n)
   ' An array a Variant holds is copied to another.
   v = Array(1, 2)
   w = v
   w(0) = 9
   ReDim Preserve w(3)
   System.out.println(v(0) & " " & w(0) & " " & UBound(v) & " " & UBound(w))
   ' Nothing has no value, whatever reads it.
   Set o = Nothing
   System.out.println(readNothing(o, 1) & " | " & readNothing(o, 2) & " | " & readNothing(m.get("missing"), 3))
   ' Java's numbers under the language's rules.
   Dim js As New ArrayList, s As String
   js.add 2#
   js.add New BigInteger("3000000000")
   s = js.get(0)
   System.out.println(s & " a=" & js.get(0) & " " & CStr(js.get(1)) & " | " & storeInteger(js.get(1)))
   s = System.getProperty("no.such.property")
   System.out.println("[" & s & "] " & CStr(IsEmpty(s)))
   ' Currency is exact.
   Dim c As Currency
   c = 0.1
   c = c * 3
   System.out.println(CStr(c = 0.3) & " " & CStr(2.5@ / 3 * 1) & " " & CStr(CCur("922337203685477.5807")) & " " & TypeName(1@))
   v = c
   System.out.println(TypeName(v) & " " & VarType(v) & " " & CStr(Abs(-c)) & " " & TypeName(Int(v)))
   ' Empty is a value.
   v = Empty
   System.out.println(CStr(IsEmpty(v)) & " " & CStr(v = Empty) & " " & TypeName(Empty))
   ' The smaller ones.
   Dim p As Pair
   change p
   System.out.println(p.n & " " & p.f(1) & " | " & counted() & " | " & preserveTwo() & " | " & CStr(1E-05) & Str(0.0000999))
End Sub

Function readNothing(x As Variant, how As Integer) As String
   On Error GoTo failed
   Select Case how
   Case 1: readNothing = CStr(x)
   Case 2: readNothing = CDbl(x)
   Case 3: readNothing = Val(x)
   End Select
   Exit Function
failed:
   readNothing = Err.toString()
End Function

Function storeInteger(x As Object) As String
   On Error GoTo failed
   Dim i As Integer
   i = x
   storeInteger = i
   Exit Function
failed:
   storeInteger = Err.toString()
End Function

Sub change(ByVal t As Pair)
   t.n = 8
   t.f(1) = 9
End Sub

Function counted() As String
   On Error Resume Next
   Dim k, s
   For k = 1 To 4 Step 2
      k = k + 0.5
      s = s & k & " "
   Next
   counted = s & k
End Function

Function preserveTwo() As String
   On Error GoTo failed
   Dim g() As Integer
   ReDim g(2)
   g(1) = 5
   ReDim Preserve g(2, 2)
   preserveTwo = "kept " & g(1, 0)
   Exit Function
failed:
   preserveTwo = Err.toString()
End Function

' expect: Integer Integer Double Integer Double
' expect: [1, 2, 4] a=3 {a=3, b=1}
' expect: True True True True 1
' expect: 1 9 1 3
' expect: Run-time error '91': Object variable or With block variable not set | Run-time error '91': Object variable or With block variable not set | Run-time error '91': Object variable or With block variable not set
' expect: 2 a=2 3000000000 | Run-time error '6': Overflow: 3000000000
' expect: [] False
' expect: True 0.833333333333333 922337203685477.5807 Currency
' expect: Currency 6 0.3 Currency
' expect: True True Empty
' expect: 0 0 | 1.5 4 6 | Run-time error '9': Subscript out of range: ReDim Preserve of 1 dimensions to 2 | 1E-05 9.99E-05
