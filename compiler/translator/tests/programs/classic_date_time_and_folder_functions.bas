' Classic's Date$, Time$, Time and CurDir give classic's values: the day as mm-dd-yyyy, the time as
' hh:mm:ss of 24 hours, the time of day as a Date of day 0 (which prints as the time alone) and the folder
' the program started in. They were empty Variants of those names. A name the program declares is its own.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim t As Date, today As Date, v As Variant, d As String, h As String
   ' each read again until the clock gave both the same second
   Do
      d = Date$: today = Now: h = Time$(): t = Time
   Loop Until d = Date$ And h = Time$
   System.out.println("Date$ " & (d = Format(today, "mm-dd-yyyy")))
   System.out.println("Time$ " & (h = Format(t, "hh:mm:ss")))
   v = Time()
   System.out.println(Len(d) & " " & Len(h) & " " & TypeName(v) & " " & Year(t) & "-" & Month(t) & "-" & Day(t) & " " & (InStr(CStr(t), "/") = 0))
   System.out.println((CurDir = System.getProperty("user.dir")) & " " & (CurDir$() = CurDir))
   Own "own", 3
End Sub

Sub Own(ByVal Time As String, ByVal Erl As Integer)
   System.out.println(Time & " " & Erl & " " & Command(Erl))
End Sub

Function Command(ByVal n As Integer) As String
   Command = "command " & n
End Function
' expect: Date$ True
' expect: Time$ True
' expect: 10 8 Date 1899-12-30 True
' expect: True True
' expect: own 3 command 3
