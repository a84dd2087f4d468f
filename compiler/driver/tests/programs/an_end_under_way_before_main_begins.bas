' A program whose end is under way before its main has begun (a thread its module's start made called
' System.exit, and a hook of Java's holds the end until main has begun): main's first statements run, and
' the program ends quietly with the status exit gave, without an error of Java's.
Import java#lang#System

Public held As Boolean = Gate.EndBeforeMain()

Public Sub main(ByJava args() as String)
   System.out.println("main begins")
   Gate.started = True
End Sub
' expect: main begins
' stderr lacks: Shutdown in progress
' stderr lacks: Exception
' exit: 0

'' module Gate
Import java#lang#Runtime
Import java#lang#System
Import java#lang#Thread
Public ending As Boolean
Public started As Boolean

Public Sub EndNow()
   Runtime.getRuntime().addShutdownHook(New Thread(New Holder))
   System.exit(0)
End Sub

' Returns once the end is under way.
Public Function EndBeforeMain() As Boolean
   Dim t As Thread
   Set t = New Thread(New Ender)
   t.start()
   Do While Not ending
      Thread.sleep(5)
   Loop
   EndBeforeMain = True
End Function

'' class Ender
Implements java#lang#Runnable

Public Sub run()
   Gate.EndNow()
End Sub

'' class Holder
Import java#lang#Thread
Implements java#lang#Runnable

' Holds the end until main has begun (a few seconds at most).
Public Sub run()
   Dim waited As Long
   Gate.ending = True
   Do While Not Gate.started And waited < 1000
      Thread.sleep(5)
      waited = waited + 1
   Loop
End Sub
