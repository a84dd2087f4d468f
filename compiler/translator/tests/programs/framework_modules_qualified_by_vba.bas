' The framework's functions called through the module names written behind VBA. (VBA.Math, VBA.Strings,
' VBA.Conversion, VBA.DateTime, VBA.Interaction); a bare Math stays java.lang.Math.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println(VBA.Math.Sqr(16) & " " & VBA.Math.Abs(-3) & " " & VBA.Math.Sgn(-7) & " " & VBA.Math.Int(2.5))
   System.out.println(VBA.Strings.Left("abc", 2) & VBA.Strings.Len("abcd"))
   System.out.println(VBA.Conversion.CStr(5) & VBA.Conversion.Hex(255))
   System.out.println(VBA.DateTime.Year(VBA.DateTime.DateSerial(2020, 1, 2)))
   System.out.println(VBA.Interaction.IIf(True, "yes", "no"))
   System.out.println(Math.max(1, 2))
End Sub
' expect: 4 3 -1 2
' expect: ab4
' expect: 5FF
' expect: 2020
' expect: yes
' expect: 2
