' Classic Visual Basic's named constants that programs compare with hold classic's values, also under Option
' Explicit: the mouse buttons and the Shift, Ctrl and Alt masks of the mouse and key events, the modes of
' QueryUnload, WindowState's values, the system colours, Alignment's values and the further flags of MsgBox.
' A system colour given as a colour is the colour it names. Exp beyond the Double's range is error 6.
Option Explicit
Import java#lang#System
Import VB#ControlSupport

Public Sub main(ByJava args() as String)
   System.out.println(vbLeftButton & " " & vbRightButton & " " & vbMiddleButton)
   System.out.println(vbShiftMask & " " & vbCtrlMask & " " & vbAltMask)
   System.out.println(vbFormControlMenu & " " & vbFormCode & " " & vbAppWindows & " " & vbAppTaskManager & " " & _
                      vbFormMDIForm)
   System.out.println(vbNormal & " " & vbMinimized & " " & vbMaximized)
   System.out.println(vbLeftJustify & " " & vbRightJustify & " " & vbCenter)
   System.out.println(vbDefaultButton4 & " " & vbMsgBoxHelpButton & " " & vbMsgBoxSetForeground & " " & _
                      vbMsgBoxRight & " " & vbMsgBoxRtlReading)
   System.out.println(Hex(vbScrollBars) & " " & Hex(vbDesktop) & " " & Hex(vbActiveTitleBar) & " " & _
                      Hex(vbInactiveTitleBar) & " " & Hex(vbMenuBar) & " " & Hex(vbWindowBackground) & " " & _
                      Hex(vbWindowFrame) & " " & Hex(vbMenuText) & " " & Hex(vbWindowText) & " " & _
                      Hex(vbTitleBarText) & " " & Hex(vbActiveBorder) & " " & Hex(vbInactiveBorder))
   System.out.println(Hex(vbApplicationWorkspace) & " " & Hex(vbHighlight) & " " & Hex(vbHighlightText) & " " & _
                      Hex(vbButtonFace) & " " & Hex(vbButtonShadow) & " " & Hex(vbGrayText) & " " & _
                      Hex(vbButtonText) & " " & Hex(vbInactiveCaptionText) & " " & Hex(vb3DHighlight) & " " & _
                      Hex(vb3DDKShadow) & " " & Hex(vb3DLight) & " " & Hex(vbInfoText) & " " & _
                      Hex(vbInfoBackground) & " " & Hex(vb3DFace) & " " & Hex(vb3DShadow))
   System.out.println(ControlSupport.color(vbButtonFace).equals(ControlSupport.color(&HF0F0F0)) & " " & _
                      ControlSupport.color(vbWindowText).equals(ControlSupport.color(vbBlack)))
   Dim Button As Integer, Shift As Integer
   Button = 2
   Shift = 3
   If Button = vbRightButton Then System.out.println("right button")
   If (Shift And vbCtrlMask) <> 0 Then System.out.println("with Ctrl")
   System.out.println(overflows(709) & " " & overflows(710))
End Sub

Function overflows(ByVal x As Double) As String
   On Error GoTo failed
   overflows = CStr(Exp(x) > 1)
   Exit Function
failed:
   overflows = Err.getMessage()
End Function
' expect: 1 2 4
' expect: 1 2 4
' expect: 0 1 2 3 4
' expect: 0 1 2
' expect: 0 1 2
' expect: 768 16384 65536 524288 1048576
' expect: 80000000 80000001 80000002 80000003 80000004 80000005 80000006 80000007 80000008 80000009 8000000A 8000000B
' expect: 8000000C 8000000D 8000000E 8000000F 80000010 80000011 80000012 80000013 80000014 80000015 80000016 80000017 80000018 8000000F 80000010
' expect: True True
' expect: right button
' expect: with Ctrl
' expect: True Overflow: Exp(710)
