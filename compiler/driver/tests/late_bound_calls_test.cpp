// A late-bound call names a member of the object, never one of the framework's classes that carry the
// language's values (the Variant that holds the object, an array, a Currency, a record's or an Enum's base):
// for every public method name of those classes, read from the built framework jar, a Java object and an
// object of the program's own class that have a method of that name are called through a Variant, as the
// result of a late-bound step, inside a With block of one and through an Object, with no argument and with
// one; each call runs the object's own method. The program is built by the command-line build and run on the
// JVM with -Xverify:all, beside a Java class written and compiled here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/context/keywords.h"
#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::readText;
using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string frameworkJar() { return std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar"; }

// The public members javap lists for the classes, by class: each class's supertypes and method names.
struct Listing {
  std::map<std::string, std::vector<std::string>> supertypes;
  std::map<std::string, std::set<std::string>> methods;
  std::map<std::string, std::set<std::string>> finalMethods;
};

Listing javapListing(const std::string& classPath, const std::string& classes, const fs::path& work) {
  Listing listing;
  const fs::path out = work / "javap.txt";
  if (runCommandTo("javap -public -cp " + shellQuoted(classPath) + classes, out) != 0) return listing;
  std::istringstream lines(readText(out));
  std::string owner;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.rfind("Compiled from", 0) == 0 || line == "}") continue;
    if (line[0] != ' ') {
      // A class's head: "public class VBA.VBArrayInteger extends VBA.VBArray implements ... {".
      std::istringstream words(line);
      std::string word;
      bool afterKind = false;
      owner.clear();
      while (words >> word) {
        if (word == "{") break;
        if (afterKind && owner.empty()) {
          owner = word.substr(0, word.find('<'));
          continue;
        }
        if (word == "class" || word == "interface") afterKind = true;
        else if (!owner.empty() && word != "extends" && word != "implements") {
          // "java.lang.Cloneable,java.io.Serializable" stands as one word.
          std::istringstream parts(word);
          for (std::string part; std::getline(parts, part, ',');) {
            part = part.substr(0, part.find('<'));
            if (!part.empty()) listing.supertypes[owner].push_back(part);
          }
        }
      }
      continue;
    }
    const size_t open = line.find('(');
    if (owner.empty() || open == std::string::npos) continue;
    const size_t start = line.rfind(' ', open);
    const std::string name = line.substr(start + 1, open - start - 1);
    // A constructor carries the class's whole name.
    if (name == owner) continue;
    listing.methods[owner].insert(name);
    if (line.find(" final ") != std::string::npos) listing.finalMethods[owner].insert(name);
  }
  return listing;
}

// The classes of the framework whose objects carry the language's values, and every class of the
// framework made from one of them (each kind of array, the argument array).
const std::vector<std::string> kCarriers = {"VBA.VBVariant", "VBA.IVBArray", "VBA.VBCurrency", "VBA.VBEnumClass",
                                            "VBA.VBTypeClass"};

// Every public method name of the carrying classes, as the built jar has them, without the final methods
// every Java object has (getClass, wait): no class may give its own, and the object's are called anyway.
std::vector<std::string> carriersMethodNames(const fs::path& work) {
  const fs::path list = work / "classes.txt";
  if (runCommandTo("jar tf " + shellQuoted(frameworkJar()), list) != 0) return {};
  std::string classes;
  std::istringstream entries(readText(list));
  for (std::string entry; std::getline(entries, entry);) {
    if (entry.rfind("VBA/", 0) != 0 || entry.find('$') != std::string::npos) continue;
    if (entry.size() < 7 || entry.compare(entry.size() - 6, 6, ".class") != 0) continue;
    std::string name = entry.substr(0, entry.size() - 6);
    for (char& c : name) c = c == '/' ? '.' : c;
    classes += " " + name;
  }
  const Listing framework = javapListing(frameworkJar(), classes, work);
  std::set<std::string> carriers(kCarriers.begin(), kCarriers.end());
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [cls, supers] : framework.supertypes) {
      if (carriers.count(cls)) continue;
      for (const std::string& s : supers) {
        if (carriers.count(s)) {
          carriers.insert(cls);
          grew = true;
          break;
        }
      }
    }
  }
  const Listing object = javapListing(frameworkJar(), " java.lang.Object", work);
  const std::set<std::string> objectFinals = object.finalMethods.count("java.lang.Object")
                                                 ? object.finalMethods.at("java.lang.Object")
                                                 : std::set<std::string>{};
  std::set<std::string> seen;
  std::vector<std::string> names;
  for (const std::string& cls : carriers) {
    if (!framework.methods.count(cls)) continue;
    for (const std::string& name : framework.methods.at(cls)) {
      if (objectFinals.count(name) || !seen.insert(lower(name)).second) continue;
      names.push_back(name);
    }
  }
  return names;
}

// hashCode without arguments is every object's, answering an int: the peers give theirs a number.
bool answersNumber(const std::string& name, bool withArgument) { return name == "hashCode" && !withArgument; }

std::string expected(const std::string& owner, const std::string& name, bool withArgument) {
  if (answersNumber(name, withArgument)) return owner == "java" ? "4242" : "4343";
  return owner + " " + name + (withArgument ? " 7" : "");
}

// The Java peer: each name with no parameter and with one int.
std::string javaPeer(const std::vector<std::string>& names) {
  std::string text = "public class LatePeer {\n";
  for (const std::string& n : names) {
    if (answersNumber(n, false)) text += "  public int " + n + "() { return 4242; }\n";
    else text += "  public String " + n + "() { return \"java " + n + "\"; }\n";
    text += "  public String " + n + "(int n) { return \"java " + n + " \" + n; }\n";
  }
  return text + "}\n";
}

// Whether the program may name its own procedure so: a keyword of the language (Erase, Mod) names none,
// but those Java's methods are named by (get, set, next).
bool programMayDeclare(const std::string& name) {
  const zantro::VBKeywords code = zantro::keywordCode(name);
  const int32_t reader = code == zantro::BK_UNDEFINED ? -1 : code;
  return zantro::reservedName(reader, name) == zantro::ReservedName::None || zantro::isProcedureNameKeyword(reader);
}

// The program's own classes: Own0 has each name without parameters, Own1 with one.
std::string ownClass(const std::vector<std::string>& names, bool withArgument) {
  std::string text;
  for (const std::string& n : names) {
    if (!programMayDeclare(n)) continue;
    if (answersNumber(n, withArgument)) {
      text += "Public Function " + n + "() As Integer\r\n   " + n + " = 4343\r\nEnd Function\r\n";
    } else if (withArgument) {
      text += "Public Function " + n + "(ByVal n As Long) As String\r\n   " + n + " = \"own " + n +
              " \" & n\r\nEnd Function\r\n";
    } else {
      text += "Public Function " + n + "() As String\r\n   " + n + " = \"own " + n + "\"\r\nEnd Function\r\n";
    }
  }
  return text;
}

// The roads a late-bound call takes to the object; `call` is the member with its argument list.
struct Road {
  const char* name;
  std::string (*code)(const std::string& index, const std::string& call);
};

const Road kRoads[] = {
    {"Variant", [](const std::string& index, const std::string& call) {
       return "   Dim v As Variant\r\n   Set v = list.get(" + index + ")\r\n   r = v." + call + "\r\n";
     }},
    {"late step", [](const std::string& index, const std::string& call) {
       return "   Dim o As Object\r\n   Set o = list\r\n   r = o.get(" + index + ")." + call + "\r\n";
     }},
    {"With", [](const std::string& index, const std::string& call) {
       return "   Dim o As Object\r\n   Set o = list\r\n   With o.get(" + index + ")\r\n      r = ." + call +
              "\r\n   End With\r\n";
     }},
    {"Object", [](const std::string& index, const std::string& call) {
       return "   Dim o As Object\r\n   Set o = list.get(" + index + ")\r\n   r = o." + call + "\r\n";
     }},
};

struct Receiver {
  const char* owner;  // as the peer's answer names it
  const char* index;  // its place in the list
  bool withArgument;
};

const Receiver kReceivers[] = {{"java", "0", false}, {"java", "0", true}, {"own", "1", false}, {"own", "2", true}};

TEST(LateBoundCalls, everyMethodNameOfTheFrameworksValueClassesCallsTheObjectsOwnMethod) {
  const zantro::corpus::TemporaryFolder folder("zantro_late_bound_calls");
  const fs::path& work = folder.path;
  const std::vector<std::string> names = carriersMethodNames(work);
  // The names the fault was found with stand among those read from the jar.
  for (const char* known : {"getValue", "isEmpty", "isNumeric", "isArray", "toArray", "intValue", "getDimensions"}) {
    ASSERT_NE(std::find(names.begin(), names.end(), known), names.end()) << known << " was not read from the jar";
  }
  ASSERT_GT(names.size(), 80u);

  fs::create_directories(work / "peer");
  std::ofstream(work / "peer" / "LatePeer.java") << javaPeer(names);
  ASSERT_EQ(0, runCommandTo("javac -d " + shellQuoted((work / "peer").string()) + " " +
                                shellQuoted((work / "peer" / "LatePeer.java").string()),
                            work / "javac.txt"))
      << readText(work / "javac.txt");

  std::string functions, body, lines;
  size_t n = 0;
  for (const std::string& name : names) {
    for (const Receiver& receiver : kReceivers) {
      if (receiver.owner == std::string("own") && !programMayDeclare(name)) continue;
      const std::string call = name + (receiver.withArgument ? "(7)" : "()");
      for (const Road& road : kRoads) {
        const std::string f = "c" + std::to_string(n++);
        functions += "Function " + f + "(list As ArrayList) As String\r\n   On Error GoTo failed\r\n   Dim r As Variant\r\n" +
                     road.code(receiver.index, call) + "   " + f + " = r\r\n   Exit Function\r\nfailed:\r\n   " + f +
                     " = \"error \" & Err.getMessage()\r\nEnd Function\r\n";
        const std::string tag = std::string(road.name) + " " + receiver.owner + " " + call;
        body += "   System.out.println(\"" + tag + ": \" & " + f + "(list))\r\n";
        lines += tag + ": " + expected(receiver.owner, name, receiver.withArgument) + "\n";
      }
    }
  }
  const std::string main =
      "Import java.util.ArrayList\r\n\r\n" + functions +
      "Public Sub main(ByJava args() as String)\r\n   Dim list As New ArrayList\r\n"
      "   list.add(Class.forName(\"LatePeer\").getConstructor().newInstance())\r\n"
      "   list.add(New Own0)\r\n   list.add(New Own1)\r\n" +
      body + "End Sub\r\n";
  zantro::corpus::writeProject({{"Module", "Main", main},
                                {"Class", "Own0", ownClass(names, false)},
                                {"Class", "Own1", ownClass(names, true)}},
                               work / "project", "p.zan", "P", false);
  const std::string zantro = (fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string();
  ASSERT_EQ(0, runCommandTo(shellQuoted(zantro) + " " + shellQuoted("-projectpath=" + (work / "project" / "p.zan").string()) +
                                " " + shellQuoted("-d=" + (work / "out").string()),
                            work / "build.txt"))
      << readText(work / "build.txt") << readText(work / "out" / "build.log");
  const std::string classPath = (work / "out").string() + ":" + frameworkJar() + ":" + (work / "peer").string();
  ASSERT_EQ(0, runCommandTo("timeout 120 java -Xverify:all -cp " + shellQuoted(classPath) + " Main", work / "run.txt"))
      << readText(work / "run.txt");
  std::istringstream want(lines), got(readText(work / "run.txt"));
  size_t compared = 0;
  for (std::string w, g; std::getline(want, w);) {
    ASSERT_TRUE(static_cast<bool>(std::getline(got, g))) << "the run ended before " << w;
    EXPECT_EQ(g, w);
    ++compared;
  }
  EXPECT_GT(compared, names.size() * std::size(kRoads) * 3);
  std::string rest;
  EXPECT_FALSE(static_cast<bool>(std::getline(got, rest))) << rest;
}

}  // namespace
