' Properties of framework controls by their names, and constants a class takes from its interfaces,
' read through the class name and through an object.
Import java#lang#System
Import javax#swing#JFrame
Import javax#swing#JLabel

Public Sub main(ByJava args() as String)
   Dim l As Label
   l = New Label
   l.Caption = "Loaded"
   System.out.println(l.Caption)
   l.Width = 40
   l.Width = l.Width + 2
   System.out.println(l.Width)
   System.out.println(JFrame.EXIT_ON_CLOSE)
   Dim j As JLabel
   j = New JLabel("x")
   System.out.println(j.RIGHT)
   System.out.println(JLabel.CENTER + l.BOTTOM)
End Sub
' expect: Loaded
' expect: 42
' expect: 3
' expect: 4
' expect: 3
