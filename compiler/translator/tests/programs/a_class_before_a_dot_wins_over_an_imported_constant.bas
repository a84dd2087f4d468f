' A class named before a dot is that class, also where an imported Java class has a constant spelt like
' it (Calendar's SHORT); the constant alone is still the constant.
Import java#lang#System
Import java#util#Calendar

Public Sub main(ByJava args() as String)
   System.out.println(Short.MAX_VALUE)
   System.out.println(Short.parseShort("12") + 1)
   System.out.println(SHORT)
End Sub
' expect: 32767
' expect: 13
' expect: 1
