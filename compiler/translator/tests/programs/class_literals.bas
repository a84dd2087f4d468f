' Class literals of a project class, a Java class and a class named by its package; the default project
' asks for runtime 1.4, whose class files cannot load a class constant, so the build raises its level.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim c As Object
   c = String.Class
   System.out.println(c)
   System.out.println(Shape.Class.getName())
   System.out.println(System.Class.getName())
End Sub
' expect: class java.lang.String
' expect: Shape
' expect: java.lang.System
'' class Shape
Public Sides As Integer
