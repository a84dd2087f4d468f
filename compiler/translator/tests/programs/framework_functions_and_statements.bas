' The framework's everyday functions and constants as programs of the dialect use them: Array, the vb
' constants (days, kinds, colours, message-box answers), calls qualified by VBA. or by the module name,
' dates read day first when the first field cannot be a month, and the Rem, Let and Mid statements.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim a, i As Integer
   Rem the first element is at index 0
   a = Array(1, "b", 3.5)
   System.out.println(a(1) & " " & UBound(a) & " " & TypeName(a))
   a = Array()
   System.out.println(UBound(a))
   System.out.println(vbSunday & vbMonday & vbSaturday & " " & Weekday(DateSerial(2008, 12, 25), vbMonday))
   System.out.println(vbLong & " " & vbString & " " & VarType("x") & " " & (VarType(Array(1)) = vbArray + vbVariant))
   System.out.println(vbObjectError & " " & vbRed & " " & vbYes & " " & vbTextCompare)
   System.out.println(VBA.StrReverse("abc") & VBA.Strings.UCase("x") & Strings.Len("abcd") & VBA.Left$("abc", 1))
   System.out.println(Day(CDate("25/12/2008")) & "." & Month(CDate("25/12/2008")) & " " & Month(CDate("12/25/2008")))
   Let i = 4 : rem a comment after a colon
   System.out.println(i)
   Dim s As String
   s = "abcdef"
   Mid$(s, 2, 2) = "XYZ"
   System.out.println(s)
   Mid(s, 5) = "123"
   System.out.println(s)
   Dim Remark As String
   Remark = "not a comment"
   System.out.println(Remark)
End Sub
' expect: b 2 Variant()
' expect: -1
' expect: 127 4
' expect: 3 8 8 True
' expect: -2147221504 255 6 1
' expect: cbaX4a
' expect: 25.12 12
' expect: 4
' expect: aXYdef
' expect: aXYd12
' expect: not a comment
