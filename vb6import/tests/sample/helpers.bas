Attribute VB_Name = "Helpers"
Public Function AddUp(ByVal a As Integer, ByVal b As Integer) As Integer
   Dim c As New Counter
   c.Increment
   AddUp = a + b + c.Count - 1
End Function
