// A late-bound call into Java gives what the typed call of the same arguments gives: for each type of
// argument (each of the language's value types, a Variant holding each, a number computed of Variants) and
// each overloaded method of Java's library (a list's remove, get, indexOf, add and add at an index, a
// builder's append, a writer's println, a format's format, String.valueOf, and a date format's parse, which
// raises a checked exception), the typed call, the same call through an Object and through a Variant
// holding the receiver, and CallByName (whose arguments, Variants, choose as the values they hold would,
// typed: beside the typed call of the value's own type) are made in one generated program, built by the command-line build and run on the
// JVM with -Xverify:all; each late-bound cell must print what its typed cell prints: the same overload, the
// argument converted alike, the same error in the same words (which name the method called, never the
// reflection that carried the call). A typed call the build refuses (the arguments fit two overloads
// alike) leaves its cell uncompared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::readText;
using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

// An argument: its name in the table, the lines that declare and set `a`, and the argument written.
struct Argument {
  std::string name;
  std::string declare;
  std::string written;
};

const Argument kTypedArguments[] = {
    {"Byte", "Dim a As Byte\r\n   a = 200", "a"},
    {"Integer", "Dim a As Integer\r\n   a = 1", "a"},
    {"Long", "Dim a As Long\r\n   a = 1", "a"},
    {"Single", "Dim a As Single\r\n   a = 2.5", "a"},
    {"Double", "Dim a As Double\r\n   a = 2.5", "a"},
    {"Currency", "Dim a As Currency\r\n   a = 1234.5", "a"},
    {"Boolean", "Dim a As Boolean\r\n   a = True", "a"},
    {"String", "Dim a As String\r\n   a = \"1\"", "a"},
    {"Date", "Dim a As Date\r\n   a = DateSerial(2003, 1, 2)", "a"},
};

std::vector<Argument> arguments() {
  std::vector<Argument> all(std::begin(kTypedArguments), std::end(kTypedArguments));
  // A Variant holding each: the typed variable t given to the Variant a.
  for (const Argument& typed : kTypedArguments) {
    std::string declare = typed.declare;
    declare.replace(declare.find("Dim a"), 5, "Dim t");
    declare.replace(declare.find("a ="), 3, "t =");
    all.push_back({"Variant " + typed.name, declare + "\r\n   Dim a As Variant\r\n   a = t", "a"});
  }
  all.push_back({"Variant product", "Dim v As Variant\r\n   v = 2.5", "v * 2"});
  all.push_back({"CLng of a number", "", "CLng(1)"});
  return all;
}

// A method: the receiver's class and how it is made into r, whether the call is a statement or gives a
// value (into res), the argument written before the table's, and what the cell prints.
struct Member {
  std::string name;
  std::string receiverClass;
  std::string make;
  bool statement;
  std::string member;
  std::string before;
  std::string printed;
};

const Member kMembers[] = {
    {"remove", "ArrayList", "Set r = Fresh()", true, "remove", "", "r.toString()"},
    {"get", "ArrayList", "Set r = Fresh()", false, "get", "", "res"},
    {"indexOf", "ArrayList", "Set r = Fresh()", false, "indexOf", "", "res"},
    {"add", "ArrayList", "Set r = Fresh()", true, "add", "", "r.toString()"},
    {"add at", "ArrayList", "Set r = Fresh()", true, "add", "1, ", "r.toString()"},
    {"append", "StringBuilder", "Set r = New StringBuilder", true, "append", "", "r.toString()"},
    {"println", "PrintWriter", "Set w = New StringWriter\r\n   Set r = New PrintWriter(w)", true, "println", "",
     "Replace(w.toString(), Chr(10), \"/\")"},
    // (held as a NumberFormat: the build's overloads of a DecimalFormat's format leave out its grandparent's
    // format of an Object, which a late-bound call reaches as Java does)
    {"format", "NumberFormat", "Set r = New DecimalFormat(\"0.00\")", false, "format", "", "res"},
    {"valueOf", "String", "r = \"s\"", false, "valueOf", "", "res"},
    // a method that raises a checked exception of Java's
    {"parse", "SimpleDateFormat", "Set r = New SimpleDateFormat(\"yyyy\")", false, "parse", "", "res"},
};

enum class Road { Typed, Object, Variant, ByName };
const Road kRoads[] = {Road::Typed, Road::Object, Road::Variant, Road::ByName};
const char* roadName(Road road) {
  switch (road) {
    case Road::Typed: return "typed";
    case Road::Object: return "object";
    case Road::Variant: return "variant";
    case Road::ByName: return "byname";
  }
  return "";
}

// One cell's function: the receiver made, the argument declared, the call on the road, the printed result
// or the error's words.
std::string cellFunction(const std::string& f, const Member& m, const Argument& a, Road road) {
  // A String is a value: it is given to an Object or a Variant without Set.
  const std::string give = m.receiverClass == "String" ? "o = r" : "Set o = r";
  std::string code = "Function " + f + "() As String\r\n   On Error GoTo failed\r\n   Dim w As StringWriter\r\n"
                     "   Dim res As Variant\r\n   Dim r As " + m.receiverClass + "\r\n   " + m.make + "\r\n   " + a.declare + "\r\n";
  std::string receiver = "r", argument = a.written, call;
  switch (road) {
    case Road::Typed:
      // String's static method is called through the class's name.
      if (m.receiverClass == "String") receiver = "String";
      break;
    case Road::Object: code += "   Dim o As Object\r\n   " + give + "\r\n"; receiver = "o"; break;
    case Road::Variant: code += "   Dim o As Variant\r\n   " + give + "\r\n"; receiver = "o"; break;
    case Road::ByName: code += "   Dim o As Object\r\n   " + give + "\r\n"; break;
  }
  if (road == Road::ByName) {
    call = "CallByName(o, \"" + m.member + "\", vbMethod, " + m.before + argument + ")";
    code += m.statement ? "   " + call + "\r\n" : "   res = " + call + "\r\n";
  } else if (m.statement) {
    code += "   " + receiver + "." + m.member + " " + m.before + argument + "\r\n";
  } else {
    code += "   res = " + receiver + "." + m.member + "(" + m.before + argument + ")\r\n";
  }
  return code + "   " + f + " = " + m.printed + "\r\n   Exit Function\r\nfailed:\r\n   " + f +
         " = \"error \" & Err.getMessage()\r\nEnd Function\r\n";
}

std::string refusedFunction(const std::string& f) {
  return "Function " + f + "() As String\r\n   " + f + " = \"refused\"\r\nEnd Function\r\n";
}

// The program: one function per cell, and main printing each row as "tag|road=text|road=text...".
std::string tableProgram(const std::set<std::string>& refused, std::vector<std::string>& tags) {
  std::string functions, body;
  tags.clear();
  size_t n = 0;
  for (const Member& m : kMembers) {
    for (const Argument& a : arguments()) {
      const std::string tag = m.name + " " + a.name;
      tags.push_back(tag);
      body += "   System.out.println(\"" + tag + "\"";
      for (Road road : kRoads) {
        const std::string f = "c" + std::to_string(n++);
        functions += refused.count(f) ? refusedFunction(f) : cellFunction(f, m, a, road);
        body += " & \"|" + std::string(roadName(road)) + "=\" & " + f + "()";
      }
      body += ")\r\n";
    }
  }
  return "Import java.util.ArrayList\r\nImport java.lang.StringBuilder\r\nImport java.io.StringWriter\r\n"
         "Import java.io.PrintWriter\r\nImport java.text.DecimalFormat\r\nImport java.text.NumberFormat\r\nImport java.text.SimpleDateFormat\r\n\r\n"
         // Elements a removal by index and one by value tell apart: texts, an Integer, a Long, a Boolean, a Double.
         "Function Fresh() As ArrayList\r\n   Dim l As New ArrayList\r\n   l.add \"a\"\r\n   l.add \"b\"\r\n   l.add \"c\"\r\n"
         "   l.add 1\r\n   l.add CLng(1)\r\n   l.add \"1\"\r\n   l.add True\r\n   l.add 2.5\r\n   Set Fresh = l\r\nEnd Function\r\n" +
         functions + "Public Sub main(ByJava args() as String)\r\n" + body + "End Sub\r\n";
}

// The function around a line of the program: the last "Function cN" at or before it.
std::string functionAtLine(const std::string& program, int line) {
  std::istringstream lines(program);
  std::string text, last;
  for (int at = 1; at <= line && std::getline(lines, text); ++at) {
    if (text.rfind("Function c", 0) == 0) last = text.substr(9, text.find('(') - 9);
  }
  return last;
}

// The line of the first compile error the build wrote about Main, 0 for none.
int refusedLine(const std::string& log) {
  const std::string mark = "Main.jsrc (line ";
  const size_t at = log.find(mark);
  return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + mark.size());
}

TEST(LateBoundOverloads, aLateBoundCallOfEachArgumentTypeGivesWhatTheTypedCallGives) {
  const zantro::corpus::TemporaryFolder folder("zantro_late_bound_overloads");
  const fs::path& work = folder.path;
  const std::string zantro = (fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string();
  std::set<std::string> refused;
  std::vector<std::string> tags;
  std::string log;
  // The build stops at its first refusal: each refused typed cell is left out in turn.
  for (int attempt = 0;; ++attempt) {
    ASSERT_LT(attempt, 12) << "the build refuses too many typed calls:\n" << log;
    const std::string program = tableProgram(refused, tags);
    zantro::corpus::writeProject({{"Module", "Main", program}}, work / "project", "p.zan", "P", false);
    const int status = runCommandTo(shellQuoted(zantro) + " " + shellQuoted("-projectpath=" + (work / "project" / "p.zan").string()) +
                                        " " + shellQuoted("-d=" + (work / "out").string()),
                                    work / "build.txt");
    log = readText(work / "build.txt") + readText(work / "out" / "build.log");
    if (status == 0) break;
    const std::string f = functionAtLine(program, refusedLine(log));
    ASSERT_FALSE(f.empty()) << log;
    ASSERT_TRUE(refused.insert(f).second) << log;
  }
  const std::string classPath = (work / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  ASSERT_EQ(0, runCommandTo("timeout 120 java -Xverify:all -cp " + shellQuoted(classPath) + " Main", work / "run.txt"))
      << readText(work / "run.txt");

  std::istringstream got(readText(work / "run.txt"));
  std::map<std::string, std::map<std::string, std::string>> cells;
  size_t rows = 0;
  for (std::string line; std::getline(got, line);) {
    std::istringstream parts(line);
    std::string tag, part;
    std::getline(parts, tag, '|');
    while (std::getline(parts, part, '|')) {
      const size_t eq = part.find('=');
      if (eq != std::string::npos) cells[tag][part.substr(0, eq)] = part.substr(eq + 1);
    }
    ++rows;
  }
  ASSERT_EQ(rows, tags.size());
  size_t compared = 0;
  for (const std::string& tag : tags) {
    SCOPED_TRACE(tag);
    std::map<std::string, std::string>& row = cells[tag];
    // CallByName beside the typed call of the type its Variant holds (a product of Variants holds another value).
    const std::string held = tag.find(" Variant ") == std::string::npos ? tag : tag.substr(0, tag.find(" Variant ")) + " " + tag.substr(tag.find(" Variant ") + 9);
    const bool byName = tag.find("Variant product") == std::string::npos;
    const std::pair<std::string, std::string> pairs[] = {{"object", row["typed"]}, {"variant", row["typed"]},
                                                         {"byname", byName ? cells[held]["typed"] : "refused"}};
    for (const auto& [late, want] : pairs) {
      if (want == "refused") continue;
      EXPECT_EQ(row[late], want) << late;
      ++compared;
    }
    for (const auto& [road, text] : row) {
      EXPECT_EQ(text.find("invoke"), std::string::npos) << road << ": " << text;
      EXPECT_EQ(text.find("VBA"), std::string::npos) << road << ": " << text;
    }
  }
  EXPECT_GT(compared, tags.size() * 3 - 30);
  EXPECT_LT(refused.size(), 6u) << log;
  // The cases the fault was found with, as the typed calls give them.
  EXPECT_EQ(cells["format Currency"]["object"], "1234.50");
  EXPECT_EQ(cells["append Currency"]["object"], "1234.5");
  EXPECT_EQ(cells["remove CLng of a number"]["object"], "[a, b, c, 1, 1, true, 2.5]");  // the Long 1 removed, not "b"
  EXPECT_EQ(cells["append Variant product"]["object"], "5");
  EXPECT_EQ(cells["get Byte"]["object"], "error Subscript out of range in ArrayList.get: Index 200 out of bounds for length 8");
  EXPECT_EQ(cells["parse Boolean"]["byname"], "error Unparseable date: \"True\"");
  EXPECT_EQ(cells["remove Integer"]["byname"], "[a, c, 1, 1, 1, true, 2.5]");  // the element at 1, as typed
}

}  // namespace
