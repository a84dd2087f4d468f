' An error in a For counter's own values is the procedure's error, caught by its own On Error: a start,
' end or step that does not convert, and a text or Nothing given to the counter inside the loop, which
' fails at Next. Typed, Variant, undeclared and module-level counters alike; under GoTo the handler runs,
' under Resume Next the loop is left and the line after it goes on. main's own loop too: an error there
' does not end the program. Each row: the counter's kind, what fails, the values the body saw.
Import java#lang#System

Dim fieldCounter

Public Sub main(ByJava args() as String)
   Dim which As Integer
   Dim kinds
   kinds = Array("Integer", "Double", "Variant", "undeclared", "field")
   For which = 1 To 7
      System.out.println(Counted(kinds(0), which, Typed(which)))
      System.out.println(Counted(kinds(1), which, TypedDouble(which)))
      System.out.println(Counted(kinds(2), which, Varying(which)))
      System.out.println(Counted(kinds(3), which, Undeclared(which)))
      System.out.println(Counted(kinds(4), which, Field(which)))
   Next
   ResumedBehindTheLoop
   Dim o As Object
   Dim v As Variant
   On Error GoTo mainHandler
   For v = 1 To 3
      System.out.println("main " & v)
      Set v = o
   Next
   System.out.println("main not trapped")
   Exit Sub
mainHandler:
   System.out.println("main trapped")
End Sub

Function Counted(ByVal kind As String, ByVal which As Integer, ByVal seen As String) As String
   Dim what
   what = Array("", "start text", "end Nothing", "step text", "text inside", "Nothing inside", "start Nothing", "no error")
   Counted = kind & ", " & what(which) & ": " & seen
End Function

' 1: the start is a text, 2: the end is Nothing, 3: the step a text, 4: the counter given a text inside
' the loop, 5: given Nothing there, 6: the start is Nothing, 7: nothing fails.
Function Typed(ByVal which As Integer) As String
   Dim i As Integer
   Dim a, b, c, o As Object
   a = Bound(which, 0): b = Bound(which, 1): c = Bound(which, 2)
   On Error GoTo h
   For i = a To b Step c
      Typed = Typed & i
      If which = 4 Then i = "x"
      If which = 5 Then i = o
   Next
   Exit Function
h:
   Typed = "trapped [" & Typed & "]"
End Function

Function TypedDouble(ByVal which As Integer) As String
   Dim d As Double
   Dim a, b, c, o As Object
   a = Bound(which, 0): b = Bound(which, 1): c = Bound(which, 2)
   On Error GoTo h
   For d = a To b Step c
      TypedDouble = TypedDouble & d
      If which = 4 Then d = "x"
      If which = 5 Then d = o
   Next
   Exit Function
h:
   TypedDouble = "trapped [" & TypedDouble & "]"
End Function

Function Varying(ByVal which As Integer) As String
   Dim v As Variant
   Dim a, b, c, o As Object
   a = Bound(which, 0): b = Bound(which, 1): c = Bound(which, 2)
   On Error GoTo h
   For v = a To b Step c
      Varying = Varying & v
      If which = 4 Then v = "x"
      If which = 5 Then Set v = o
   Next
   Exit Function
h:
   Varying = "trapped [" & Varying & "]"
End Function

Function Undeclared(ByVal which As Integer) As String
   Dim a, b, c, o As Object
   a = Bound(which, 0): b = Bound(which, 1): c = Bound(which, 2)
   On Error GoTo h
   For u = a To b Step c
      Undeclared = Undeclared & u
      If which = 4 Then u = "x"
      If which = 5 Then Set u = o
   Next
   Exit Function
h:
   Undeclared = "trapped [" & Undeclared & "]"
End Function

Function Field(ByVal which As Integer) As String
   Dim a, b, c, o As Object
   a = Bound(which, 0): b = Bound(which, 1): c = Bound(which, 2)
   On Error GoTo h
   For fieldCounter = a To b Step c
      Field = Field & fieldCounter
      If which = 4 Then fieldCounter = "x"
      If which = 5 Then Set fieldCounter = o
   Next
   Exit Function
h:
   Field = "trapped [" & Field & "]"
End Function

' The start (0), end (1) or step (2) for the row.
Function Bound(ByVal which As Integer, ByVal part As Integer)
   Dim o As Object
   Bound = 1
   If part = 1 Then Bound = 3
   If which = 1 And part = 0 Then Bound = "x"
   If which = 2 And part = 1 Then Set Bound = o
   If which = 3 And part = 2 Then Bound = "y"
   If which = 6 And part = 0 Then Set Bound = o
End Function

Sub ResumedBehindTheLoop()
   Dim o As Object
   Dim v As Variant
   Dim i As Integer
   Dim s As String
   On Error Resume Next
   For v = 1 To 3
      s = s & v
      v = "x"
   Next
   System.out.println("Variant given a text, resumed: [" & s & "] " & v)
   s = ""
   For u = 1 To 3
      s = s & u
      Set u = o
   Next
   System.out.println("undeclared given Nothing, resumed: [" & s & "]")
   s = ""
   For v = o To 3
      s = s & v
   Next
   System.out.println("Variant from Nothing, resumed: [" & s & "]")
   s = ""
   For i = 1 To 3
      s = s & i
      i = "x"
   Next
   System.out.println("Integer given a text, resumed: [" & s & "] " & i)
End Sub
' expect: Integer, start text: trapped []
' expect: Double, start text: trapped []
' expect: Variant, start text: trapped []
' expect: undeclared, start text: trapped []
' expect: field, start text: trapped []
' expect: Integer, end Nothing: trapped []
' expect: Double, end Nothing: trapped []
' expect: Variant, end Nothing: trapped []
' expect: undeclared, end Nothing: trapped []
' expect: field, end Nothing: trapped []
' expect: Integer, step text: trapped []
' expect: Double, step text: trapped []
' expect: Variant, step text: trapped []
' expect: undeclared, step text: trapped []
' expect: field, step text: trapped []
' expect: Integer, text inside: trapped [1]
' expect: Double, text inside: trapped [1]
' expect: Variant, text inside: trapped [1]
' expect: undeclared, text inside: trapped [1]
' expect: field, text inside: trapped [1]
' expect: Integer, Nothing inside: trapped [1]
' expect: Double, Nothing inside: trapped [1]
' expect: Variant, Nothing inside: trapped [1]
' expect: undeclared, Nothing inside: trapped [1]
' expect: field, Nothing inside: trapped [1]
' expect: Integer, start Nothing: trapped []
' expect: Double, start Nothing: trapped []
' expect: Variant, start Nothing: trapped []
' expect: undeclared, start Nothing: trapped []
' expect: field, start Nothing: trapped []
' expect: Integer, no error: 123
' expect: Double, no error: 123
' expect: Variant, no error: 123
' expect: undeclared, no error: 123
' expect: field, no error: 123
' expect: Variant given a text, resumed: [1] x
' expect: undeclared given Nothing, resumed: [1]
' expect: Variant from Nothing, resumed: []
' expect: Integer given a text, resumed: [123] 4
' expect: main 1
' expect: main trapped
