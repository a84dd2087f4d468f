' A control read as a value gives its default property, as a store into it does: the Caption of a Label,
' the Text of a TextBox, a ComboBox or a ListBox, the Value of a CheckBox, wherever a value is read (a store without Set, a
' function of the language, an operator, an element of an array of controls). Set, Is, TypeName,
' IsObject and CallByName take the control itself.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim p As New Panel
   p.Go
End Sub
' expect: String Ada
' expect: val 43
' expect: Name: Ada|Ada|42|42
' expect: checked
' expect: 2 ADA True 43 False
' expect: Label True True Cy
' expect: Bea! String
' expect: 1 Integer
' expect: typed|typed|5|TYPED|True String
' expect: 1 two|two|3|True

'' class Panel
Dim WithEvents L As Label
Dim WithEvents T As TextBox
Dim WithEvents C As CheckBox
Dim WithEvents B As ComboBox
Dim WithEvents LB As ListBox

Public Sub Go()
   Dim x As Variant
   Dim s As String
   Dim n As Integer
   Dim o As Object
   Dim labels(1) As Label
   Dim values(1) As Variant
   Set L = New Label
   Set T = New TextBox
   Set C = New CheckBox
   Set B = New ComboBox
   Set LB = New ListBox
   L = "Ada"
   T = "42"
   C = 1
   x = L
   System.out.println(TypeName(x) & " " & x)
   System.out.println("val " & (Val(T) + 1))
   s = L
   n = T
   System.out.println("Name: " & L & "|" & s & "|" & n & "|" & T)
   If C = 1 Then System.out.println("checked")
   System.out.println(Len(T) & " " & UCase(L) & " " & (T = "42") & " " & (T + 1) & " " & (L = T))
   Set o = L
   CallByName(L, "Caption", vbLet, "Cy")
   System.out.println(TypeName(o) & " " & (o Is L) & " " & IsObject(L) & " " & L.Caption)
   Set labels(0) = New Label
   labels(0).Caption = "Bea"
   values(0) = labels(0)
   System.out.println(labels(0) & "!" & " " & TypeName(values(0)))
   x = C
   System.out.println(x & " " & TypeName(x))
   B = "typed"
   x = B
   s = B
   System.out.println(x & "|" & s & "|" & Len(B) & "|" & UCase(B) & "|" & (B = "typed") & " " & TypeName(x))
   LB.AddItem("one")
   LB.AddItem("two")
   LB = "TWO"
   s = LB
   System.out.println(LB.ListIndex & " " & LB & "|" & s & "|" & Len(LB) & "|" & (LB = "two"))
End Sub
