#!/usr/bin/env python3
"""Writes the large-input projects of bench/big_inputs.sh into a folder:
  lf/ and crlf/   one module of about 50 MB (the same text with LF and with CR LF line ends)
  subs/           one module with 70,000 procedures
  many/           30,000 tiny modules
  one/            one tiny module (the fixed base of a build's memory)
  paths/, paths2k/ one tiny module and 20,000 / 2,000 class-path entries (empty jars)
  form/           one form with 4,000 controls: 2,000 named apart, a control array of 1,000 and 1,000
                  labels all named Label1 (the form reads them as Label1 to Label1000)
  vb6forms/, vb6forms1k/  Visual Basic 6 projects of 5,000 and 1,000 distinct forms
  vb6listed/      a Visual Basic 6 project that lists its one form 10,000 times
  vb6array/       a Visual Basic 6 form with a control array of 8,000 buttons
  vb6buttons/     a Visual Basic 6 form with 5,000 buttons named apart (also opened in the IDE)
"""
import os
import sys


def write_project(folder, names, sources, eol, class_paths=()):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "p.zan"), "w", newline="") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Project>\n')
        f.write('<Param Name="Startup" Value="Console"/>\n')
        for name in names:
            f.write('<File Name="%s.jsrc"/>\n' % name)
        for path in class_paths:
            f.write('<ClassPath Name="%s"/>\n' % path)
        f.write("</Project>\n")
    for name, text in zip(names, sources):
        with open(os.path.join(folder, name + ".jsrc"), "w", newline="") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<SourceFile><Source><![CDATA[')
            f.write(text.replace("\n", eol))
            f.write(']]></Source><Param Name="(Name)" Value="%s"/>' % name)
            f.write('<Param Name="(SuperClass)" Value="java/lang/Object"/><Param Name="(NameSpace)" Value=""/>')
            f.write('<Param Name="(Type)" Value="Module"/></SourceFile>\n')


def big_form(name, controls):
    param = '<Param Name="%s" Value="%s"/>'
    def control(kind, name, index=None):
        params = param % ("(Name)", name) + ("" if index is None else param % ("Index", index))
        return '<Object Type="VB/%s">%s</Object>' % (kind, params)
    parts = [control("CommandButton", "Command%d" % i) for i in range(1, controls // 2 + 1)]
    parts += [control("TextBox", "Text1", i) for i in range(controls // 4)]
    parts += [control("Label", "Label1") for _ in range(controls - len(parts))]
    text = "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SourceFile><Source><![CDATA[%s]]></Source>'
            '<Param Name="(Name)" Value="%s"/><Param Name="(SuperClass)" Value="VB/Form"/>'
            '<Param Name="(NameSpace)" Value=""/><Param Name="(Type)" Value="Form"/>%s</SourceFile>\n'
            % (text, name, "".join(parts)))


def vb6_form(name, buttons=1, array=True):
    lines = ["VERSION 5.00", "Begin VB.Form %s" % name, "   ClientHeight = 3000", "   ClientWidth = 4000"]
    for i in range(buttons):
        lines += ["   Begin VB.CommandButton cmd%s" % ("" if array else i + 1), '      Caption = "%d"' % i,
                  "      Height = 300"]
        if buttons > 1 and array:
            lines.append("      Index = %d" % i)
        lines += ["      Left = %d" % (120 + 15 * (i % 200)), "      Top = %d" % (120 + 15 * (i // 200)),
                  "      Width = 600", "   End"]
    lines += ["End", 'Attribute VB_Name = "%s"' % name, "Private Sub Form_Load()", "End Sub", ""]
    return "\r\n".join(lines)


def write_vb6_project(folder, forms, listed=None):
    """forms: name -> text; listed: the form lines of the project (each form once by default)."""
    os.makedirs(folder, exist_ok=True)
    for name, text in forms.items():
        with open(os.path.join(folder, name + ".frm"), "w", newline="") as f:
            f.write(text)
    listed = listed if listed is not None else list(forms)
    with open(os.path.join(folder, "p.vbp"), "w", newline="") as f:
        f.write("Type=Exe\r\n" + "".join("Form=%s.frm\r\n" % name for name in listed))
        f.write('Startup="%s"\r\nName="P"\r\n' % listed[0])


def big_module(megabytes):
    # Procedures of 200 statements each (well below a method's code limit), until the text is big enough.
    parts = ["Public Sub main(ByJava args() as String)\n  System.out.println(\"big\")\nEnd Sub\n"]
    size = 0
    k = 0
    while size < megabytes * 1000 * 1000:
        body = "".join("  x = x + %d ' a comment to make the line longer, as real code has\n" % i for i in range(200))
        proc = "Public Sub p%d()\n  Dim x As Integer\n%sEnd Sub\n" % (k, body)
        parts.append(proc)
        size += len(proc)
        k += 1
    return "".join(parts)


def main():
    out = sys.argv[1]
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 50
    text = big_module(megabytes)
    write_project(os.path.join(out, "lf"), ["Main"], [text], "\n")
    write_project(os.path.join(out, "crlf"), ["Main"], [text], "\r\n")
    subs = "Public Sub main(ByJava args() as String)\nEnd Sub\n" + "".join(
        "Public Sub s%d()\nEnd Sub\n" % i for i in range(70000))
    write_project(os.path.join(out, "subs"), ["Main"], [subs], "\r\n")
    names = ["M%d" % i for i in range(30000)]
    sources = ["Public Sub main(ByJava args() as String)\nEnd Sub\n" if i == 0 else
               "Public Sub f%d()\nEnd Sub\n" % i for i in range(len(names))]
    write_project(os.path.join(out, "many"), names, sources, "\r\n")
    write_project(os.path.join(out, "one"), names[:1], sources[:1], "\r\n")
    # Each entry an empty jar: a class-path entry that cannot be read fails the build.
    empty_jar = b"PK\x05\x06" + bytes(18)
    for folder, count in (("paths", 20000), ("paths2k", 2000)):
        jars = [os.path.join(out, folder, "lib", "lib%05d.jar" % i) for i in range(count)]
        os.makedirs(os.path.join(out, folder, "lib"), exist_ok=True)
        for jar in jars:
            with open(jar, "wb") as f:
                f.write(empty_jar)
        write_project(os.path.join(out, folder), names[:1], sources[:1], "\r\n", jars)
    write_project(os.path.join(out, "form"), names[:1], sources[:1], "\r\n")
    with open(os.path.join(out, "form", "M0.jsrc"), "w", newline="") as f:
        f.write(big_form("M0", 4000))
    for folder, count in (("vb6forms", 5000), ("vb6forms1k", 1000)):
        write_vb6_project(os.path.join(out, folder), {"F%d" % i: vb6_form("F%d" % i) for i in range(count)})
    write_vb6_project(os.path.join(out, "vb6listed"), {"F": vb6_form("F")}, ["F"] * 10000)
    write_vb6_project(os.path.join(out, "vb6array"), {"F": vb6_form("F", 8000)})
    write_vb6_project(os.path.join(out, "vb6buttons"), {"F": vb6_form("F", 5000, array=False)})


if __name__ == "__main__":
    main()
