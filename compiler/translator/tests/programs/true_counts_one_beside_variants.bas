' A Boolean that becomes a number is 1 for True, also beside an untyped local or a Variant, in arithmetic and
' in comparisons; a Boolean held in a Variant is -1, as CInt(True) is. Two typed Booleans add as Integers.
Import java#lang#System

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function added(ByVal v As Variant, ByVal b As Boolean) As String
   added = tn(v + b) & "|" & tn(b - v) & "|" & tn(v * b) & "|" & tn(v \ b) & "|" & tn(v Mod b) & "|" & tn(v / b) & "|" & tn(v ^ b)
End Function

Public Sub main(ByJava args() as String)
   Dim b As Boolean, f As Boolean, n, m As Integer, x, k As Integer, v As Variant, h As Variant
   b = True
   n = 0
   m = 0
   For k = 1 To 3
      n = n + b
      m = m + b
   Next k
   x = 1
   v = 3
   System.out.println(tn(n) & "|" & tn(m) & "|" & tn(x + b) & "|" & tn(1 + b) & "|" & tn(v + True) & "|" & tn(x - f))
   System.out.println(added(v, b) & "|" & added(x, b))
   ' a Boolean held in a Variant counts -1
   h = b
   System.out.println(tn(h + 0) & "|" & tn(h + b) & "|" & tn(h * v) & "|" & CInt(True) & "|" & tn(b + b) & "|" & tn(b * b) & "|" & tn(b - b - b))
   ' comparisons: the typed Boolean is 1 beside a number, and equal to a Boolean held in a Variant
   System.out.println((x = b) & " " & (b = x) & " " & (v > b) & " " & (h = b) & " " & (b = h) & " " & (x = True) & " " & (h = True) & " " & (h < b))
End Sub
' expect: Integer 3|Integer 3|Integer 2|Integer 2|Integer 4|Integer 1
' expect: Integer 4|Integer -2|Integer 3|Integer 3|Integer 0|Double 3|Double 3|Integer 2|Integer 0|Integer 1|Integer 1|Integer 0|Double 1|Double 1
' expect: Integer -1|Integer 0|Integer -3|-1|Integer 2|Integer 1|Integer -1
' expect: True True True True True True True False
