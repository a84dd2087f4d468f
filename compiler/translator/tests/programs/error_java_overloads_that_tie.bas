' Two overloads that fit the arguments equally well are refused, naming both, rather than one taken by the
' order its class lists them in.
Import java#lang#StringBuilder

Public Sub main(ByJava args() as String)
   Dim sb As StringBuilder
   sb = New StringBuilder()
   sb.append(Nothing)
End Sub
' error: The arguments fit 'append(String)' and 'append(StringBuffer)' equally well
