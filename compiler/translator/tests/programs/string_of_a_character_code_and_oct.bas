' String(n, code) takes a code beyond 255 Mod 256, as classic Visual Basic's documentation says (321 is
' 65, "A"), also held in a Variant; a Variant that holds a text gives its first letter, and a negative
' code is error 5, as for Chr. Oct$ is Oct, as Hex$ is Hex.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim v As Variant, w As Variant, n As Integer
   v = 321: w = "xyz": n = 66
   System.out.println(String(2, 321) & "|" & String$(3, n) & "|" & String(2, v) & "|" & String$(2, w) & "|" & String(2, 65 + 256 * 3))
   System.out.println(Oct$(8) & "|" & Oct$(v) & "|" & Oct(64) & "|" & Hex$(255))
   On Error GoTo failed
   System.out.println(String(2, -1))
   Exit Sub
failed:
   System.out.println(Err.toString())
End Sub
' expect: AA|BBB|AA|xx|AA
' expect: 10|501|100|FF
' expect: Run-time error '5': Invalid procedure call or argument: String(2, -1)
