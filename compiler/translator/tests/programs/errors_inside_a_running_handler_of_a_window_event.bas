' The framework calls a window's event procedures ("Form_KeyPress", "Control_Event") by name (a user
' control is a window that needs no display). An error raised while the handler of one runs ends through
' that procedure's own default handler, as an error no handler caught does: the message without a Java
' trace, the framework's dispatch goes on, and the program ends with a failure status.
Import java#lang#System
Import VB#ControlSupport

Public Sub main(ByJava args() as String)
   Dim w As New Window1
   Dim given(0) As Object
   given(0) = 13
   System.out.println(ControlSupport.invokeHandler(w, "Form_KeyPress", given))
   given(0) = 0
   System.out.println(ControlSupport.invokeHandler(w, "Command1_Click", given))
   System.out.println("main goes on")
End Sub
' expect: KeyPress handler
' expect: true
' expect: Click handler
' expect: true
' expect: main goes on
' stderr: Run-time error '11': Division by zero
' stderr lacks: Exception in thread
' stderr lacks: at VBA.
' exit: 1

'' class Window1 extends VB/Usercontrol
Public Command1 As CommandButton

Public Sub Form_KeyPress(ByVal KeyAscii As Integer)
   Dim n As Integer
   On Error GoTo failed
   n = 1 \ n
   Exit Sub
failed:
   System.out.println("KeyPress handler")
   n = 2 \ n
   System.out.println("not reached")
End Sub

Public Sub Command1_Click(ByVal Index As Integer)
   Dim n As Integer
   On Error GoTo failed
   n = 1 \ n
   Exit Sub
failed:
   System.out.println("Click handler")
   n = 2 \ n
   System.out.println("not reached")
End Sub
