#!/usr/bin/env python3
"""Generates the benchmark programs of bench/run.sh, each in the dialect (a Zantro project) and as the
equivalent hand-written Java:

  generate.py large <folder> [files] [lines]   a large project: modules and classes with fields, Functions
                                               with loops, arithmetic, string work and calls between them
  generate.py kernels <folder>                 a small program timing CPU-bound loops, string building and
                                               array work, for comparing the run time of the generated code
  generate.py tiny <folder>                    a project of one small module, for timing the start-up
  generate.py bigfiles <folder> [lines]        twenty modules of eight long Subs (`lines` statement lines
                                               each, default 2400), for timing the assembly of large files

Both versions print the same checksum lines, so a run shows that they compute the same thing."""
import os
import sys


def write(path, text, crlf=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if crlf:
        text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    with open(path, "w", newline="") as f:
        f.write(text)


def source_file(name, kind, text):
    text = text.replace("]]>", "]]]]><![CDATA[>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SourceFile><Source><![CDATA[' + text +
            ']]></Source><Param Name="(Name)" Value="' + name + '"/><Param Name="(SuperClass)" '
            'Value="java/lang/Object"/><Param Name="(NameSpace)" Value=""/><Param Name="(Type)" Value="' +
            kind + '"/><Param Name="(Access)" Value="Public"/></SourceFile>\n')


def project_file(name, files, compile_mode="Release"):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Project>",
             '  <Param Name="(Name)" Value="%s"/>' % name,
             '  <Param Name="JRE (minimum)" Value="1.4"/>',
             '  <Param Name="Startup" Value="Console"/>',
             '  <Param Name="Filetype" Value="Class"/>',
             '  <Param Name="Compile" Value="%s"/>' % compile_mode]
    lines += ['  <File Name="%s.jsrc"/>' % f for f in files]
    lines.append("</Project>")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------------------
# The large project. Every module k has the functions below (numbered by j so that names differ), every
# class a few fields, an initialiser and methods. Each piece is given in both languages side by side.

def module_functions(k, j, modules):
    """One group of Functions of module k, as (dialect, java) text."""
    other = (k * 7 + j * 3 + 1) % modules
    c = (k * 31 + j * 17) % 97 + 1
    vb = f"""
Public Function calc{j}(ByVal n As Long) As Long
   Dim i As Long
   Dim acc As Long
   acc = {c}
   For i = 1 To n
      If i Mod 3 = 0 Then
         acc = acc + i * 2
      ElseIf i Mod 5 = 0 Then
         acc = acc - i \\ 2
      Else
         acc = acc + 1
      End If
   Next i
   counter = counter + 1
   calc{j} = acc
End Function

Public Function text{j}(ByVal n As Integer) As String
   Dim s As String
   Dim i As Integer
   s = "m{k}"
   For i = 1 To n
      s = s & "-" & i
   Next i
   text{j} = s
End Function

Public Function mix{j}(ByVal x As Double, ByVal y As Double) As Double
   Dim r As Double
   r = x * 1.5 + y / 2 + {c}
   Do While r > 100
      r = r / 3
   Loop
   mix{j} = r
End Function

Public Function arr{j}(ByVal n As Integer) As Long
   Dim a(100) As Long
   Dim i As Integer
   Dim t As Long
   For i = 0 To 100
      a(i) = i * {c} + n
   Next i
   For i = 0 To 100
      t = t + a(i)
   Next i
   arr{j} = t
End Function

Public Function pick{j}(ByVal n As Integer) As Integer
   Select Case n Mod 4
   Case 0
      pick{j} = n + {c}
   Case 1
      pick{j} = n * 2
   Case 2
      pick{j} = n - {c}
   Case Else
      pick{j} = 0
   End Select
End Function

Public Function call{j}(ByVal n As Long) As Long
   call{j} = Mod{other:03d}.calc{j}(n) + calc{j}(n + 1) + Len(text{j}(3))
End Function
"""
    java = f"""
    public static long calc{j}(long n) {{
        long acc = {c};
        for (long i = 1; i <= n; i++) {{
            if (i % 3 == 0) {{
                acc = acc + i * 2;
            }} else if (i % 5 == 0) {{
                acc = acc - i / 2;
            }} else {{
                acc = acc + 1;
            }}
        }}
        counter = counter + 1;
        return acc;
    }}

    public static String text{j}(int n) {{
        String s = "m{k}";
        for (int i = 1; i <= n; i++) {{
            s = s + "-" + i;
        }}
        return s;
    }}

    public static double mix{j}(double x, double y) {{
        double r = x * 1.5 + y / 2 + {c};
        while (r > 100) {{
            r = r / 3;
        }}
        return r;
    }}

    public static long arr{j}(int n) {{
        long[] a = new long[101];
        long t = 0;
        for (int i = 0; i <= 100; i++) {{
            a[i] = i * {c} + n;
        }}
        for (int i = 0; i <= 100; i++) {{
            t = t + a[i];
        }}
        return t;
    }}

    public static int pick{j}(int n) {{
        switch (n % 4) {{
        case 0:
            return n + {c};
        case 1:
            return n * 2;
        case 2:
            return n - {c};
        default:
            return 0;
        }}
    }}

    public static long call{j}(long n) {{
        return Mod{other:03d}.calc{j}(n) + calc{j}(n + 1) + text{j}(3).length();
    }}
"""
    return vb, java


def module_source(k, groups, modules):
    vb = [f"' Generated module {k}: loops, arithmetic, strings, arrays and calls.",
          f"Public Const Base{k} As Long = {k}",
          "Private counter As Long",
          "Private label As String"]
    java = [f"// Generated module {k}: loops, arithmetic, strings, arrays and calls.",
            f"public final class Mod{k:03d} {{",
            f"    public static final long Base{k} = {k};",
            "    private static long counter;",
            "    private static String label;"]
    for j in range(groups):
        v, jv = module_functions(k, j, modules)
        vb.append(v)
        java.append(jv)
    vb.append(f"""
Public Function summary() As String
   label = "mod{k}:" & counter
   summary = label
End Function
""")
    java.append(f"""
    public static String summary() {{
        label = "mod{k}:" + counter;
        return label;
    }}
}}
""")
    return "\n".join(vb), "\n".join(java)


def class_source(k, methods):
    vb = [f"' Generated class {k}: fields, an initialiser, properties and methods.",
          "Private total As Long",
          "Private name As String",
          "Private scale As Double",
          "Private values(20) As Long",
          "",
          "Private Sub Class_Initialize()",
          "   total = 0",
          f'   name = "c{k}"',
          "   scale = 1.25",
          "End Sub",
          "",
          "Public Property Get Amount() As Long",
          "   Amount = total",
          "End Property",
          "",
          "Public Property Let Amount(ByVal n As Long)",
          "   total = n",
          "End Property"]
    java = [f"// Generated class {k}: fields, an initialiser, properties and methods.",
            f"public class Cls{k:03d} {{",
            "    private long total;",
            "    private String name;",
            "    private double scale;",
            "    private long[] values = new long[21];",
            "",
            f"    public Cls{k:03d}() {{",
            "        total = 0;",
            f'        name = "c{k}";',
            "        scale = 1.25;",
            "    }",
            "",
            "    public long getAmount() { return total; }",
            "",
            "    public void setAmount(long n) { total = n; }"]
    for j in range(methods):
        c = (k * 13 + j * 7) % 50 + 1
        vb.append(f"""
Public Sub add{j}(ByVal n As Long)
   Dim i As Integer
   For i = 0 To 20
      values(i) = values(i) + n * i + {c}
      total = total + values(i) Mod 7
   Next i
End Sub

Public Function describe{j}() As String
   Dim s As String
   s = name & ":" & total
   If total > {c * 10} Then
      s = s & " big"
   Else
      s = s & " small"
   End If
   describe{j} = s
End Function

Public Function scaled{j}(ByVal x As Double) As Double
   Dim r As Double
   r = x * scale + {c}
   While r > 50
      r = r - 10.5
   Wend
   scaled{j} = r
End Function
""")
        java.append(f"""
    public void add{j}(long n) {{
        for (int i = 0; i <= 20; i++) {{
            values[i] = values[i] + n * i + {c};
            total = total + values[i] % 7;
        }}
    }}

    public String describe{j}() {{
        String s = name + ":" + total;
        if (total > {c * 10}) {{
            s = s + " big";
        }} else {{
            s = s + " small";
        }}
        return s;
    }}

    public double scaled{j}(double x) {{
        double r = x * scale + {c};
        while (r > 50) {{
            r = r - 10.5;
        }}
        return r;
    }}
""")
    java.append("}\n")
    return "\n".join(vb) + "\n", "\n".join(java)


def main_source(modules, classes):
    vb = ["Import java#lang#System", "", "Public Sub main(ByJava args() as String)",
          "   Dim sum As Long", "   Dim d As Double", "   Dim s As String"]
    java = ["public class Main {", "    public static void main(String[] args) {",
            "        long sum = 0;", "        double d = 0;", "        String s = \"\";"]
    for k in range(modules):
        vb.append(f"   sum = sum + Mod{k:03d}.call0({k % 20 + 5}) + Mod{k:03d}.arr0({k}) + Mod{k:03d}.pick0({k})")
        vb.append(f"   d = d + Mod{k:03d}.mix0({k}.5, 3)")
        java.append(f"        sum = sum + Mod{k:03d}.call0({k % 20 + 5}) + Mod{k:03d}.arr0({k}) + Mod{k:03d}.pick0({k});")
        java.append(f"        d = d + Mod{k:03d}.mix0({k}.5, 3);")
    for k in range(classes):
        vb += [f"   Dim c{k} As New Cls{k:03d}", f"   c{k}.add0({k})", f"   c{k}.Amount = c{k}.Amount + 1",
               f"   s = c{k}.describe0()", f"   sum = sum + Len(s) + c{k}.Amount"]
        java += [f"        Cls{k:03d} c{k} = new Cls{k:03d}();", f"        c{k}.add0({k});",
                 f"        c{k}.setAmount(c{k}.getAmount() + 1);", f"        s = c{k}.describe0();",
                 f"        sum = sum + s.length() + c{k}.getAmount();"]
    vb += ["   System.out.println(sum)", "   System.out.println(s)", "End Sub", ""]
    java += ["        System.out.println(sum);", "        System.out.println(s);", "    }", "}", ""]
    return "\n".join(vb), "\n".join(java)


def generate_large(folder, files=200, lines=50000):
    classes = max(1, files // 4)
    modules = files - classes
    # Lines per group of functions and per class method, measured from the templates above.
    vb_group = module_functions(0, 0, 1)[0].count("\n")
    vb_method = class_source(0, 1)[0].count("\n") - class_source(0, 0)[0].count("\n")
    budget = lines - (modules * 4 + classes * 20)
    groups = max(1, round(budget * 0.8 / modules / vb_group))
    methods = max(1, round(budget * 0.2 / classes / vb_method))
    names = []
    vb_lines = 0
    java_lines = 0
    for k in range(modules):
        vb, java = module_source(k, groups, modules)
        write(f"{folder}/zantro/Mod{k:03d}.jsrc", source_file(f"Mod{k:03d}", "Module", vb), crlf=True)
        write(f"{folder}/java/Mod{k:03d}.java", java)
        names.append(f"Mod{k:03d}")
        vb_lines += vb.count("\n") + 1
        java_lines += java.count("\n") + 1
    for k in range(classes):
        vb, java = class_source(k, methods)
        write(f"{folder}/zantro/Cls{k:03d}.jsrc", source_file(f"Cls{k:03d}", "Class", vb), crlf=True)
        write(f"{folder}/java/Cls{k:03d}.java", java)
        names.append(f"Cls{k:03d}")
        vb_lines += vb.count("\n") + 1
        java_lines += java.count("\n") + 1
    vb, java = main_source(modules, classes)
    write(f"{folder}/zantro/Main.jsrc", source_file("Main", "Module", vb), crlf=True)
    write(f"{folder}/java/Main.java", java)
    vb_lines += vb.count("\n") + 1
    java_lines += java.count("\n") + 1
    names.append("Main")
    write(f"{folder}/zantro/large.zan", project_file("Large", names))
    write(f"{folder}/lines", f"{vb_lines} {java_lines} {len(names)}\n")


# ---------------------------------------------------------------------------------------------------------
# The run-time kernels, each timed inside the program: typed code (Long, Double, String, arrays of Long), and
# one search (N-queens) written twice, typed with Long and untyped with implicit Variants.

QUEENS_VB = r"""Private Function queensKernel(ByVal n As Long) As Long
   Dim cols(31) As Long
   Dim row As Long
   Dim r As Long
   Dim d As Long
   Dim safe As Long
   Dim count As Long
   row = 0
   cols(0) = -1
   Do While row >= 0
      cols(row) = cols(row) + 1
      Do While cols(row) < n
         safe = 1
         For r = 0 To row - 1
            d = cols(r) - cols(row)
            If d = 0 Or d = row - r Or d = r - row Then
               safe = 0
               Exit For
            End If
         Next r
         If safe = 1 Then Exit Do
         cols(row) = cols(row) + 1
      Loop
      If cols(row) < n Then
         If row = n - 1 Then
            count = count + 1
         Else
            row = row + 1
            cols(row) = -1
         End If
      Else
         row = row - 1
      End If
   Loop
   queensKernel = count
End Function
"""

# The same search written as users write it without declarations: every value an implicit Variant.
VARIANT_QUEENS_VB = QUEENS_VB.replace(" As Long", "").replace("queensKernel", "variantQueensKernel")

KERNELS_VB = r"""Import java#lang#System

Private Function loopKernel(ByVal n As Long) As Long
   Dim i As Long
   Dim acc As Long
   For i = 1 To n
      If i Mod 3 = 0 Then
         acc = acc + i * 7
      ElseIf i Mod 7 = 0 Then
         acc = acc - i \ 3
      Else
         acc = acc Xor i
      End If
   Next i
   loopKernel = acc
End Function

Private Function floatKernel(ByVal n As Long) As Double
   Dim i As Long
   Dim x As Double
   Dim y As Double
   x = 1.0
   For i = 1 To n
      y = x * 1.000001 + 0.5
      x = y / 1.0000005 - 0.49
   Next i
   floatKernel = x
End Function

Private Function stringKernel(ByVal n As Long) As Long
   Dim i As Long
   Dim j As Long
   Dim s As String
   Dim total As Long
   For i = 1 To n
      s = ""
      For j = 1 To 20
         s = s & "ab" & j
      Next j
      total = total + Len(s)
   Next i
   stringKernel = total
End Function

Private Function arrayKernel(ByVal n As Long) As Long
   Dim a(9999) As Long
   Dim i As Long
   Dim r As Long
   Dim total As Long
   For r = 1 To n
      For i = 0 To 9999
         a(i) = a(i) + i * r
      Next i
      For i = 1 To 9999
         a(i) = a(i) - a(i - 1) \ 2
      Next i
      total = total + a(9999) Mod 1000
   Next r
   arrayKernel = total
End Function

@QUEENS@
Public Sub main(ByJava args() as String)
   Dim t As Long
   Dim rounds As Long
   Dim k As Long
   rounds = 3
   For k = 1 To rounds
      t = System.currentTimeMillis()
      System.out.println("loop " & loopKernel(50000000))
      System.out.println("time loop " & (System.currentTimeMillis() - t))
      t = System.currentTimeMillis()
      System.out.println("float " & floatKernel(30000000))
      System.out.println("time float " & (System.currentTimeMillis() - t))
      t = System.currentTimeMillis()
      System.out.println("string " & stringKernel(200000))
      System.out.println("time string " & (System.currentTimeMillis() - t))
      t = System.currentTimeMillis()
      System.out.println("array " & arrayKernel(1000))
      System.out.println("time array " & (System.currentTimeMillis() - t))
      t = System.currentTimeMillis()
      System.out.println("queens " & queensKernel(12))
      System.out.println("time queens " & (System.currentTimeMillis() - t))
      t = System.currentTimeMillis()
      System.out.println("vqueens " & variantQueensKernel(12))
      System.out.println("time vqueens " & (System.currentTimeMillis() - t))
   Next k
End Sub
"""

KERNELS_JAVA = r"""public class Main {
    private static long loopKernel(long n) {
        long acc = 0;
        for (long i = 1; i <= n; i++) {
            if (i % 3 == 0) {
                acc = acc + i * 7;
            } else if (i % 7 == 0) {
                acc = acc - i / 3;
            } else {
                acc = acc ^ i;
            }
        }
        return acc;
    }

    private static double floatKernel(long n) {
        double x = 1.0;
        double y;
        for (long i = 1; i <= n; i++) {
            y = x * 1.000001 + 0.5;
            x = y / 1.0000005 - 0.49;
        }
        return x;
    }

    private static long stringKernel(long n) {
        long total = 0;
        for (long i = 1; i <= n; i++) {
            String s = "";
            for (long j = 1; j <= 20; j++) {
                s = s + "ab" + j;
            }
            total = total + s.length();
        }
        return total;
    }

    private static long arrayKernel(long n) {
        long[] a = new long[10000];
        long total = 0;
        for (long r = 1; r <= n; r++) {
            for (int i = 0; i <= 9999; i++) {
                a[i] = a[i] + i * r;
            }
            for (int i = 1; i <= 9999; i++) {
                a[i] = a[i] - a[i - 1] / 2;
            }
            total = total + a[9999] % 1000;
        }
        return total;
    }

    private static long queensKernel(long n) {
        long[] cols = new long[32];
        int row = 0;
        long count = 0;
        cols[0] = -1;
        while (row >= 0) {
            cols[row] = cols[row] + 1;
            while (cols[row] < n) {
                boolean safe = true;
                for (int r = 0; r <= row - 1; r++) {
                    long d = cols[r] - cols[row];
                    if (d == 0 || d == row - r || d == r - row) {
                        safe = false;
                        break;
                    }
                }
                if (safe) break;
                cols[row] = cols[row] + 1;
            }
            if (cols[row] < n) {
                if (row == n - 1) {
                    count = count + 1;
                } else {
                    row = row + 1;
                    cols[row] = -1;
                }
            } else {
                row = row - 1;
            }
        }
        return count;
    }

    public static void main(String[] args) {
        long t;
        for (int k = 1; k <= 3; k++) {
            t = System.currentTimeMillis();
            System.out.println("loop " + loopKernel(50000000));
            System.out.println("time loop " + (System.currentTimeMillis() - t));
            t = System.currentTimeMillis();
            System.out.println("float " + floatKernel(30000000));
            System.out.println("time float " + (System.currentTimeMillis() - t));
            t = System.currentTimeMillis();
            System.out.println("string " + stringKernel(200000));
            System.out.println("time string " + (System.currentTimeMillis() - t));
            t = System.currentTimeMillis();
            System.out.println("array " + arrayKernel(1000));
            System.out.println("time array " + (System.currentTimeMillis() - t));
            t = System.currentTimeMillis();
            System.out.println("queens " + queensKernel(12));
            System.out.println("time queens " + (System.currentTimeMillis() - t));
            // Java has no untyped form: the same typed search stands in, so the results compare line by line.
            t = System.currentTimeMillis();
            System.out.println("vqueens " + queensKernel(12));
            System.out.println("time vqueens " + (System.currentTimeMillis() - t));
        }
    }
}
"""


def generate_kernels(folder):
    vb = KERNELS_VB.replace("@QUEENS@", QUEENS_VB + "\n" + VARIANT_QUEENS_VB)
    write(f"{folder}/zantro/Main.jsrc", source_file("Main", "Module", vb), crlf=True)
    write(f"{folder}/zantro/kernels.zan", project_file("Kernels", ["Main"]))
    write(f"{folder}/java/Main.java", KERNELS_JAVA)


TINY_VB = r"""Import java#lang#System

Public Sub main(ByJava args() as String)
   System.out.println("hello")
End Sub
"""


def generate_tiny(folder):
    write(f"{folder}/Main.jsrc", source_file("Main", "Module", TINY_VB), crlf=True)
    write(f"{folder}/tiny.zan", project_file("Tiny", ["Main"]))


def generate_bigfiles(folder, lines=2400):
    files = []
    for k in range(20):
        name = "Big%02d" % k
        text = "Public Sub main(ByJava args() as String)\r\n   Big01.m1\r\nEnd Sub\r\n" if k == 0 else ""
        for m in range(1, 9):
            text += "Public Sub m%d()\r\n   Dim i As Long, s As String, d As Double\r\n" % m
            for n in range(lines // 3):
                text += '   s = s & "line" & i\r\n   d = d * 2 + i / 3\r\n   If d > 100 Then d = 0\r\n'
            text += "End Sub\r\n"
        write(f"{folder}/{name}.jsrc", source_file(name, "Module", text), crlf=True)
        files.append(name)
    write(f"{folder}/bigfiles.zan", project_file("BigFiles", files))


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("large", "kernels", "tiny", "bigfiles"):
        sys.exit(__doc__)
    if sys.argv[1] == "large":
        generate_large(sys.argv[2], *[int(a) for a in sys.argv[3:5]])
    elif sys.argv[1] == "kernels":
        generate_kernels(sys.argv[2])
    elif sys.argv[1] == "bigfiles":
        generate_bigfiles(sys.argv[2], *[int(a) for a in sys.argv[3:4]])
    else:
        generate_tiny(sys.argv[2])
