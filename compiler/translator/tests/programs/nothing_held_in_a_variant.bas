' A Variant given Nothing holds Nothing: it is an object, not Empty, Is Nothing, and gives Nothing back.
' An object that is Nothing read as a value, or a Variant holding it, is error 91 on every road.
' Java's numbers are objects in a Variant as every other Java object is.
Import java#lang#System
Import java#util#ArrayList
Import java#math#BigDecimal
Import java#math#BigInteger

Public Sub main(ByJava args() as String)
   Dim v As Variant
   Set v = Nothing
   System.out.println(facts(v) & " " & VarType(v))
   Dim o As ArrayList
   Dim w As Variant
   Set w = o
   System.out.println(facts(w))
   System.out.println(Nothing Is w)
   System.out.println(facts(Nothing))
   Set w = New ArrayList
   System.out.println(facts(w))
   Set o = New ArrayList
   Set o = v
   System.out.println(o Is Nothing)
   Dim e As Variant
   System.out.println(TypeName(e) & " " & IsObject(e) & " " & IsEmpty(e) & " " & VarType(e))
   Dim copy As Variant
   Set copy = v
   System.out.println(facts(copy))

   Dim n As Variant
   Set n = New BigDecimal("1.5")
   System.out.println(IsObject(n) & " " & VarType(n))
   Set n = BigInteger.TEN
   System.out.println(IsObject(n))
   Set n = New ArrayList
   System.out.println(IsObject(n))

   Dim road As Integer
   For road = 1 To 5
      System.out.println(road & ": " & readAsValue(road))
   Next
   Debug.Print Err
   System.out.println("not reached")
End Sub

Function facts(x As Variant) As String
   facts = (x Is Nothing) & " " & TypeName(x) & " " & IsObject(x) & " " & IsEmpty(x)
End Function

Function readAsValue(road As Integer) As String
   On Error GoTo failed
   Dim o As ArrayList
   Dim v As Variant
   Dim held As Variant
   Set held = Nothing
   If road = 1 Then v = o
   If road = 2 Then Debug.Print o
   If road = 3 Then v = held & "!"
   If road = 4 Then v = held + 1
   If road = 5 Then Debug.Print held
   readAsValue = "read " & TypeName(v)
   Exit Function
failed:
   readAsValue = Err.toString()
End Function
' expect: True Nothing True False 9
' expect: True Nothing True False
' expect: true
' expect: True Nothing True False
' expect: False ArrayList True False
' expect: true
' expect: Empty False True 0
' expect: True Nothing True False
' expect: True 9
' expect: true
' expect: true
' expect: 1: Run-time error '91': Object variable or With block variable not set
' expect: 2: Run-time error '91': Object variable or With block variable not set
' expect: 3: Run-time error '91': Object variable or With block variable not set
' expect: 4: Run-time error '91': Object variable or With block variable not set
' expect: 5: Run-time error '91': Object variable or With block variable not set
' stderr: Run-time error '91': Object variable or With block variable not set
' exit: 1
