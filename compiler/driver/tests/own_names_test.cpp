// A name the program declares is the program's own, whatever the compiler or the framework names inside:
// every name of the framework's modules (vbCenter), and every name the compiler gives what it makes for
// itself (a helper local or field, a procedure's caught error Err, Base, an event connector's fields), is
// taken by a program in each role a name has, and the program reads its own. Where Java forbids a name (a
// procedure every object has, which no class may give its own; one a window calls on itself as it is
// made), the build refuses it, naming it and saying why.
//
// The names are read from the compiler's own tables, not typed in: the framework modules' constants as the
// build finds them, and the names of what a build of a program that uses every kind of helper made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "classfile/registry.h"
#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"
#include "compiler/translator/framework.h"

namespace {

using zantro::corpus::SourceSection;
namespace fs = std::filesystem;

constexpr const char* kCrLf = "\r\n";

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class OwnNames : public zantro::compilertest::BuildModeTest {
 protected:
  OwnNames() : BuildModeTest("zantro-own-names-") {}

  // Builds the sources and runs Main; what it printed, or the build's messages after "BUILD:".
  std::string buildAndRun(const std::vector<SourceSection>& sources) {
    bool built = false;
    const std::string said = build(sources, built);
    if (!built) return "BUILD: " + said;
    const fs::path folder = work_ / std::to_string(lastFolder());
    const fs::path output = folder / "run.txt";
    zantro::corpus::runCommandTo("timeout 60 java -Xverify:all -cp " +
                                     zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                                 std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                                     " Main",
                                 output);
    return zantro::corpus::readText(output);
  }

  int lastFolder() {
    int last = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work_, ec)) {
      last = std::max(last, std::atoi(entry.path().filename().string().c_str()));
    }
    return last;
  }
};

// The public constants of the framework's modules, as a build finds them: the names a program may write
// alone (vbCenter).
std::set<std::string> frameworkConstants() {
  std::set<std::string> names;
  zantro::jClassRegistry* reg = zantro::currentRegistry();
  if (!reg) return names;
  for (const auto& field : reg->getStaticFieldsImport().items()) {
    if (!field || field->myAttribute != zantro::JPublic || !field->bStatic) continue;
    zantro::jClassPtr owner = field->OwnerClass();
    if (!owner || zantro::frameworkModule(owner->CPNameSimple()) != owner) continue;
    names.insert(field->CPName());
  }
  return names;
}

// A program that makes the compiler use every kind of name it makes for itself: helper locals of loops,
// Select Case, With, string joins, a handler's caught error, Static locals, an event connector and Base.
const std::vector<SourceSection> kEveryHelper = {
    {"Module", "Main",
     "Enum Shade\r\n   light\r\n   dark\r\nEnd Enum\r\n"
     "Public Sub main(ByJava args() as String)\r\n"
     "   Dim k As Integer, s As String, v As Variant\r\n"
     "   On Error GoTo failed\r\n"
     "   For k = 1 To 3\r\n      Select Case k\r\n      Case 1: s = s & k\r\n      Case Else: v = k\r\n"
     "      End Select\r\n   Next\r\n"
     "   Dim a As Variant\r\n   a = Array(1, 2)\r\n   For Each v In a\r\n      s = s & v\r\n   Next\r\n"
     "   Dim l As New Listener\r\n   l.go\r\n   Exit Sub\r\nfailed:\r\n   System.out.println(Err.getMessage())\r\n"
     "End Sub\r\n"
     "Function counted() As Integer\r\n   Static n As Integer\r\n   n = n + 1\r\n   counted = n\r\nEnd Function\r\n"},
    {"Class", "Source", "Event Fired(ByVal v As Integer)\r\nPublic Sub fire()\r\n   RaiseEvent Fired(1)\r\nEnd Sub\r\n"},
    {"Class", "Listener",
     "Private WithEvents src As Source\r\n"
     "Public Sub go()\r\n   Set src = New Source\r\n   src.fire\r\nEnd Sub\r\n"
     "Private Sub src_Fired(ByVal v As Integer)\r\nEnd Sub\r\n"},
    {"Class", "Child", "Public Function twice() As Integer\r\n   twice = Base.hashCode() * 0 + 2\r\nEnd Function\r\n",
     "Listener"},
};

// The names of what the build made for itself: every field, local and connector field the program did
// not write, without the "$" that keeps it apart, and the "Base" every object of a derived class has.
std::set<std::string> compilerMadeNames() {
  std::set<std::string> written = {"k", "s", "v", "a", "l", "light", "dark", "n", "src", "args", "counted", "twice", "me"};
  std::set<std::string> names = {"Base"};
  zantro::jClassRegistry* reg = zantro::currentRegistry();
  if (!reg) return names;
  auto add = [&](std::string name) {
    if (!name.empty() && name[0] == '$') name.erase(0, 1);
    if (name.empty() || name[0] == '<' || written.count(lower(name))) return;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return;
    for (char c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return;
    }
    names.insert(name);
  };
  for (const auto& cls : reg->getProjectClasses().items()) {
    if (!cls) continue;
    for (const auto& field : cls->getFieldHiveInternal().items()) {
      if (field) add(field->CPName());
    }
    for (const auto& method : cls->getMethodHiveSimple()) {
      if (!method) continue;
      for (const auto& local : method->getVarHash().items()) {
        if (local) add(local->CPName());
      }
    }
  }
  return names;
}

// Procedures Java keeps to itself: those every object has and no class may give its own, and those a
// window calls on itself as it is made.
const std::vector<std::string> kObjectFinals = {"notify", "notifyAll", "wait"};
const std::vector<std::string> kWindowOwn = {"validate", "invalidate", "layout", "doLayout", "addNotify", "pack"};

struct Role {
  const char* what;
  // The sources of a program in which every name of the list takes this role; it prints one line per
  // name, the name's number.
  std::vector<SourceSection> (*program)(const std::vector<std::string>& names);
};

std::string num(size_t i) { return std::to_string(i + 1); }

std::string mainOf(const std::string& body, const std::string& before = {}) {
  return before + "Public Sub main(ByJava args() as String)\r\n" + body + "End Sub\r\n";
}

const Role kRoles[] = {
    {"a module's Function, read alone",
     [](const std::vector<std::string>& names) {
       std::string decls, body;
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Function " + names[i] + "() As Integer\r\n   " + names[i] + " = " + num(i) + "\r\nEnd Function\r\n";
         body += "   System.out.println(" + names[i] + " + 0)\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body, decls)}};
     }},
    {"a module's Sub, called alone",
     [](const std::vector<std::string>& names) {
       std::string decls, body;
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Sub " + names[i] + "()\r\n   System.out.println(" + num(i) + ")\r\nEnd Sub\r\n";
         body += "   " + names[i] + "\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body, decls)}};
     }},
    {"another module's Public Function",
     [](const std::vector<std::string>& names) {
       std::string decls, body;
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Public Function " + names[i] + "() As Integer\r\n   " + names[i] + " = " + num(i) + "\r\nEnd Function\r\n";
         body += "   System.out.println(" + names[i] + "())\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body)}, {"Module", "Tools", decls}};
     }},
    {"a module's Public field",
     [](const std::vector<std::string>& names) {
       std::string decls, body;
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Public " + names[i] + " As Integer\r\n";
         body += "   " + names[i] + " = " + names[i] + " + " + num(i) + "\r\n   System.out.println(" + names[i] + ")\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body, decls)}};
     }},
    {"a module's Const",
     [](const std::vector<std::string>& names) {
       std::string decls, body;
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Const " + names[i] + " As Integer = " + num(i) + "\r\n";
         body += "   System.out.println(" + names[i] + ")\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body, decls)}};
     }},
    {"a local",
     [](const std::vector<std::string>& names) {
       std::string body;
       for (size_t i = 0; i < names.size(); ++i) {
         body += "   Dim " + names[i] + " As Integer\r\n   " + names[i] + " = " + names[i] + " + " + num(i) +
                 "\r\n   System.out.println(" + names[i] + ")\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf("   On Error GoTo failed\r\n" + body +
                                                                   "   Exit Sub\r\nfailed:\r\n   System.out.println(\"failed\")\r\n")}};
     }},
    {"a parameter",
     [](const std::vector<std::string>& names) {
       std::string decls, body;
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Sub p" + num(i) + "(ByVal " + names[i] + " As Integer)\r\n   On Error GoTo failed\r\n   System.out.println(" +
                  names[i] + ")\r\n   Exit Sub\r\nfailed:\r\n   System.out.println(\"failed\")\r\nEnd Sub\r\n";
         body += "   p" + num(i) + " " + num(i) + "\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body, decls)}};
     }},
    {"a class's Function, through an object and inside",
     [](const std::vector<std::string>& names) {
       std::string decls, body = "   Dim o As New Item\r\n";
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Public Function " + names[i] + "() As Integer\r\n   " + names[i] + " = " + num(i) + "\r\nEnd Function\r\n";
         decls += "Public Function read" + num(i) + "() As Integer\r\n   read" + num(i) + " = " + names[i] + "\r\nEnd Function\r\n";
         body += "   If o." + names[i] + "() = o.read" + num(i) + "() Then System.out.println(o." + names[i] +
                 "()) Else System.out.println(\"read inside: \" & o.read" + num(i) + "())\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body)}, {"Class", "Parent", "Public kept As Integer\r\n"},
                                         {"Class", "Item", decls, "Parent"}};
     }},
    {"a class's Public field and parameter",
     [](const std::vector<std::string>& names) {
       std::string decls, body = "   Dim o As New Item\r\n";
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Public " + names[i] + " As Integer\r\n";
         decls += "Public Sub set" + num(i) + "(ByVal " + names[i] + " As Integer)\r\n   Me." + names[i] + " = " +
                  names[i] + "\r\nEnd Sub\r\n";
         body += "   o.set" + num(i) + " " + num(i) + "\r\n   System.out.println(o." + names[i] + ")\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf(body)}, {"Class", "Parent", "Public kept As Integer\r\n"},
                                         {"Class", "Item", decls, "Parent"}};
     }},
    {"an event source's Public field, used through a WithEvents variable",
     [](const std::vector<std::string>& names) {
       std::string source = "Event Fired(ByVal v As Integer)\r\n", go = "Public Sub go()\r\n   Set s = New Source\r\n";
       for (size_t i = 0; i < names.size(); ++i) {
         source += "Public " + names[i] + " As Integer\r\nPublic Sub fire" + num(i) + "()\r\n   RaiseEvent Fired(" +
                   names[i] + ")\r\nEnd Sub\r\n";
         go += "   s." + names[i] + " = " + num(i) + "\r\n   s.fire" + num(i) + "\r\n";
       }
       const std::string listener = "Private WithEvents s As Source\r\n" + go +
                                    "End Sub\r\nPrivate Sub s_Fired(ByVal v As Integer)\r\n   System.out.println(v)\r\nEnd Sub\r\n";
       return std::vector<SourceSection>{{"Module", "Main", mainOf("   Dim l As New Listener\r\n   l.go\r\n")},
                                         {"Class", "Source", source},
                                         {"Class", "Listener", listener}};
     }},
    {"a WithEvents variable",
     [](const std::vector<std::string>& names) {
       std::string decls, go = "Public Sub go()\r\n";
       for (size_t i = 0; i < names.size(); ++i) {
         decls += "Private WithEvents " + names[i] + " As Source\r\nPrivate Sub " + names[i] +
                  "_Fired()\r\n   System.out.println(" + num(i) + ")\r\nEnd Sub\r\n";
         go += "   Set " + names[i] + " = New Source\r\n   " + names[i] + ".fire\r\n";
       }
       return std::vector<SourceSection>{{"Module", "Main", mainOf("   Dim l As New Listener\r\n   l.go\r\n")},
                                         {"Class", "Source", "Event Fired()\r\nPublic Sub fire()\r\n   RaiseEvent Fired\r\nEnd Sub\r\n"},
                                         {"Class", "Parent", "Public kept As Integer\r\n"},
                                         {"Class", "Listener", decls + go + "End Sub\r\n", "Parent"}};
     }},
    {"a Type's member and an Enum's member",
     [](const std::vector<std::string>& names) {
       std::string type = "Type Rec\r\n", enumeration = "Enum Numbers\r\n", body = "   Dim r As Rec\r\n";
       for (size_t i = 0; i < names.size(); ++i) {
         type += "   " + names[i] + " As Integer\r\n";
         enumeration += "   " + names[i] + " = " + num(i) + "\r\n";
         body += "   r." + names[i] + " = Numbers." + names[i] + "\r\n   System.out.println(r." + names[i] + ")\r\n";
       }
       return std::vector<SourceSection>{
           {"Module", "Main", type + "End Type\r\n" + enumeration + "End Enum\r\n" + mainOf(body)}};
     }},
};

std::string expectedLines(size_t count) {
  std::string lines;
  for (size_t i = 0; i < count; ++i) lines += num(i) + "\n";
  return lines;
}

TEST_F(OwnNames, everyNameTheCompilerOrTheFrameworkMakesIsTheProgramsInEveryRole) {
  bool built = false;
  const std::string said = build(kEveryHelper, built);
  ASSERT_TRUE(built) << said;
  std::set<std::string> names = compilerMadeNames();
  const std::set<std::string> constants = frameworkConstants();
  ASSERT_GT(constants.size(), 100u) << "the framework's constants were not found";
  names.insert(constants.begin(), constants.end());
  for (const std::string& made : {"h2", "h3", "Err", "Id", "Index", "Owner", "Base", "enumNumber", "smv"}) {
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lower(n) == lower(made); }))
        << made << " is no longer among the names the build makes: the table lost a kind of name";
  }
  // One spelling of each name; Java's own procedures are tried apart below.
  std::vector<std::string> list;
  std::set<std::string> seen;
  for (const std::string& n : names) {
    if (seen.insert(lower(n)).second) list.push_back(n);
  }
  for (const Role& role : kRoles) {
    SCOPED_TRACE(role.what);
    const std::string printed = buildAndRun(role.program(list));
    EXPECT_EQ(printed, expectedLines(list.size())) << role.what;
  }
}

TEST_F(OwnNames, javasOwnProceduresAreRefusedWithTheReasonAndWorkElsewhere) {
  for (const std::string& name : kObjectFinals) {
    SCOPED_TRACE(name);
    bool built = true;
    const std::string said =
        build({{"Module", "Main", mainOf("")}, {"Class", "Item", "Public Sub " + name + "()\r\nEnd Sub\r\n"}}, built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Item.jsrc (line 1): '" + name +
                        "' is a procedure every Java object has, which no class may give its own; name the "
                        "procedure otherwise."),
              std::string::npos)
        << said;
  }
  for (const std::string& name : kWindowOwn) {
    SCOPED_TRACE(name);
    bool built = true;
    const std::string said = build({{"Module", "Main", mainOf("")},
                                    {"Class", "Form1", "Public Sub " + name + "()\r\nEnd Sub\r\n", "VB/Form"}},
                                   built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Form1.jsrc (line 1): '" + name +
                        "' is a procedure the window calls on itself as it is made and shown; a form's procedure "
                        "cannot be named so."),
              std::string::npos)
        << said;
  }
  // With other parameters, or in a module, the name is the program's as any other.
  std::string decls, body = "   Dim o As New Item\r\n";
  std::vector<std::string> all = kObjectFinals;
  all.insert(all.end(), kWindowOwn.begin(), kWindowOwn.end());
  for (size_t i = 0; i < all.size(); ++i) {
    decls += "Public Function " + all[i] + "(ByVal n As Integer) As Integer\r\n   " + all[i] + " = n\r\nEnd Function\r\n";
    body += "   System.out.println(o." + all[i] + "(" + num(i) + "))\r\n";
  }
  EXPECT_EQ(buildAndRun({{"Module", "Main", mainOf(body)}, {"Class", "Item", decls}}), expectedLines(all.size()));
}

}  // namespace
