' A property that has only a Property Let cannot be read: the message says it has no Get.
Dim mPen As String

Public Property Let PenColor(ByVal v As String)
   mPen = v
End Property

Public Sub main(ByJava args() as String)
   PenColor = "Red"
   Debug.Print PenColor
End Sub
' error: Main.jsrc (line 10): The property 'PenColor' has no Property Get; it can only be given a value.
