' An array given to a parameter As Variant fits no overload (the overload rules give an array no scalar
' parameter): the build names the parameter and says what to write instead, a Variant holding the array.
Public Sub main(ByJava args() as String)
   Dim a(3) As Long
   Count a
End Sub

Sub Count(v As Variant)
End Sub
' error: Main.jsrc (line 5): The parameter 'v' of 'Count' is a Variant and takes no array: put the array into a Variant first (v = a) and give the Variant.
