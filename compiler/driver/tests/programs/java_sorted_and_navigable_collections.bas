' Members of Java's sorted and navigable sets and maps, whose interfaces inherit from each other along
' more than one road, and a variable of such an interface.
Import java.lang.System
Import java.util.TreeSet
Import java.util.TreeMap
Import java.util.SortedSet
Import java.util.NavigableSet
Import java.util.SortedMap
Import java.util.NavigableMap

Public Sub main(ByJava args() as String)
   Dim s As New TreeSet
   s.add 5
   s.add 3
   s.add 8
   System.out.println(s.headSet(5).size() & " " & s.tailSet(5).size() & " " & s.subSet(3, 8).size())
   System.out.println(s.descendingSet().first() & " " & s.headSet(8, True).last())
   Dim m As New TreeMap
   m.put 5, "five"
   m.put 2, "two"
   System.out.println(m.headMap(5).keySet().size() & " " & m.navigableKeySet().size() & " " & m.firstKey())
   Dim ss As SortedSet
   Set ss = s
   System.out.println(ss.first() & " " & ss.headSet(8).size() & " " & ss.equals(s))
   Dim ns As NavigableSet
   Set ns = s.descendingSet()
   System.out.println(ns.first() & " " & ns.ceiling(4) & " " & ns.hashCode())
   Dim sm As SortedMap
   Set sm = m
   System.out.println(sm.lastKey() & " " & sm.tailMap(3).size())
   Dim nm As NavigableMap
   Set nm = m.descendingMap()
   System.out.println(nm.firstKey() & " " & nm.navigableKeySet().first() & " " & nm.toString())
End Sub
' expect: 1 2 2
' expect: 8 8
' expect: 1 2 2
' expect: 3 2 True
' expect: 8 3 16
' expect: 5 1
' expect: 5 5 {5=five, 2=two}
