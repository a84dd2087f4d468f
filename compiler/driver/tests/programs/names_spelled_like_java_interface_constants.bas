' Names that nothing declares, spelled like constants of Java interfaces the framework's classes carry
' (ImageObserver's WIDTH, HEIGHT and ALLBITS, SwingConstants' CENTER), are new variables like any other
' undeclared name, in a module and in a class derived from a framework class; through its class such a
' constant is still read.
Import java#lang#System
Import javax#swing#JLabel

Public Sub main(ByJava args() as String)
   Width = 5
   Height = Width * 2
   CENTER = "middle"
   System.out.println(Width & " " & Height & " " & CENTER & " [" & ALLBITS & "]")
   Dim u As New Panel1
   System.out.println(u.Sized())
   System.out.println(JLabel.CENTER & " " & JLabel.RIGHT)
End Sub
' expect: 5 10 middle []
' expect: 7 [] 8
' expect: 0 4

'' class Panel1 extends VB/Usercontrol
Public Function Sized() As String
   HEIGHT = 7
   SOMEBITS = 8
   Sized = HEIGHT & " [" & FRAMEBITS & "] " & SOMEBITS
End Function
