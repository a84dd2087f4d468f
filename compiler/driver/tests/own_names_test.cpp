// A name the program declares is the program's own, whatever the compiler or the framework names inside:
// every name of the framework's modules (vbCenter), and every name the compiler gives what it makes for
// itself (a helper local or field, a procedure's caught error Err, Base, an event connector's fields), is
// taken by a program in each role a name has, and the program reads its own. Where Java forbids a name (a
// procedure every object has, which no class may give its own), the build refuses it, naming it and saying
// why; a window's procedure spelt like one Swing or the framework calls on the window itself is kept apart
// from it, so both work. Java tells names apart by letter case: only the very spelling meets Java's.
//
// The names are read from the compiler's own tables, not typed in: the framework modules' constants as the
// build finds them, and the names of what a build of a program that uses every kind of helper made. Java's
// methods are read from the class library and the framework's jar by the JVM itself (harness/
// InheritedMethods.java): every method a form and a class inherit, final or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classfile/registry.h"
#include "compiler/context/keywords.h"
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

std::string num(size_t i) { return std::to_string(i + 1); }

std::string mainOf(const std::string& body, const std::string& before = {}) {
  return before + "Public Sub main(ByJava args() as String)\r\n" + body + "End Sub\r\n";
}

// --- Java's methods, read from the class library and the framework's jar --------------------------------

// A method a class of the program inherits: its exact name and descriptor, and whether Java keeps it to
// itself (final).
struct Inherited {
  std::string name;
  std::string descriptor;
  bool final = false;
};

// What the JVM says a class of another package extending each named class inherits (public or protected,
// not static), most derived first.
std::map<std::string, std::vector<Inherited>> inheritedMethods(const fs::path& work, const std::vector<std::string>& classes) {
  std::string command = "java -cp " + zantro::corpus::shellQuoted(std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") + " " +
                        zantro::corpus::shellQuoted(std::string(ZANTRO_TEST_DIR) + "/harness/InheritedMethods.java");
  for (const std::string& c : classes) command += " " + c;
  fs::create_directories(work);
  zantro::corpus::runCommandTo(command, work / "inherited.txt");
  std::map<std::string, std::vector<Inherited>> table;
  std::istringstream lines(zantro::corpus::readText(work / "inherited.txt"));
  std::string line, at;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first == "class") {
      at = second;
    } else if (!at.empty() && !third.empty() && first[0] != '$' && first != "field" && second.front() == '(') {
      // A property accessor of the framework ($Caption) carries a name no program can write; the harness's
      // lines of fields ("field NAME owner") are no methods.
      table[at].push_back({first, second, third == "final"});
    }
  }
  return table;
}

// Whether the language keeps the word for itself where a declaration names something (Set, Event, resume):
// refused as such, apart from the rules tried here. A procedure may still take some of them (get, next).
bool languagesWord(const std::string& word, bool procedure) {
  const int32_t code = zantro::keywordCode(word);
  if (procedure && zantro::isProcedureNameKeyword(code)) return false;
  return zantro::reservedName(code, word) != zantro::ReservedName::None;
}

// A type of a descriptor as the program writes it (and the Import it needs); "" for one it cannot write.
std::string writtenType(const std::string& descriptor, std::string& import) {
  static const std::map<std::string, std::string> kPlain = {
      {"I", "Integer"}, {"J", "Long"}, {"Z", "Boolean"}, {"D", "Double"}, {"F", "Single"}, {"B", "Byte"},
      {"Ljava/lang/String;", "String"}, {"Ljava/lang/Object;", "Object"}};
  import.clear();
  auto plain = kPlain.find(descriptor);
  if (plain != kPlain.end()) return plain->second;
  if (descriptor.size() < 3 || descriptor.front() != 'L' || descriptor.find('$') != std::string::npos) return {};
  const std::string name = descriptor.substr(1, descriptor.size() - 2);
  const std::string simple = name.substr(name.rfind('/') + 1);
  if (languagesWord(simple, false)) return {};
  import = name;
  for (char& c : import) c = c == '/' ? '.' : c;
  return simple;
}

// An argument of that type for a call: an object is Nothing held by a local of its type ("Dim aFont As
// Font"), so that the call chooses among overloads as with a real one.
std::string argumentOf(const std::string& type) {
  if (type == "Boolean") return "True";
  if (type == "String") return "\"s\"";
  // Numbers of the very type, so that no overload of another type fits better.
  if (type == "Integer") return "1%";
  if (type == "Long") return "1&";
  if (type == "Single") return "1!";
  if (type == "Double") return "1#";
  if (type == "Byte") return "CByte(1)";
  return "a" + type;
}

// The locals that hold the object arguments of the calls, and the Imports of their types.
std::string argumentLocals(const std::set<std::string>& imports) {
  std::string text = "   Dim aObject As Object\r\n";
  for (const std::string& i : imports) {
    const std::string simple = i.substr(i.rfind('.') + 1);
    text += "   Dim a" + simple + " As " + simple + "\r\n";
  }
  return text;
}

std::string importLines(const std::set<std::string>& imports) {
  std::string text;
  for (const std::string& i : imports) text += "Import " + i + "\r\n";
  return text;
}

// The parameter types of a descriptor, one text each ("I", "Ljava/lang/String;").
std::vector<std::string> parameterTypes(const std::string& descriptor) {
  std::vector<std::string> types;
  size_t i = 1;
  while (i < descriptor.size() && descriptor[i] != ')') {
    size_t from = i;
    while (descriptor[i] == '[') ++i;
    if (descriptor[i] == 'L') i = descriptor.find(';', i);
    types.push_back(descriptor.substr(from, ++i - from));
  }
  return types;
}

// A procedure of the program declared to meet a Java method: its head (Sub or Function, with the types the
// descriptor names), the Imports it needs and the arguments of a call.
struct Meeting {
  std::string name;  // as the program spells it
  std::string head;  // "Sub name(ByVal p1 As Integer)" or "Function name() As String"
  std::string arguments;
  std::set<std::string> imports;
};

bool meetingOf(const Inherited& method, const std::string& spelling, Meeting& out) {
  out = Meeting{spelling, {}, {}, {}};
  if (languagesWord(spelling, true)) return false;
  std::string params, import;
  int n = 0;
  for (const std::string& p : parameterTypes(method.descriptor)) {
    const std::string type = writtenType(p, import);
    if (type.empty()) return false;
    if (!import.empty()) out.imports.insert(import);
    const std::string comma = n++ ? ", " : "";
    params += comma + "ByVal p" + std::to_string(n) + " As " + type;
    out.arguments += comma + argumentOf(type);
  }
  const std::string result = method.descriptor.substr(method.descriptor.find(')') + 1);
  if (result == "V") {
    out.head = "Sub " + spelling + "(" + params + ")";
    return true;
  }
  const std::string type = writtenType(result, import);
  if (type.empty()) return false;
  if (!import.empty()) out.imports.insert(import);
  out.head = "Function " + spelling + "(" + params + ") As " + type;
  return true;
}

// The spellings a name is tried in: as Java spells it (meeting Java's), all small, all capitals, and with
// its first letter turned.
std::vector<std::string> spellingsOf(const std::string& name) {
  std::string low = lower(name), high = name, turned = name;
  for (char& c : high) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  turned[0] = std::isupper(static_cast<unsigned char>(turned[0])) ? static_cast<char>(std::tolower(turned[0]))
                                                                  : static_cast<char>(std::toupper(turned[0]));
  return {name, low, high, turned};
}

// The table in rounds a program each: no two procedures of one round share a name in any letter case (the
// language tells no names apart by it). Java's own spelling of every method, each overload in a round of
// its own; then each of the other spellings of every name once.
std::vector<std::vector<Meeting>> roundsOf(const std::vector<Inherited>& methods, size_t& unwritable) {
  std::vector<std::vector<Meeting>> rounds;
  std::map<std::string, size_t> taken;  // lower name -> rounds used by its overloads
  std::set<std::string> names;
  unwritable = 0;
  for (const Inherited& m : methods) {
    Meeting meeting;
    if (!meetingOf(m, m.name, meeting)) {
      ++unwritable;
      continue;
    }
    size_t& round = taken[lower(m.name)];
    if (rounds.size() <= round) rounds.resize(round + 1);
    rounds[round++].push_back(meeting);
    names.insert(m.name);
  }
  for (size_t s = 1; s < 4; ++s) {
    std::vector<Meeting> round;
    std::set<std::string> seen;
    for (const Inherited& m : methods) {
      const std::string spelling = spellingsOf(m.name)[s];
      Meeting meeting;
      // A spelling that is Java's own (wait, all small) was tried with Java's.
      if (spelling == m.name || seen.count(lower(m.name)) || !meetingOf(m, spelling, meeting)) continue;
      seen.insert(lower(m.name));
      round.push_back(meeting);
    }
    rounds.push_back(round);
  }
  return rounds;
}

// The lines of the source that the build's messages name in the file, for a failure's message.
std::string linesNamed(const std::string& said, const std::string& file, const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string named;
  const std::regex at(file + " \\(line ([0-9]+)\\)");
  for (std::sregex_iterator it(said.begin(), said.end(), at), end; it != end; ++it) {
    const size_t n = std::stoul((*it)[1]);
    if (n >= 1 && n <= lines.size()) named += lines[n - 1] + "\n";
  }
  return named;
}

class OwnNames : public zantro::compilertest::BuildModeTest {
 protected:
  OwnNames() : BuildModeTest("zantro-own-names-") {}

  // Builds the sources and runs Main (on a virtual display for a window); what it printed, or the build's
  // messages after "BUILD:".
  std::string buildAndRun(const std::vector<SourceSection>& sources, bool display = false) {
    bool built = false;
    const std::string said = build(sources, built);
    if (!built) return "BUILD: " + said;
    const fs::path folder = work_ / std::to_string(lastFolder());
    const fs::path output = folder / "run.txt";
    zantro::corpus::runCommandTo(std::string("timeout 120 ") + (display ? "xvfb-run -a " : "") + "java -Xverify:all -cp " +
                                     zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                                 std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                                     " Main",
                                 output);
    return zantro::corpus::readText(output);
  }

  // A round of procedures meeting Java's methods, declared in the class `name` (of parent `super`, with
  // `more` after them), each printing "own N" as it runs; Main makes the object as `receiver`, calls each
  // through it and then runs `after`. (A name the language keeps as its own word is refused as such, apart
  // from the rule tried here, and is not in the table.)
  struct RoundRun {
    bool built = false;
    std::string said, printed, source;
  };
  RoundRun runRound(const std::vector<Meeting>& round, const std::string& name, const std::string& super,
                    const std::string& more, const std::string& receiver, const std::string& after, bool display) {
    RoundRun run;
    std::set<std::string> imports;
    for (const Meeting& m : round) imports.insert(m.imports.begin(), m.imports.end());
    std::string source = importLines(imports), calls;
    for (size_t i = 0; i < round.size(); ++i) {
      source += "Public " + round[i].head + "\r\n   System.out.println(\"own " + num(i) + "\")\r\nEnd " +
                (round[i].head[0] == 'S' ? "Sub" : "Function") + "\r\n";
      calls += "   Call " + receiver + "." + round[i].name + "(" + round[i].arguments + ")\r\n";
    }
    source += more;
    const std::string body = "   Dim " + receiver + " As New " + name + "\r\n" + argumentLocals(imports) + calls + after;
    run.source = source;
    const std::string main = mainOf(body, "Import java.lang.System\r\n" + importLines(imports));
    run.said = build({{"Module", "Main", main}, {super == "VB/Form" ? "Form" : "Class", name, source, super}}, run.built);
    if (!run.built) {
      run.said += linesNamed(run.said, name + ".jsrc", source) + linesNamed(run.said, "Main.jsrc", main);
      return run;
    }
    const fs::path folder = work_ / std::to_string(lastFolder());
    zantro::corpus::runCommandTo(std::string("timeout 120 ") + (display ? "xvfb-run -a " : "") + "java -Xverify:all -cp " +
                                     zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                                 std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                                     " Main",
                                 folder / "run.txt");
    run.printed = zantro::corpus::readText(folder / "run.txt");
    return run;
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
// Procedures the window calls on itself as it is made: a form's procedure so named is kept apart from them.
const std::vector<std::string> kWindowOwn = {"validate", "invalidate", "layout", "doLayout", "addNotify", "pack"};

struct Role {
  const char* what;
  // The sources of a program in which every name of the list takes this role; it prints one line per
  // name, the name's number.
  std::vector<SourceSection> (*program)(const std::vector<std::string>& names);
};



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


// Every method a form inherits from Swing and the framework, in every letter case, as the form's Sub or
// Function of the very parameters and result: the form builds, each call through the form runs the
// program's procedure, and the window still loads, takes its Caption and shows, calling none of them. (A
// name the language keeps as its own word is refused as such, apart from this rule.)
TEST_F(OwnNames, aFormsProcedureSpeltLikeOneOfTheWindowsIsItsOwnAndTheWindowStillWorks) {
  const auto table = inheritedMethods(work_ / "table", {"VB.Form"});
  ASSERT_EQ(table.count("VB.Form"), 1u) << "the JVM listed no methods of the form";
  const std::vector<Inherited>& methods = table.at("VB.Form");
  std::set<std::string> listed;
  for (const Inherited& m : methods) listed.insert(m.name);
  for (const char* known : {"setAlwaysOnTop", "isAlwaysOnTop", "getWarningString", "isFocusCycleRoot", "fireLoaded",
                            "setSize", "resize", "setLocation", "move", "show", "setVisible", "getTitle", "validate",
                            "pack", "layout", "wait", "notify", "enableEvents"}) {
    EXPECT_TRUE(listed.count(known)) << known << " is no longer among the form's methods: the table lost a kind";
  }
  // A name the framework's form gives under classic's name ($Caption is Caption, Show, Move) is refused for
  // a form's procedure in any letter case (ClassicRefusals tries each): the table holds the others.
  std::set<std::string> classic;
  for (const Inherited& m : methods) {
    if (m.name[0] == '$') classic.insert(lower(m.name.substr(1)));
    else if (std::isupper(static_cast<unsigned char>(m.name[0]))) classic.insert(lower(m.name));
  }
  std::vector<Inherited> others;
  for (const Inherited& m : methods) {
    if (!classic.count(lower(m.name[0] == '$' ? m.name.substr(1) : m.name))) others.push_back(m);
  }
  size_t unwritable = 0;
  const auto rounds = roundsOf(others, unwritable);
  EXPECT_GT(others.size() - unwritable, 250u) << "too few of the form's methods could be written";
  for (size_t r = 0; r < rounds.size(); ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    const std::string window = "Private Sub Form_Load()\r\n   System.out.println(\"Load\")\r\nEnd Sub\r\n";
    const std::string after = "   f.Caption = \"Titled\"\r\n   System.out.println(f.Caption)\r\n"
                              "   f.Visible = True\r\n   System.out.println(f.Visible)\r\n   System.exit(0)\r\n";
    const RoundRun run = runRound(rounds[r], "Form1", "VB/Form", window, "f", after, true);
    ASSERT_TRUE(run.built) << run.said;
    std::string expected = "Load\n";
    for (size_t i = 0; i < rounds[r].size(); ++i) expected += "own " + num(i) + "\n";
    EXPECT_EQ(run.printed, expected + "Titled\ntrue\n") << run.source;
  }
}

// Every method a class inherits from Java's Object or from another Java class it extends (a Thread), in
// every letter case, as the class's Sub or Function of the very parameters and result: Java's spelling of a
// final one is refused, naming it and saying why (the class would not load); every other is the class's
// own, and a call through the object runs it.
TEST_F(OwnNames, aClassesProcedureMeetingAFinalJavaMethodIsRefusedOnlyInItsVerySpelling) {
  const auto table = inheritedMethods(work_ / "table", {"java.lang.Object", "java.lang.Thread"});
  ASSERT_EQ(table.count("java.lang.Object"), 1u) << "the JVM listed no methods of Object";
  for (const std::string parent : {"java.lang.Object", "java.lang.Thread"}) {
    SCOPED_TRACE(parent);
    ASSERT_EQ(table.count(parent), 1u) << "the JVM listed no methods of " << parent;
    std::string super = parent;
    for (char& c : super) c = c == '.' ? '/' : c;
    size_t finalCount = 0;
    for (const Inherited& m : table.at(parent)) finalCount += m.final;
    size_t unwritable = 0, refusedFinals = 0, ran = 0;
    for (const std::vector<Meeting>& whole : roundsOf(table.at(parent), unwritable)) {
      // Each final one alone, so that its own refusal is read; the rest together.
      std::vector<Meeting> rest;
      for (const Meeting& m : whole) {
        // Final where Java's method of this very spelling, parameters and result is.
        bool final = false;
        for (const Inherited& i : table.at(parent)) {
          Meeting same;
          if (i.name == m.name && meetingOf(i, i.name, same) && same.head == m.head) final = i.final;
        }
        if (!final) {
          rest.push_back(m);
          continue;
        }
        bool built = true;
        std::string imports;
        for (const std::string& i : m.imports) imports += "Import " + i + "\r\n";
        const std::string said =
            build({{"Module", "Main", mainOf("")}, {"Class", "Item", imports + "Public " + m.head + "\r\nEnd " +
                                                                   (m.head[0] == 'S' ? "Sub" : "Function") + "\r\n", super}},
                  built);
        EXPECT_FALSE(built) << m.head;
        // Object's own are every object's; the rest the class has from its Java parent.
        bool objects = false;
        for (const Inherited& i : table.at("java.lang.Object")) {
          Meeting same;
          objects = objects || (i.name == m.name && meetingOf(i, i.name, same) && same.head == m.head);
        }
        const std::string why = objects
                                    ? "' is a procedure every Java object has, which no class may give its own; "
                                    : "' is a procedure the class inherits from Java, which no class deriving from it "
                                      "may give its own; ";
        EXPECT_NE(said.find("Item.jsrc (line " + std::to_string(m.imports.size() + 1) + "): '" + m.name + why +
                            "name the procedure otherwise."),
                  std::string::npos)
            << said << m.head;
        ++refusedFinals;
      }
      if (rest.empty()) continue;
      const RoundRun run = runRound(rest, "Item", super, "", "o", "", false);
      ASSERT_TRUE(run.built) << run.said;
      std::string expected;
      for (size_t i = 0; i < rest.size(); ++i) expected += "own " + num(i) + "\n";
      EXPECT_EQ(run.printed, expected) << run.source;
      ran += rest.size();
    }
    EXPECT_GT(refusedFinals, 0u);
    EXPECT_LE(refusedFinals, finalCount);
    EXPECT_GT(ran, 3 * refusedFinals);
  }
}

// Every method name a form or a class inherits from Java, and the word that names a class itself (Class),
// in every letter case: as an Enum's member it reads as the member, and as another module's Function
// called alone it runs that Function, never Java's method of that name.
TEST_F(OwnNames, javasMethodNamesAreTheProgramsAsEnumMembersAndAsAnotherModulesFunctions) {
  const auto table = inheritedMethods(work_ / "table", {"VB.Form", "java.lang.Object"});
  std::set<std::string> seen;
  std::vector<std::string> names = {"Class"};
  for (const auto& entry : table)
    for (const Inherited& m : entry.second)
      if (seen.insert(lower(m.name)).second) names.push_back(m.name);
  ASSERT_GT(names.size(), 200u) << "the JVM listed too few methods";
  for (size_t s = 0; s < 4; ++s) {
    std::vector<std::string> round;
    // A word the language keeps for itself (Next, Resume) is refused as such, apart from this rule.
    for (const std::string& n : names)
      if (!languagesWord(spellingsOf(n)[s], false)) round.push_back(spellingsOf(n)[s]);
    SCOPED_TRACE(round.front());
    std::string enumeration = "Enum EK\r\n", body, tools;
    for (size_t i = 0; i < round.size(); ++i) {
      enumeration += "   " + round[i] + " = " + num(i) + "\r\n";
      body += "   System.out.println(EK." + round[i] + ")\r\n";
    }
    for (size_t i = 0; i < round.size(); ++i) {
      tools += "Public Function " + round[i] + "(ByVal v As Integer) As Integer\r\n   " + round[i] + " = v\r\nEnd Function\r\n";
      body += "   System.out.println(" + round[i] + "(" + num(i) + "))\r\n";
    }
    bool built = false;
    const std::string said =
        build({{"Module", "Main", enumeration + "End Enum\r\n" + mainOf(body)}, {"Module", "Tools", tools}}, built);
    ASSERT_TRUE(built) << said << linesNamed(said, "Main.jsrc", enumeration) << linesNamed(said, "Tools.jsrc", tools);
    const fs::path folder = work_ / std::to_string(lastFolder());
    zantro::corpus::runCommandTo("timeout 120 java -Xverify:all -cp " +
                                     zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                                 std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                                     " Main",
                                 folder / "run.txt");
    EXPECT_EQ(zantro::corpus::readText(folder / "run.txt"), expectedLines(round.size()) + expectedLines(round.size()));
  }
}


// A late-bound call (an Object or Variant holding the object, CallByName) reaches the program's procedure
// too, where the object also has Java's method of that name spelt otherwise or kept apart from it.
TEST_F(OwnNames, aLateBoundCallReachesTheProgramsProcedureBesideJavasOfTheName) {
  const std::string main =
      "Import java.lang.System\r\n" +
      mainOf("   Dim f As New Form1, v As Object, c As New CVal, w As Variant\r\n   Set v = f\r\n   v.setSize 1, 2\r\n"
             "   System.out.println(v.getTitle())\r\n   CallByName f, \"setSize\", VbMethod, 3, 4\r\n"
             "   Set w = c\r\n   w.Wait 5\r\n   CallByName c, \"wait\", VbMethod, 6\r\n   System.exit(0)\r\n");
  const std::string form =
      "Public Sub setSize(ByVal w As Integer, ByVal h As Integer)\r\n   System.out.println(\"own setSize \" & w & \" \" & h)\r\n"
      "End Sub\r\nPublic Function getTitle() As String\r\n   getTitle = \"own title\"\r\nEnd Function\r\n";
  const std::string item = "Public Sub Wait(ByVal ms As Long)\r\n   System.out.println(\"own Wait \" & ms)\r\nEnd Sub\r\n";
  EXPECT_EQ(buildAndRun({{"Module", "Main", main}, {"Form", "Form1", form, "VB/Form"}, {"Class", "CVal", item}}, true),
            "own setSize 1 2\nown title\nown setSize 3 4\nown Wait 5\nown Wait 6\n");
}

}  // namespace

// --- the program's own first, on every road ----------------------------------------------------------
//
// Every name of a method or field a form inherits (VB.Form and its Java parents) or a class inherits (a
// Thread's), with the initialiser the build writes into a class for itself, each in four spellings, taken
// by the program as a form's or a class's Sub or Function of other parameters, a Public variable, or a
// module's Public name, and reached on every road: alone, Me., With, a typed variable, an Object, a
// Variant, CallByName. What runs is the program's; or the build refuses the declaration, naming it.

namespace own_first {

// The JVM's list of a class's inherited members as the harness wrote it: the method names and the field
// names, one spelling each, without classic's own members that the framework gives under their classic
// names (a form's Show, its property Height, in any letter case), which a program may not declare again.
std::vector<std::string> memberNamesOf(const fs::path& listed, const std::string& cls) {
  std::vector<std::string> names;
  std::set<std::string> seen, classic;
  std::istringstream lines(zantro::corpus::readText(listed));
  std::string line, at;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first == "class") {
      at = second;
      continue;
    }
    if (at != cls || first.empty()) continue;
    std::string name = first == "field" ? second : first;
    const bool framework = first == "field" ? third.rfind("VB.", 0) == 0 : !std::islower(static_cast<unsigned char>(name[0]));
    while (!name.empty() && name[0] == '$') name.erase(0, 1);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    if (framework && std::isupper(static_cast<unsigned char>(name[0]))) classic.insert(lower(name));
    if (seen.insert(lower(name)).second) names.push_back(name);
  }
  names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return classic.count(lower(n)) > 0; }),
              names.end());
  return names;
}

// The table's names in one spelling, without the language's own words and the few the programs below use.
std::vector<std::string> spelt(const std::vector<std::string>& names, size_t spelling) {
  static const std::set<std::string> kUsed = {"go", "heard", "main", "tools", "ear", "ck", "form1", "me", "caption", "visible"};
  std::vector<std::string> out;
  for (const std::string& n : names) {
    const std::string s = spellingsOf(n)[spelling];
    if (kUsed.count(lower(s)) || languagesWord(s, false)) continue;
    out.push_back(s);
  }
  return out;
}

// The module the programs print through: Ear.heard "text".
const SourceSection kEar = {"Module", "Ear",
                            "Import java.lang.System\r\nPublic Sub heard(ByVal what As String)\r\n   System.out.println(what)\r\nEnd Sub\r\n"};

// A parameter list and the argument of a call with it.
struct Params {
  const char* what;
  const char* declared;
  const char* argument;
};
const Params kParams[] = {{"none", "", ""},
                          {"Integer", "ByVal p As Integer", "1"},
                          {"Long", "ByVal p As Long", "2"},
                          {"Double", "ByVal p As Double", "2.5"},
                          {"Variant", "ByVal p As Variant", "\"v\""}};

// The roads a procedure is called on: in the object's own code (alone, Me., With Me) and from a module
// (a typed variable, an Object, a Variant, CallByName).
const char* const kInside[] = {"alone", "Me", "With"};
const char* const kOutside[] = {"typed", "Object", "Variant", "CallByName"};

std::string inside(const std::string& road, const std::string& name) {
  if (road == "alone") return name;
  if (road == "Me") return "Me." + name;
  return "." + name;
}

std::string outside(const std::string& road, const std::string& name) {
  if (road == "typed") return "f." + name;
  if (road == "Object") return "o." + name;
  return "v." + name;
}

// One program: the object (`kind` Form or Class, of parent `super`) declares every name as `role`
// ("Sub", "Function" or "Variable") with the parameters; the calls go along every road. Returns the
// sources and the lines the run prints.
struct Case {
  std::vector<SourceSection> sources;
  std::string expected;
  std::vector<std::string> names;
};

Case objectCase(const std::vector<std::string>& names, const std::string& kind, const std::string& super,
                const std::string& role, const Params& params) {
  const bool form = kind == "Form";
  const std::string cls = form ? "Form1" : "CK";
  std::string decls, go = "Public Sub go()\r\n", body, expected = form ? "Load\n" : "";
  const std::string args = params.argument;
  auto callText = [&](const std::string& target) {
    if (role == "Sub") return "   Call " + target + "(" + args + ")\r\n";
    return "   Ear.heard CStr(" + target + (role == "Function" ? "(" + args + ")" : "") + ")\r\n";
  };
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (role == "Sub") {
      decls += "Public Sub " + n + "(" + params.declared + ")\r\n   Ear.heard \"" + num(i) + "\"\r\nEnd Sub\r\n";
    } else if (role == "Function") {
      decls += "Public Function " + n + "(" + params.declared + ") As Long\r\n   " + n + " = " + num(i) +
               "\r\nEnd Function\r\n";
    } else {
      decls += "Public " + n + " As Long\r\n";
      body += "   f." + n + " = " + num(i) + "\r\n";
    }
  }
  for (const char* road : kInside) {
    go += "   Ear.heard \"" + std::string(road) + "\"\r\n";
    expected += std::string(road) + "\n";
    if (std::string(road) == "With") go += "   With Me\r\n";
    for (size_t i = 0; i < names.size(); ++i) {
      go += callText(inside(road, names[i]));
      expected += num(i) + "\n";
    }
    if (std::string(road) == "With") go += "   End With\r\n";
  }
  body += "   f.go\r\n";
  for (const char* road : kOutside) {
    body += "   heard \"" + std::string(road) + "\"\r\n";
    expected += std::string(road) + "\n";
    for (size_t i = 0; i < names.size(); ++i) {
      if (std::string(road) == "CallByName") {
        const std::string kindOfCall = role == "Variable" ? "VbGet" : "VbMethod";
        const std::string call = "CallByName(f, \"" + names[i] + "\", " + kindOfCall +
                                 (args.empty() || role == "Variable" ? std::string() : ", " + args) + ")";
        body += role == "Sub" ? "   " + call + "\r\n" : "   heard CStr(" + call + ")\r\n";
      } else {
        body += callText(outside(road, names[i]));
      }
      expected += num(i) + "\n";
    }
  }
  // A store through an Object reaches the program's variable too.
  if (role == "Variable") {
    body += "   heard \"stored\"\r\n";
    expected += "stored\n";
    for (size_t i = 0; i < names.size(); ++i) {
      body += "   o." + names[i] + " = " + std::to_string(100 + i) + "\r\n   heard CStr(f." + names[i] + ")\r\n";
      expected += std::to_string(100 + i) + "\n";
    }
  }
  if (form) {
    decls += "Private Sub Form_Load()\r\n   Ear.heard \"Load\"\r\nEnd Sub\r\n";
    body += "   f.Caption = \"Titled\"\r\n   heard f.Caption\r\n   f.Visible = True\r\n   heard CStr(f.Visible)\r\n";
    expected += "Titled\nTrue\n";
  }
  body += "   System.exit(0)\r\n";
  const std::string main = mainOf("   Dim f As New " + cls + ", o As Object, v As Variant\r\n   Set o = f\r\n   Set v = f\r\n" + body,
                                  "Import java.lang.System\r\n");
  return {{{"Module", "Main", main}, {kind, cls, decls + go + "End Sub\r\n", super}, kEar}, expected, names};
}

// The modules' Public names read alone and through the module's name from a form's and a class's code: a
// module Tools declares each name as a Function, a Sub, a variable or a Const in turn.
Case moduleCase(const std::vector<std::string>& names) {
  std::string tools, go = "Public Sub go()\r\n", set, expected;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    switch (i % 4) {
      case 0: tools += "Public Function " + n + "() As Long\r\n   " + n + " = " + num(i) + "\r\nEnd Function\r\n"; break;
      case 1: tools += "Public Sub " + n + "()\r\n   Ear.heard \"" + num(i) + "\"\r\nEnd Sub\r\n"; break;
      case 2:
        tools += "Public " + n + " As Long\r\n";
        set += "   Tools." + n + " = " + num(i) + "\r\n";
        break;
      default: tools += "Public Const " + n + " As Long = " + num(i) + "\r\n";
    }
  }
  for (const std::string& via : {std::string(), std::string("Tools.")}) {
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string target = via + names[i];
      go += i % 4 == 1 ? "   Call " + target + "()\r\n" : "   Ear.heard CStr(" + target + (i % 4 == 0 ? "()" : "") + ")\r\n";
      expected += num(i) + "\n";
    }
  }
  go += "End Sub\r\n";
  const std::string main = mainOf(set + "   Dim f As New Form1, c As New CK\r\n   f.go\r\n   c.go\r\n   System.exit(0)\r\n",
                                  "Import java.lang.System\r\n");
  return {{{"Module", "Main", main},
           kEar,
           {"Module", "Tools", tools},
           {"Form", "Form1", go, "VB/Form"},
           {"Class", "CK", go, "java/lang/Thread"}},
          expected + expected, names};
}

}  // namespace own_first

class OwnFirst : public OwnNames {
 protected:
  // The names of the table: every method and field name a form (or a class deriving from a Thread)
  // inherits, and the initialiser the build writes into a class for itself.
  std::vector<std::string> tableOf(const std::string& javaClass) {
    inheritedMethods(work_ / "table", {javaClass});
    std::vector<std::string> names = own_first::memberNamesOf(work_ / "table" / "inherited.txt", javaClass);
    names.push_back("initVars");
    return names;
  }

  // The object case of one role (Sub, Function, Variable) with the parameters `p`, in a form (run on a
  // display) or in a class deriving from `base`, reached for every name.
  void expectRoleReached(const std::vector<std::string>& names, const std::string& kind, const std::string& base,
                         const std::string& role, const own_first::Params& p, size_t& refused) {
    expectOwnReached(
        names, [&](const std::vector<std::string>& n) { return own_first::objectCase(n, kind, base, role, p); },
        kind == "Form", refused);
  }

  // Builds and runs the case made of the names; a declaration the build refuses must be refused in words
  // that name it, and the case is made again without it. Returns what the run printed and the expected.
  template <typename Make>
  void expectOwnReached(std::vector<std::string> names, Make make, bool display, size_t& refused) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      own_first::Case c = make(names);
      bool built = false;
      const std::string said = build(c.sources, built);
      if (built) {
        const fs::path folder = work_ / std::to_string(lastFolder());
        zantro::corpus::runCommandTo(std::string("timeout 120 ") + (display ? "xvfb-run -a " : "") + "java -Xverify:all -cp " +
                                         zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                                     std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                                         " Main",
                                     folder / "run.txt");
        const std::string printed = zantro::corpus::readText(folder / "run.txt");
        if (printed != c.expected) {
          // The first line that differs, and the names' order, rather than thousands of numbers.
          size_t at = 0;
          while (at < printed.size() && at < c.expected.size() && printed[at] == c.expected[at]) ++at;
          const size_t line = static_cast<size_t>(std::count(c.expected.begin(), c.expected.begin() + at, '\n'));
          std::string names;
          for (size_t i = 0; i < c.names.size(); ++i) names += num(i) + "=" + c.names[i] + " ";
          ADD_FAILURE() << "line " << line + 1 << " differs: printed\n" << printed.substr(at - std::min<size_t>(at, 40), 400)
                        << "\nexpected\n" << c.expected.substr(at - std::min<size_t>(at, 40), 200) << "\nnames: " << names.substr(0, 6000);
          if (const char* keep = std::getenv("ZANTRO_KEEP_FAILED")) fs::copy(folder, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        return;
      }
      // Each message names a line of a source: the declaration (or call) of one name, which it names.
      std::set<std::string> dropped;
      std::istringstream messages(said);
      for (std::string message; std::getline(messages, message);) {
        std::smatch at;
        if (!std::regex_search(message, at, std::regex("([A-Za-z0-9]+)\\.jsrc \\(line ([0-9]+)\\)"))) continue;
        std::string text;
        for (const SourceSection& s : c.sources)
          if (s.name == at[1].str()) text = s.text;
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        const size_t n = std::stoul(at[2].str());
        const std::string line = n >= 1 && n <= lines.size() ? lines[n - 1] : std::string();
        std::string named;
        for (const std::string& name : names) {
          const std::regex word("(^|[^A-Za-z0-9_$])" + name + "([^A-Za-z0-9_]|$)");
          if (std::regex_search(line, word) && name.size() > named.size()) named = name;
        }
        ASSERT_FALSE(named.empty()) << "a message of no name of the table: " << message << "\n" << line;
        EXPECT_NE(lower(message).find("'" + lower(named) + "'"), std::string::npos)
            << "the refusal does not name the member: " << message;
        dropped.insert(named);
      }
      ASSERT_FALSE(dropped.empty()) << said;
      refused += dropped.size();
      names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return dropped.count(n) > 0; }),
                  names.end());
    }
    ADD_FAILURE() << "refusals did not end";
  }
};

TEST_F(OwnFirst, aFormsProcedureOfAnyParametersAndLetterCaseIsReachedOnEveryRoad) {
  const std::vector<std::string> names = tableOf("VB.Form");
  ASSERT_GT(names.size(), 250u) << "the JVM listed too few of the form's members";
  size_t refused = 0;
  for (size_t s = 0; s < 4; ++s) {
    for (const own_first::Params& p : own_first::kParams) {
      SCOPED_TRACE(std::to_string(s) + " Sub " + p.what);
      expectRoleReached(own_first::spelt(names, s), "Form", "VB/Form", "Sub", p, refused);
    }
  }
  EXPECT_LT(refused, names.size()) << "most names are the program's";
}

TEST_F(OwnFirst, aFormsFunctionAndVariableOfAnyLetterCaseAreReachedOnEveryRoad) {
  const std::vector<std::string> names = tableOf("VB.Form");
  size_t refused = 0;
  for (size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    for (const own_first::Params& p : {own_first::kParams[0], own_first::kParams[2]}) {
      expectRoleReached(own_first::spelt(names, s), "Form", "VB/Form", "Function", p, refused);
    }
    expectRoleReached(own_first::spelt(names, s), "Form", "VB/Form", "Variable", own_first::kParams[0], refused);
  }
}

TEST_F(OwnFirst, aClassesMembersOfAnyParametersAndLetterCaseAreReachedOnEveryRoad) {
  const std::vector<std::string> names = tableOf("java.lang.Thread");
  ASSERT_GT(names.size(), 30u) << "the JVM listed too few of a Thread's members";
  size_t refused = 0;
  for (size_t s = 0; s < 4; ++s) {
    for (const own_first::Params& p : own_first::kParams) {
      SCOPED_TRACE(std::to_string(s) + " " + p.what);
      expectRoleReached(own_first::spelt(names, s), "Class", "java/lang/Thread", "Sub", p, refused);
      if (p.what == std::string("none") || p.what == std::string("Long"))
        expectRoleReached(own_first::spelt(names, s), "Class", "java/lang/Thread", "Function", p, refused);
    }
    expectRoleReached(own_first::spelt(names, s), "Class", "java/lang/Thread", "Variable", own_first::kParams[0], refused);
  }
}

// A module's Public name, alone, comes before what a form or a class inherits from Java; classic's own
// members of a form (Show, Caption) come before it in the form, and are not among these names.
TEST_F(OwnFirst, aModulesPublicNamesComeBeforeWhatAFormOrAClassInheritsFromJava) {
  std::vector<std::string> names = tableOf("VB.Form");
  for (const std::string& n : tableOf("java.lang.Thread")) names.push_back(n);
  std::set<std::string> seen;
  std::vector<std::string> table;
  for (const std::string& n : names) {
    if (seen.insert(lower(n)).second) table.push_back(n);
  }
  size_t refused = 0;
  for (size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    expectOwnReached(own_first::spelt(table, s), [&](const std::vector<std::string>& n) { return own_first::moduleCase(n); },
                     true, refused);
  }
  EXPECT_EQ(refused, 0u);
}

// A procedure kept apart from Java's of its very spelling and parameters (a form's wait and notify), or
// declared in another letter case than the call writes it (a class's Wait called as wait), is reached
// through an Object, a Variant and CallByName as through the typed variable.
TEST_F(OwnFirst, aProcedureKeptApartOrSpeltOtherwiseIsReachedThroughAnObjectInAnyLetterCase) {
  const std::string form = "Public Sub wait(ByVal ms As Long)\r\n   System.out.println(\"form wait \" & ms)\r\nEnd Sub\r\n"
                           "Public Sub notify()\r\n   System.out.println(\"form notify\")\r\nEnd Sub\r\n";
  const std::string item = "Public Sub Wait(ByVal ms As Long)\r\n   System.out.println(\"class Wait \" & ms)\r\nEnd Sub\r\n"
                           "Public Function getClass() As String\r\n   getClass = \"own class\"\r\nEnd Function\r\n";
  const std::string main =
      "Import java.lang.System\r\n" +
      mainOf("   Dim f As New Form1, o As Object, v As Variant, c As New CK\r\n   f.wait 1\r\n   Set o = f\r\n   o.wait 3\r\n"
             "   o.notify\r\n   Set v = f\r\n   v.WAIT 5\r\n   v.Notify\r\n   CallByName f, \"Wait\", VbMethod, 6\r\n"
             "   Set o = c\r\n   o.wait 4\r\n   o.WAIT 7\r\n   System.out.println(o.getClass())\r\n   Set v = c\r\n   v.wait 8\r\n"
             "   System.out.println(v.GETCLASS())\r\n   System.exit(0)\r\n");
  EXPECT_EQ(buildAndRun({{"Module", "Main", main}, {"Form", "Form1", form, "VB/Form"}, {"Class", "CK", item}}, true),
            "form wait 1\nform wait 3\nform notify\nform wait 5\nform notify\nform wait 6\nclass Wait 4\nclass Wait 7\n"
            "own class\nclass Wait 8\nown class\n");
}

// An interface's procedure that Java's method of the object would answer instead of the program's: one
// every object has (notify), which no interface may declare, or a window's final one (setAlwaysOnTop), which
// a form cannot give its own, also where the form names its procedure otherwise, is refused when the program
// is built, naming the interface and the procedure.
TEST_F(OwnFirst, anInterfaceProcedureThatJavasFinalMethodWouldAnswerIsRefusedNamingIt) {
  struct Refusal {
    std::vector<SourceSection> sources;
    std::string words;
  };
  const std::string main = mainOf("");
  const std::vector<Refusal> cases = {
      {{{"Module", "Main", main},
        {"Interface", "INote", "Public Sub notify()\r\nEnd Sub\r\n"},
        {"Class", "CN", "Implements INote\r\nPublic Sub notify()\r\nEnd Sub\r\n"}},
       "INote.jsrc (line 1): The interface declares 'notify', a procedure every Java object has"},
      {{{"Module", "Main", main},
        {"Interface", "ITop", "Public Sub setAlwaysOnTop(ByVal a As Boolean)\r\nEnd Sub\r\n"},
        {"Form", "Form1", "Implements ITop\r\nPublic Sub setAlwaysOnTop(ByVal a As Boolean)\r\nEnd Sub\r\n", "VB/Form"}},
       "The interface 'ITop' declares 'setAlwaysOnTop', which the class has from Java"},
      {{{"Module", "Main", main},
        {"Interface", "ITop", "Public Sub setAlwaysOnTop(ByVal a As Boolean)\r\nEnd Sub\r\n"},
        {"Form", "Form1", "Implements ITop\r\nPrivate Sub ITop_setAlwaysOnTop(ByVal a As Boolean)\r\nEnd Sub\r\n", "VB/Form"}},
       "The interface 'ITop' declares 'setAlwaysOnTop', which the class has from Java"},
  };
  for (const Refusal& c : cases) {
    bool built = true;
    const std::string said = build(c.sources, built);
    EXPECT_FALSE(built) << c.sources[2].text;
    EXPECT_NE(said.find(c.words), std::string::npos) << said;
  }
  // The same names elsewhere are the program's: an interface's Notify, a class's setAlwaysOnTop through
  // its interface.
  const std::string run = buildAndRun(
      {{"Module", "Main",
        "Import java.lang.System\r\n" + mainOf("   Dim n As INote, t As ITop\r\n   Set n = New CN\r\n   n.Notify\r\n"
                                               "   Set t = New CT\r\n   t.setAlwaysOnTop True\r\n")},
       {"Interface", "INote", "Public Sub Notify()\r\nEnd Sub\r\n"},
       {"Interface", "ITop", "Public Sub setAlwaysOnTop(ByVal a As Boolean)\r\nEnd Sub\r\n"},
       {"Class", "CN", "Implements INote\r\nPublic Sub Notify()\r\n   System.out.println(\"own Notify\")\r\nEnd Sub\r\n"},
       {"Class", "CT", "Implements ITop\r\nPublic Sub setAlwaysOnTop(ByVal a As Boolean)\r\n   System.out.println(\"own \" & a)\r\nEnd Sub\r\n"}});
  EXPECT_EQ(run, "own Notify\nown True\n");
}
