' An untyped constant is the value it names, as that value written out is: a text a String, a whole
' number an Integer (a Double beyond the Integer's end, as written out), a number with a point or an
' exponent a Double, one with a type character its type, True or False a Boolean, and an expression of
' constants its result's type, also of constants written below it or in another module; of the module or
' of the procedure, Public in another module, as an Optional default, in Case, as array bounds and as an
' argument of each type.
Import java#lang#System

Const APP = "Ledger"
Const QTY = 7
Const FLAG = True
Const OFF = False
Const TWICE = QTY * 2
Const AB = "a" & "b"
Const NEG = -5
Const HEX = &HFF
Const HALF = 1.5
Const THOUSAND = 1e3
Const L7 = 7&
Const D7 = 7#
Const S7 = 7!
Const C7 = 7@
Const LARGEST = 2147483647
Const BEYOND = 3000000000
Const PART = QTY / 2
Const WIDER = Sizes.WIDTH * 2
Const SOONER = LATER + 1
Const LATER = 2.5

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function defaults(Optional n = QTY, Optional s As String = APP, Optional d As Double = HALF) As String
   defaults = tn(n) & "|" & s & "|" & d
End Function

Private Function arguments(n As Long, ByVal d As Double, s As String, v As Variant, ByRef i As Integer, _
                           b As Boolean, c As Currency, g As Single, y As Byte, ByVal w) As String
   arguments = n & "|" & d & "|" & s & "|" & tn(v) & "|" & i & "|" & b & "|" & c & "|" & g & "|" & y & "|" & tn(w)
End Function

Public Sub main(ByJava args() as String)
   Dim price As Single
   price = 19.99
   System.out.println("Report " + APP)
   System.out.println(tn(price * QTY) & "|" & tn(price * 7))
   System.out.println(tn(FLAG + 0) & "|" & tn(True + 0) & "|" & tn(OFF - 1))
   System.out.println(tn(QTY) & "|" & tn(TWICE) & "|" & tn(AB) & "|" & tn(NEG) & "|" & tn(HEX) & "|" & tn(HALF))
   System.out.println(tn(THOUSAND) & "|" & tn(L7) & "|" & tn(D7) & "|" & tn(S7) & "|" & tn(C7) & "|" & tn(LARGEST))
   System.out.println(tn(BEYOND) & "|" & tn(PART) & "|" & tn(FLAG) & "|" & tn(APP))
   Const LQ = 3, LT = "t"
   Const LB = LQ * QTY
   System.out.println(tn(LQ) & "|" & tn(price * LQ) & "|" & tn(LT + "u") & "|" & tn(LB))
   Const LD = 2.5, LL = 7&, LC = 1.5@, LS = LQ + 0.5
   System.out.println(tn(LD * LL) & "|" & tn(LL) & "|" & tn(LC * 2) & "|" & tn(LS) & "|" & tn(LQ))
   System.out.println(tn(Sizes.WIDTH) & "|" & tn(WIDTH) & "|" & tn("x" + LABEL) & "|" & tn(price * WIDTH) & "|" & _
                      tn(WIDER) & "|" & tn(SOONER) & "|" & tn(Sizes.AREA))
   System.out.println(defaults() & "|" & defaults(2, "b", 3))
   Dim a(QTY) As Integer, b(1 To TWICE) As String
   System.out.println(UBound(a) & "|" & LBound(b) & "|" & UBound(b))
   Select Case 14
   Case QTY
      System.out.println("Case QTY")
   Case TWICE
      System.out.println("Case TWICE")
   End Select
   Select Case "Ledger"
   Case AB
      System.out.println("Case AB")
   Case APP
      System.out.println("Case APP")
   End Select
   System.out.println(arguments(QTY, QTY, APP, QTY, QTY, FLAG, HALF, HALF, QTY, HALF))
   System.out.println(arguments(L7, D7, AB, FLAG, LQ, OFF, C7, S7, HEX, APP))
End Sub
' expect: Report Ledger
' expect: Single 139.93|Single 139.93
' expect: Integer 1|Integer 1|Integer -1
' expect: Integer 7|Integer 14|String ab|Integer -5|Integer 255|Double 1.5
' expect: Double 1000|Long 7|Double 7|Single 7|Currency 7|Integer 2147483647
' expect: Double 3000000000|Double 3.5|Boolean True|String Ledger
' expect: Integer 3|Single 59.97|String tu|Integer 21
' expect: Double 17.5|Long 7|Currency 3|Double 3.5|Integer 3
' expect: Integer 40|Integer 40|String xw|Single 799.6|Integer 80|Double 3.5|Integer 3200
' expect: Integer 7|Ledger|1.5|Integer 2|b|3
' expect: 7|1|14
' expect: Case TWICE
' expect: Case APP
' expect: 7|7|Ledger|Integer 7|7|True|1.5|1.5|7|Double 1.5
' expect: 7|7|ab|Boolean True|3|False|7|7|255|String Ledger

'' module Sizes
Public Const AREA = WIDTH * DEPTH
Public Const WIDTH = 40
Public Const LABEL = "w"
Public Const DEPTH = 80
