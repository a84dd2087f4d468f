' A class imported with dots lends its static fields to names alone, and its final fields take no store.
Import java.lang.Math

Public Sub main(ByJava args() as String)
   PI = 5
End Sub
' error: Main.jsrc (line 5): The constant 'PI' cannot be assigned.
