' The same across modules, through a module's name and through a Public constant named alone, where a
' Type takes its bound from one of them.
Private Type Row
   cells(1 To A) As Long
End Type
Const A = Sizes.B * 2
Public Sub main(ByJava args() as String)
   Dim r As Row
   Debug.Print UBound(r.cells)
End Sub
' error: Main.jsrc (line 6): The values of the constants 'A', 'B' and 'C' are made from each other; none of them has a value.

'' module Sizes
Public Const B = C - 1
Public Const C = Main.A + 3
