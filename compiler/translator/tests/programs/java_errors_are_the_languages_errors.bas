' A Java error that the program's own statement raises is the language's error of the same meaning, in a
' handler's Err and in the message of an error no handler catches, without Java's words: an object that is
' Nothing used (a member called, also late bound, a text joined) is 91, a wrong cast 13, a subscript past a Java array 9.
' One raised inside a Java method the program called keeps its meaning and says which method, with Java's
' message where that is plain words.
Import java#lang#System
Import java#util#ArrayList
Import java#util#TreeMap
Import java#math#BigInteger
Import java#util#Objects

Const kMember = 1
Const kJoined = 2
Const kCast = 3
Const kJavaArray = 4
Const kNothingGivenToJava = 5
Const kNoNumberGivenToJava = 6
Const kLateBound = 7
Const kNothingRefusedInWords = 8
Const kNothingRefused = 9

Public Sub main(ByJava args() as String)
   Dim k As Integer
   For k = kMember To kNothingRefused
      System.out.println(caught(k, args))
   Next
   Unhandled
   System.out.println("main goes on")
   Dim o As ArrayList
   System.out.println(o.size())
End Sub

' The error one road raised, as the handler reads it.
Function caught(ByVal road As Integer, ByJava args() As String) As String
   On Error GoTo failed
   Dim o As ArrayList
   Dim t As Thing
   Dim v As Variant
   Dim m As New TreeMap
   Select Case road
   Case kMember
      caught = o.size()
   Case kJoined
      caught = "[" & o & "]"
   Case kCast
      Set v = New ArrayList
      Set t = v
   Case kJavaArray
      caught = args(3)
   Case kNothingGivenToJava
      m.put(Nothing, "a")
   Case kNoNumberGivenToJava
      Dim b As New BigInteger("abc")
   Case kLateBound
      Set v = Nothing
      caught = v.size()
   Case kNothingRefusedInWords
      Objects.requireNonNull(o, "o must be set")
   Case kNothingRefused
      Objects.requireNonNull(o)
   End Select
   caught = "no error"
   Exit Function
failed:
   caught = Err.toString()
End Function

Sub Unhandled()
   Dim m As New TreeMap
   m.put(Nothing, "a")
End Sub

'' class Thing
Public n As Integer
' expect: Run-time error '91': Object variable or With block variable not set
' expect: Run-time error '91': Object variable or With block variable not set
' expect: Run-time error '13': Type mismatch
' expect: Run-time error '9': Subscript out of range
' expect: Run-time error '91': Object variable or With block variable not set in TreeMap.put
' expect: Run-time error '13': Type mismatch in New BigInteger: For input string: "abc"
' expect: Run-time error '91': Object variable or With block variable not set
' expect: Run-time error '91': Object variable or With block variable not set in Objects.requireNonNull: o must be set
' expect: Run-time error '91': Object variable or With block variable not set in Objects.requireNonNull
' expect: main goes on
' stderr: Run-time error '91': Object variable or With block variable not set in TreeMap.put
' stderr: Run-time error '91': Object variable or With block variable not set
' stderr lacks: Exception
' stderr lacks: java.
' exit: 1
