' An Enum's member is classic's Long beside every type: beside a Byte, an Integer or a Boolean it computes
' a Long (b * eR of a Byte 200 is the Long 600, where the Byte would wrap), beside a Single a Double, and
' Not, And and Or take it as that Long (Not eL is -24); an Enum variable alike, and two members.
Import java#lang#System
Public Enum Side
   eL = 23
   eR = 3
End Enum
Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function
Public Sub main(ByJava args() as String)
   Dim b As Byte, t As Boolean, n As Integer, g As Single, l As Long, e As Side
   b = 200: t = True: n = 7: g = 2.5: l = 23: e = eR
   System.out.println(tn(b * eR) & "|" & tn(b * 3) & "|" & tn(b Mod eR) & "|" & tn(Not eL) & "|" & tn(eL Or t) & "|" & tn(l Or t))
   System.out.println(tn(n * eR) & "|" & tn(t + eR) & "|" & tn(g * eR) & "|" & tn(g * l) & "|" & tn(b * e) & "|" & tn(eL + eR) & "|" & tn(-eR))
   System.out.println(tn(eL > b) & "|" & tn(eR = 3) & "|" & tn(e = eR) & "|" & tn(eL & "x") & "|" & tn(eL And 7) & "|" & tn(Not e))
End Sub
' expect: Long 600|Integer 600|Long 2|Long -24|Long 23|Long 23
' expect: Long 21|Long 4|Double 7.5|Double 57.5|Long 600|Long 26|Long -3
' expect: Boolean False|Boolean True|Boolean True|String 23x|Long 7|Long -4
