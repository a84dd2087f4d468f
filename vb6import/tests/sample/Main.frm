VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Café Größe"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   BeginProperty Font 
      Name            =   "Tahoma"
      Size            =   9.75
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   LinkTopic       =   "Form1"
   ScaleHeight     =   3600
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdGo 
      Caption         =   "Go"
      Height          =   375
      Left            =   120
      TabIndex        =   0
      Top             =   240
      Width           =   1200
   End
   Begin VB.TextBox txtName 
      Height          =   285
      Left            =   1440
      TabIndex        =   1
      Text            =   "This is true"
      Top             =   240
      Width           =   1695
   End
   Begin VB.Label lblTitle 
      Caption         =   "Total: 0 €"
      BeginProperty Font 
         Name            =   "Arial"
         Size            =   12
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   -1  'True
         Strikethrough   =   0   'False
      EndProperty
      Height          =   300
      Left            =   120
      TabIndex        =   4
      Top             =   720
      Width           =   3000
   End
   Begin VB.ListBox lstItems 
      Height          =   840
      ItemData        =   "Main.frx":0000
      Left            =   120
      List            =   "Main.frx":000E
      TabIndex        =   2
      Top             =   1080
      Width           =   1815
   End
   Begin VB.PictureBox picLogo 
      Height          =   480
      Left            =   2040
      Picture         =   "MAIN.frx":0029
      ScaleHeight     =   420
      ScaleWidth      =   420
      TabIndex        =   3
      Top             =   1080
      Width           =   480
   End
   Begin VB.CommandButton cmdNum 
      Caption         =   "1"
      Height          =   375
      Index           =   0
      Left            =   120
      TabIndex        =   5
      Top             =   2040
      Width           =   495
   End
   Begin VB.CommandButton cmdNum 
      Caption         =   "2"
      Height          =   375
      Index           =   1
      Left            =   720
      TabIndex        =   6
      Top             =   2040
      Width           =   495
   End
   Begin Sample.Badge badge1 
      Height          =   495
      Left            =   2760
      TabIndex        =   7
      Top             =   1080
      Width           =   1215
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuFileOpen 
         Caption         =   "&Open..."
         Shortcut        =   ^O
      End
      Begin VB.Menu mnuRecent 
         Caption         =   "&Recent"
         Begin VB.Menu mnuRecentFirst 
            Caption         =   "First"
         End
      End
      Begin VB.Menu mnuFileSep 
         Caption         =   "-"
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "E&xit"
      End
   End
   Begin VB.Menu mnuPopup 
      Caption         =   "Popup"
      Visible         =   0   'False
      Begin VB.Menu mnuPopupCopy 
         Caption         =   "&Copy"
         Enabled         =   0   'False
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Private Sub cmdGo_Click()
   Caption = "Busy"
   Dim total As Integer
   total = AddUp(2, _
      3)
   lblTitle.Caption = "Total: " & total & " €"
   System.out.println("clicked " & total & " " & lstItems.ListCount & " " & lstItems.List(0) & " " & txtName.Text)
End Sub

Private Sub mnuFileOpen_Click()
   System.out.println("open")
End Sub

Private Sub mnuFileExit_Click()
   System.out.println("exit")
End Sub
