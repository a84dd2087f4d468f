' Format with a text pattern: "@" is a character or a blank, "&" a character or nothing, taken from the
' right unless "!" asks for the left; a text longer than its placeholders is kept whole; a number is
' formatted as its text.
Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("[" & Format("abc", "@@@@@") & "]")
   System.out.println("[" & Format("42.00", "@@@@@@") & "]")
   System.out.println("[" & Format("ab", "!@@@@") & "]")
   System.out.println("[" & Format("abcdef", "@@@") & "]")
   System.out.println("[" & Format("5551234", "@@@-@@@@") & "]")
   System.out.println("[" & Format("123", "&&&&&") & "]")
   System.out.println("[" & Format("abc", ">@@@@") & "]")
   System.out.println("[" & Format(42, "@@@@@") & "]")
   Dim v As Variant
   v = 3.5
   System.out.println("[" & Format(v, "@@@@@") & "]")
   System.out.println("[" & Format("", "@@@;""none""") & "]")
End Sub
' expect: [  abc]
' expect: [ 42.00]
' expect: [ab  ]
' expect: [abcdef]
' expect: [555-1234]
' expect: [123]
' expect: [ ABC]
' expect: [   42]
' expect: [  3.5]
' expect: [none]
