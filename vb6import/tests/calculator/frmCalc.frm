VERSION 5.00
Begin VB.Form frmCalc 
   BorderStyle     =   1  'Fixed Single
   Caption         =   "Calculator"
   ClientHeight    =   2430
   ClientLeft      =   150
   ClientTop       =   840
   ClientWidth     =   3390
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   ScaleHeight     =   2430
   ScaleWidth      =   3390
   StartUpPosition =   3  'Windows Default
   Begin VB.TextBox txtDisplay 
      Alignment       =   1  'Right Justify
      Height          =   375
      Left            =   120
      TabIndex        =   3
      Text            =   "0"
      Top             =   120
      Width           =   3135
   End
   Begin VB.CommandButton cmdShow 
      Caption         =   "="
      Height          =   495
      Left            =   1320
      TabIndex        =   2
      Top             =   720
      Width           =   615
   End
   Begin VB.CommandButton cmdNum 
      Caption         =   "2"
      Height          =   495
      Index           =   1
      Left            =   720
      TabIndex        =   1
      Top             =   720
      Width           =   495
   End
   Begin VB.CommandButton cmdNum 
      Caption         =   "1"
      Height          =   495
      Index           =   0
      Left            =   120
      TabIndex        =   0
      Top             =   720
      Width           =   495
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuSave 
         Caption         =   "&Save"
         Shortcut        =   ^S
      End
      Begin VB.Menu mnuRecent 
         Caption         =   "First"
         Index           =   0
      End
      Begin VB.Menu mnuRecent 
         Caption         =   "Second"
         Index           =   1
      End
      Begin VB.Menu mnuSep 
         Caption         =   "-"
      End
      Begin VB.Menu mnuExit 
         Caption         =   "E&xit"
      End
   End
   Begin VB.Menu mnuView 
      Caption         =   "&View"
      Begin VB.Menu mnuDigits 
         Caption         =   "&Digit grouping"
         Checked         =   -1  'True
      End
   End
End
Attribute VB_Name = "frmCalc"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
Private recentClicked As String

Private Sub cmdNum_Click(Index As Integer)
   txtDisplay.Text = cmdNum(Index).Caption
End Sub

Private Sub cmdShow_Click()
   mnuSave.Enabled = False
   mnuDigits.Checked = Not mnuDigits.Checked
   mnuRecent(1).Caption = "Third"
   mnuView.Caption = "&Look"
   mnuRecent(1).doClick()
   System.out.println("save " & mnuSave.Enabled & ", digits " & mnuDigits.Checked & ", recent " & _
      mnuRecent(0).Caption & " " & mnuRecent(1).Caption & ", view " & mnuView.Caption & ", " & Twice(21) & _
      ", clicked" & recentClicked)
End Sub

Private Sub mnuRecent_Click(Index As Integer)
   recentClicked = recentClicked & " " & Index
End Sub

Private Sub mnuExit_Click()
   Me.Unload
End Sub
