' An Import may write its path with dots, as Java does; a class is imported by its name even where a
' package of the same name in another letter case lies beside it (java.util.Random and java.util.random).
Import java.lang.System
Import java.lang.Math
Import java#util#Random

Public Sub main(ByJava args() as String)
   System.out.println("" & PI)
   Dim g As Random
   Set g = New Random(42)
   System.out.println(g.nextInt(100))
End Sub
' expect: 3.14159265358979
' expect: 30
