' A text whose line ends before its closing quote runs to the line end, as classic's editor closes it
' there: every letter is kept and a doubled quote is one quote, in a statement, a constant and an Enum
' member.
Const K = "kon
Public Enum E
   A = "enu
End Enum

Public Sub main(ByJava args() as String)
   Debug.Print "abc
   Debug.Print "a""b
   Debug.Print "x""
   Dim s As String
   s = "tail
   Debug.Print s & "|" & K & "|" & E.A
   Debug.Print "closed" ' "not a text
End Sub
' expect: abc
' expect: a"b
' expect: x"
' expect: tail|kon|enu
' expect: closed
