' A Variant or untyped For counter of whole bounds that steps past the Integer's end becomes a Long, as
' v = v + 1 does: up, down, when the loop changes it, and whether or not the procedure has On Error (whose
' locals stay Variants). A counter of a Long bound is a Long; one given a fraction goes on as a Double.
Import java#lang#System

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function plain() As String
   Dim v As Variant, u, s
   For v = 2147483646 To 2147483647
      s = s & tn(v) & " "
   Next v
   s = s & "> " & tn(v) & "|"
   For u = -2147483647 To -2147483647 - 1 Step -1
      s = s & tn(u) & " "
   Next u
   s = s & "> " & tn(u) & "|"
   For u = 1 To 2147483647
      If u = 3 Then u = 2147483645
   Next u
   s = s & tn(u) & "|"
   For v = 2147483647 To 2147483646 Step -1
   Next v
   s = s & tn(v) & "|"
   For u = 1 To 3&
   Next u
   s = s & tn(u) & "|"
   For u = 1 To 4
      If u = 2 Then u = 2.5
   Next u
   plain = s & tn(u)
End Function

Private Function guarded() As String
   Dim v As Variant, u, s
   On Error GoTo failed
   For v = 2147483646 To 2147483647
      s = s & tn(v) & " "
   Next v
   s = s & "> " & tn(v) & "|"
   For u = -2147483647 To -2147483647 - 1 Step -1
      s = s & tn(u) & " "
   Next u
   s = s & "> " & tn(u) & "|"
   For u = 1 To 2147483647
      If u = 3 Then u = 2147483645
   Next u
   s = s & tn(u) & "|"
   For v = 2147483647 To 2147483646 Step -1
   Next v
   s = s & tn(v) & "|"
   For u = 1 To 3&
   Next u
   s = s & tn(u) & "|"
   For u = 1 To 4
      If u = 2 Then u = 2.5
   Next u
   guarded = s & tn(u)
   Exit Function
failed:
   guarded = "failed: " & Err.getMessage()
End Function

Private c As Variant

Public Sub main(ByJava args() as String)
   System.out.println(plain())
   System.out.println(guarded())
   ' a module's field as the counter
   For c = 2147483645 To 2147483647 Step 2
   Next c
   System.out.println(tn(c))
End Sub
' expect: Integer 2147483646 Integer 2147483647 > Long 2147483648|Integer -2147483647 Integer -2147483648 > Long -2147483649|Long 2147483648|Integer 2147483645|Long 4|Double 4.5
' expect: Integer 2147483646 Integer 2147483647 > Long 2147483648|Integer -2147483647 Integer -2147483648 > Long -2147483649|Long 2147483648|Integer 2147483645|Long 4|Double 4.5
' expect: Long 2147483649
