// An object where a value is wanted is error 13, Type mismatch, and its message names the object by its class
// ("an object of the class CVal"), never by Java's name and number of it (CVal@2534657d) or by a window's
// description of itself, on every road a value takes: a typed store, an untyped local, a Variant, an
// argument, a comparison, a Case, arithmetic, beside a Const, the conversion functions, a value Java hands
// out and an Object variable (joined to a text, stored in a String, given to one); for an object of the
// program's own class, a form, a Java object and Java's plain Object. The program is generated from the
// tables below, built by the command-line build and run on the JVM with -Xverify:all under a virtual display
// (a form is a window).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::readText;
using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

struct ObjectKind {
  const char* name;  // the class as the message names it
  const char* type;  // the type of a variable that holds it
};

const ObjectKind kKinds[] = {{"CVal", "CVal"}, {"Form1", "Form1"}, {"ArrayList", "ArrayList"}, {"Object", "Object"}};

// Each road as statements: o is a typed variable holding the object, u an untyped local, v a Variant, ob an
// Object, and list a Java list whose first element is the object.
// A road marked `byText` reads an object that has a text of its own (a window, a Java list) by that text, as
// a Variant comparison and Val read texts: there only the program's own class, which has none, is an error.
struct Road {
  const char* name;
  const char* code;
  bool byText = false;
};

const Road kRoads[] = {
    {"typed store", "n = o"},
    {"untyped local", "n = u"},
    {"Variant", "n = v"},
    {"typed argument", "takesInteger(o)"},
    {"Variant argument", "takesDouble(v)"},
    {"typed comparison", "b = (o = 1)"},
    {"Variant comparison", "b = (v > 1)", true},
    {"untyped comparison", "b = (u <> 1)", true},
    {"typed Case", "Select Case o\r\n   Case 1\r\n   End Select"},
    {"Variant Case", "Select Case v\r\n   Case 1\r\n   End Select", true},
    {"typed arithmetic", "d = o + 1"},
    {"Variant arithmetic", "d = v * 2"},
    {"untyped arithmetic", "d = u - 1"},
    {"beside a Const", "b = (o = k)", true},
    {"Variant beside a Const", "d = v + k"},
    {"CInt", "n = CInt(o)"},
    {"CLng of a Variant", "d = CLng(v)"},
    {"CDbl", "d = CDbl(o)"},
    {"CSng", "d = CSng(o)"},
    {"CCur", "d = CCur(o)"},
    {"CByte", "n = CByte(o)"},
    {"CBool", "b = CBool(o)"},
    {"CDate", "t = CDate(o)"},
    {"Val", "d = Val(o)", true},
    {"typed Long store", "l = o"},
    {"typed Boolean store", "b = o"},
    {"value from Java", "n = list.get(0)"},
    {"Object joined", "s = \"y\" & ob", true},
    {"Object stored in a String", "s = ob", true},
    {"Object given to a String", "takesString(ob)", true},
    {"Object compared", "b = (ob = 1)", true},
    {"Object arithmetic", "d = ob * 2"},
    {"Object beside a Boolean", "b = ob Or b"},
};

std::string program() {
  std::ostringstream p;
  p << "Import java#lang#System\nImport java#util#ArrayList\n\nConst k = 1\n\n"
       "Sub takesInteger(ByVal n As Integer)\nEnd Sub\n\nSub takesDouble(ByVal d As Double)\nEnd Sub\n\n"
       "Sub takesString(ByVal s As String)\nEnd Sub\n\n";
  size_t n = 0;
  for (const ObjectKind& kind : kKinds) {
    for (const Road& road : kRoads) {
      p << "Function road" << n++ << "(o As " << kind.type << ") As String\n"
        << "   On Error GoTo failed\n"
        << "   Dim n As Integer, l As Long, d As Double, b As Boolean, t As Date, u, v As Variant\n"
        << "   Dim list As New ArrayList, ob As Object, s As String\n"
        << "   Set u = o\n   Set v = o\n   Set ob = o\n   list.add(o)\n"
        << "   " << road.code << "\n"
        << "   road" << n - 1 << " = \"no error\"\n   Exit Function\nfailed:\n"
        << "   road" << n - 1 << " = Err.getMessage()\nEnd Function\n\n";
    }
  }
  p << "Public Sub main(ByJava args() as String)\n"
       "   Dim c As New CVal, f As New Form1, a As New ArrayList, j As New Object\n";
  n = 0;
  for (const ObjectKind& kind : kKinds) {
    const std::string name = kind.name;
    const std::string object = name == "CVal" ? "c" : name == "Form1" ? "f" : name == "ArrayList" ? "a" : "j";
    for (const Road& road : kRoads) {
      p << "   System.out.println(\"" << road.name << " " << kind.name << ": \" & road" << n++ << "(" << object
        << "))\n";
    }
  }
  p << "   System.exit(0)\nEnd Sub\n";
  return p.str();
}

std::string crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

TEST(ObjectValueRoads, anObjectWhereAValueIsWantedIsATypeMismatchNamingItsClassOnEveryRoad) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const zantro::corpus::TemporaryFolder folder("zantro_object_value_roads");
  const fs::path& work = folder.path;
  zantro::corpus::SourceSection main{"Module", "Main", crlf(program())};
  zantro::corpus::SourceSection cval{"Class", "CVal", crlf("Public x As Integer\n")};
  zantro::corpus::SourceSection form{"Class", "Form1", crlf("Public x As Integer\n"), "VB/Form"};
  zantro::corpus::writeProject({main, cval, form}, work / "project", "p.zan", "P", false);
  const std::string zantro = (fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string();
  ASSERT_EQ(0, runCommandTo(shellQuoted(zantro) + " " + shellQuoted("-projectpath=" + (work / "project" / "p.zan").string()) +
                                " " + shellQuoted("-d=" + (work / "out").string()),
                            work / "build.txt"))
      << readText(work / "build.txt") << readText(work / "out" / "build.log");
  const std::string classPath = (work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar";
  ASSERT_EQ(0, runCommandTo("timeout 120 xvfb-run -a java -Xverify:all -cp " + shellQuoted(classPath) + " Main",
                            work / "run.txt"))
      << readText(work / "run.txt");
  std::istringstream lines(readText(work / "run.txt"));
  std::string line;
  size_t seen = 0;
  for (const ObjectKind& kind : kKinds) {
    for (const Road& road : kRoads) {
      ASSERT_TRUE(static_cast<bool>(std::getline(lines, line)));
      const std::string head = std::string(road.name) + " " + kind.name + ": ";
      ASSERT_EQ(line.substr(0, head.size()), head);
      // (the program's own class and Java's plain Object have no text)
      const bool ownClass = kind.name == std::string("CVal") || kind.name == std::string("Object");
      if (road.byText && !ownClass) {
        EXPECT_EQ(line.find('@'), std::string::npos) << line;
      } else {
        EXPECT_EQ(line.substr(head.size()), std::string("Type mismatch: an object of the class ") + kind.name) << head;
      }
      ++seen;
    }
  }
  EXPECT_EQ(seen, std::size(kKinds) * std::size(kRoads));
}

}  // namespace
