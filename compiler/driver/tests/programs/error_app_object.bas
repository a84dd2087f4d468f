' Classic's App object is refused when the program is built, not left to fail when it runs as an empty
' Variant of that name.
Import java#lang#System
Public Sub main(ByJava args() as String)
   System.out.println(App.Title)
End Sub
' error: Main.jsrc (line 5): App is an object of classic Visual Basic that this language does not have (a window's title is its Caption).
