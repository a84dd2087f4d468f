' A package path may hold a keyword, in an Import and after Implements.
Import java.lang.System
Import java.util.function.Supplier
Import java.util.ArrayList

Public Sub main(ByJava args() as String)
   Dim s As Supplier
   Set s = New Maker
   System.out.println(s.get())
   Dim l As New ArrayList
   l.add("x")
   l.forEach(New Printer)
End Sub
' expect: made
' expect: got x

'' class Maker
Implements java.util.function.Supplier

Public Function get() As Object
   get = "made"
End Function

'' class Printer
Import java.lang.System
Implements java.util.function.Consumer

Public Sub accept(ByVal o As Object)
   System.out.println("got " & o)
End Sub
