' A late-bound call is the object's own, also on what a late-bound step gives: a list's isEmpty, an entry's
' getValue, a number's intValue and a program object's getValue are theirs, not those of the Variant that
' carries the value; a Java array such a call returns is held as an array.
Import java.util.ArrayList
Import java.util.LinkedHashMap
Import java.math.BigDecimal
Import java.util.regex.Pattern

Public Sub main(ByJava args() as String)
   Dim l As New ArrayList, o As Object, inner As New ArrayList
   l.add inner
   Set o = l
   System.out.println(o.get(0).isEmpty())
   inner.add "x"
   System.out.println(o.get(0).isEmpty())
   Dim m As New LinkedHashMap, it As Object
   m.put "k", "v"
   m.put "k2", "v2"
   Set it = m.entrySet().iterator()
   System.out.println(it.next().getValue())
   Dim v As Variant
   Set v = it.next()
   System.out.println(v.getValue() & " " & v.getKey())
   Set v = l
   System.out.println(v.getClass().getName() & " " & v.isEmpty() & " " & v.size())
   Dim numbers As New ArrayList
   numbers.add New BigDecimal("2.75")
   Set o = numbers
   System.out.println(o.get(0).intValue())
   Dim things As New ArrayList
   things.add New Thing
   Set o = things
   System.out.println(o.get(0).getValue(3))
   System.out.println(o.get(0).isNumeric())
   System.out.println(o.get(0).isArray())
   ' Ported Dictionary code: the keys as an array.
   Dim d As Object, a As Variant, k As Object
   Set d = m
   a = d.keySet().toArray()
   System.out.println(a(0) & " " & a(1) & " " & UBound(a))
   Set k = d.keySet()
   a = k.toArray()
   System.out.println(IsArray(a) & " " & a(1))
   Dim x As Variant
   For Each x In a
      System.out.println(x)
   Next
   Dim words As Object
   Set words = New ArrayList
   words.add "b"
   words.add "a"
   Set o = words
   a = o.toArray()
   System.out.println(Join(a, "+"))
   ' Into an array of the element type, as from a typed call.
   Dim objs() As Object
   objs = o.toArray()
   System.out.println(UBound(objs) & objs(1))
   Dim comma As Object, parts() As String
   Set comma = Pattern.compile(",")
   parts = comma.split("p,q,r")
   System.out.println(UBound(parts) & parts(2) & " " & TypeName(comma.split("s,t")))
   ' A procedure spelt otherwise than one of Java's that every object has (Java tells Wait from wait) is
   ' the object's own also through an Object.
   Set o = New Thing
   o.Wait 2
   o.Notify
   System.out.println(o.GetClass())
End Sub
' expect: True
' expect: False
' expect: v
' expect: v2 k2
' expect: java.util.ArrayList False 1
' expect: 2
' expect: own getValue 3
' expect: own isNumeric
' expect: own isArray
' expect: k k2 1
' expect: True k2
' expect: k
' expect: k2
' expect: b+a
' expect: 1a
' expect: 2r String()
' expect: own Wait 2
' expect: own Notify
' expect: own GetClass

'' class Thing
Public Function getValue(ByVal n As Long) As String
   getValue = "own getValue " & n
End Function

Public Function isNumeric() As String
   isNumeric = "own isNumeric"
End Function

Public Function isArray() As String
   isArray = "own isArray"
End Function

Public Sub Wait(ByVal ms As Long)
   System.out.println("own Wait " & ms)
End Sub

Public Sub Notify()
   System.out.println("own Notify")
End Sub

Public Function GetClass() As String
   GetClass = "own GetClass"
End Function
