' A Java method that takes a variable number of arguments (its last parameter an array, as String.format,
' Arrays.asList and a ProcessBuilder's constructor) is called as Java calls it: the arguments from that
' parameter's place on, also none, go into a new array of its element type. An array of the program
' given there goes as that array, as before.
Import java#lang#System
Import java.util.Arrays
Import java.util.HashSet
Import java.lang.ProcessBuilder
Import java.nio.file.Paths

Public Sub main(ByJava args() as String)
   Dim l As Object, v As Variant, n As Integer, d As Double, a(2) As String
   n = 5: d = 2.5: v = 7
   System.out.println(Arrays.asList("x", "y") & " " & Arrays.asList("one") & " " & Arrays.asList().size())
   System.out.println(String.format("%s-%d-%.2f-%s", "a", n, d, v) & " " & String.format("plain"))
   System.out.println(String.join(",", "a", "b", "c"))
   a(0) = "p": a(1) = "q": a(2) = "r"
   Set l = Arrays.asList(a)
   System.out.println(l.size() & " " & l.get(2))
   Dim s As New HashSet(Arrays.asList("b", "a", "b"))
   System.out.println(s.size() & " " & Paths.get("a", "b", "c"))
   Dim pb As New ProcessBuilder("echo", "hi")
   System.out.println(pb.command())
End Sub
' expect: [x, y] [one] 0
' expect: a-5-2.50-7 plain
' expect: a,b,c
' expect: 3 r
' expect: 2 a/b/c
' expect: [echo, hi]
