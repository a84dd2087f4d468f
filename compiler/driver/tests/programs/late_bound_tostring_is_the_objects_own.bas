' A late-bound toString without arguments, in any letter case, through an Object and a Variant, is the held
' object's own: Java's of a Java object and of a class without one, the class's own function (in Java's
' spelling or another) or property; a class whose own toString takes arguments is called with them.
Import java.lang.StringBuilder

Public Sub main(ByJava args() as String)
   Dim o As Object, v As Variant
   Set o = New StringBuilder("java text")
   System.out.println(o.toString() & " " & o.TOSTRING & " " & TypeName(o.toString()))
   Set v = o
   System.out.println(v.toString())
   Set o = New Plain
   System.out.println(Left(o.toString(), 6))
   Set o = New OwnJavaSpelling
   System.out.println(o.toString())
   Set o = New OwnOtherSpelling
   System.out.println(o.toString() & " " & o.tostring)
   Set v = o
   System.out.println(v.toString())
   Set o = New WithArguments
   System.out.println(o.toString(7))
   Set o = New AsProperty
   System.out.println(o.toString())
End Sub
' expect: java text java text String
' expect: java text
' expect: Plain@
' expect: own toString
' expect: own ToString own ToString
' expect: own ToString
' expect: own toString 7
' expect: own property

'' class Plain
Public n As Long

'' class OwnJavaSpelling
Public Function toString() As String
   toString = "own toString"
End Function

'' class OwnOtherSpelling
Public Function ToString() As String
   ToString = "own ToString"
End Function

'' class WithArguments
Public Function toString(ByVal n As Long) As String
   toString = "own toString " & n
End Function

'' class AsProperty
Public Property Get ToString() As String
   ToString = "own property"
End Property
