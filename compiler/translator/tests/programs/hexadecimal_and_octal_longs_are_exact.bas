' A hexadecimal or octal number with the Long suffix is a Long made of exactly its digits' 64 bits: none
' is lost through a Double (&H7FFFFFFFFFFFFFF0& became the largest Long), &HFFFFFFFF& and &HFF& are Longs
' (they were a Double and an Integer), and all 64 bits set is -1. Without the suffix &HFFFF is 65535, as a
' text read as a number is: Integer is 32-bit.
Import java#lang#System

Public Sub main(ByJava args() as String)
   Dim n As Long
   System.out.println(&H7FFFFFFFFFFFFFF0&)
   System.out.println(TypeName(&HFFFFFFFF&) & " " & TypeName(&HFF&) & " " & TypeName(&O17&) & " " & TypeName(&H0&))
   System.out.println(&HFFFFFFFF& & " " & &HFF& & " " & &O17& & " " & &h00000000000000000001&)
   System.out.println(&O777777777777777777777& & " " & &O1777777777777777777777&)
   System.out.println(&HFFFFFFFFFFFFFFFF& & " " & &H8000000000000000&)
   System.out.println(&H7FFFFFFFFFFFFFF0& - &H7FFFFFFFFFFFFFEF&)
   n = &H123456789ABCDEF&
   System.out.println(n & " " & (n = 81985529216486895&))
   System.out.println(&HFFFF & " " & Val("&HFFFF") & " " & TypeName(&HFFFF))
End Sub
' expect: 9223372036854775792
' expect: Long Long Long Long
' expect: 4294967295 255 15 1
' expect: 9223372036854775807 -1
' expect: -1 -9223372036854775808
' expect: 1
' expect: 81985529216486895 True
' expect: 65535 65535 Integer
