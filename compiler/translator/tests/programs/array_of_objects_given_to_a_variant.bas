' An array of objects of a class is given to a Variant as any array is: the Variant holds a copy of the
' array, whose elements are the same objects.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim objs(1) As CS
   Dim va As Variant
   Dim o As CS
   Set objs(0) = New CS
   objs(0).N = 4
   va = objs
   Set objs(1) = New CS
   Set o = va(0)
   o.N = o.N + 1
   System.out.println(LBound(va) & " " & UBound(va) & " " & objs(0).N)
   Set o = va(1)
   System.out.println(CStr(o Is Nothing))
End Sub
'' class CS
Public N As Integer
' expect: 0 1 5
' expect: True
