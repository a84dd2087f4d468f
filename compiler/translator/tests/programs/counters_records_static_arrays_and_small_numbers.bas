' Smaller values kept as classic Visual Basic keeps them: a Variant counter changed inside its loop keeps
' its value at Next (with On Error too); a Type passed ByVal is the procedure's own copy; Erase keeps the
' bounds of a Static fixed array; ReDim Preserve to another number of dimensions is error 9; numbers below
' 0.0001 are written in the E form.
Import java#lang#System

Type Rec
   n As Integer
   f(2) As Integer
End Type

Public Sub main(ByJava args() as String)
   Counts
   CountsUnderOnError
   CountsUntyped
   Dim t As Rec
   t.n = 1
   t.f(1) = 2
   Change t
   System.out.println(t.n & " " & t.f(1))
   EraseStatic
   EraseStatic
   System.out.println(ReshapePreserved())
   System.out.println(CStr(0.00001) & " " & CStr(0.0000999) & " " & Str(0.00001) & " " & CStr(0.0001) & " " & CStr(-0.00005) & " " & Str(0.00012) & " " & CStr(0.001))
   Dim sg As Single
   sg = 0.00002
   System.out.println(CStr(sg) & " " & CStr(0.00001234567))
End Sub

Sub Counts()
   Dim v As Variant, seen As String
   For v = 1 To 3
      v = v + 0.5
      seen = seen & v & " "
   Next
   System.out.println(seen)
End Sub

' An undeclared counter the compiler keeps as a number goes on from its fraction too.
Sub CountsUntyped()
   Dim seen As String
   For u = 1 To 4
      seen = seen & TypeName(u) & " " & u & " "
      If u = 1 Then u = u + 0.5
   Next
   System.out.println(seen)
End Sub

Sub CountsUnderOnError()
   On Error GoTo failed
   Dim v As Variant, seen As String
   For v = 1 To 3
      v = v + 0.5
      seen = seen & v & " "
   Next
   For v = 1 To 3
      If v = 1 Then v = 2.4
      seen = seen & v & " "
   Next
   System.out.println(seen)
   Exit Sub
failed:
   System.out.println("failed")
End Sub

Sub Change(ByVal r As Rec)
   r.n = 8
   r.f(1) = 9
End Sub

Sub EraseStatic()
   Static a(2) As Integer
   Static recs(1) As Rec
   System.out.println(UBound(a) & " " & a(2) & " " & recs(1).n)
   a(2) = 5
   recs(1).n = 3
   Erase a
   Erase recs
   System.out.println(UBound(a) & " " & a(2) & " " & recs(1).n)
End Sub

Function ReshapePreserved() As String
   On Error GoTo failed
   Dim a() As Integer
   ReDim a(2)
   a(1) = 7
   ReDim Preserve a(2, 2)
   ReshapePreserved = "reshaped " & UBound(a, 2)
   Exit Function
failed:
   ReshapePreserved = Err.getMessage() & " " & a(1) & " " & UBound(a)
End Function
' expect: 1.5 3
' expect: 1.5 3 2.4
' expect: Integer 1 Double 2.5 Double 3.5
' expect: 1 2
' expect: 2 0 0
' expect: 2 0 0
' expect: 2 0 0
' expect: 2 0 0
' expect: Subscript out of range: ReDim Preserve of 1 dimensions to 2 7 2
' expect: 1E-05 9.99E-05  1E-05 0.0001 -5E-05  .00012 0.001
' expect: 2E-05 1.234567E-05
