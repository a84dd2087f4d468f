// What classic Visual Basic refuses when a program is built, the build refuses in the language's words,
// naming what it found: Set of a value into a variable that holds no object, a Private Enum's member
// named outside the source that declares it, and a block end or Exit with no block of its kind open.
// Declarations classic refuses, which would otherwise give class files the JVM refuses or an event
// procedure that never runs, are refused naming the procedure; so are interfaces the JVM would not load or
// call: one above itself, one with an event, one implemented by a procedure that is not Public. New of
// what is no class, and a form's procedure named like a member every form has, are refused naming it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class ClassicRefusals : public zantro::compilertest::BuildModeTest {
 protected:
  ClassicRefusals() : BuildModeTest("zantro-refusals-") {}
};

constexpr const char* kClassWithPrivateEnum =
    "Private Enum Sizes\r\n   Small = 1\r\n   Big = 100\r\nEnd Enum\r\n"
    "Public Pub As Integer\r\n"
    "Public Function Total() As Integer\r\n   Dim s As Sizes\r\n   s = Sizes.Big\r\n"
    "   Total = Big + Small + s\r\nEnd Function\r\n";

TEST_F(ClassicRefusals, refusesWhatClassicRefusesNamingWhatItFound) {
  struct Case {
    const char* body;     // the lines of main, the third line of the module on
    const char* refusal;  // nullptr: it builds
  } cases[] = {
      {"Dim k As New CK\r\n   Set k.Pub = 5", "(line 4): Object required: 'Pub' holds no object; store its value without Set."},
      {"Dim z As Integer\r\n   Set z = New CK", "(line 4): Object required: 'z' holds no object; store its value without Set."},
      {"Dim n(2) As Long\r\n   Set n(1) = 5", "(line 4): Object required: 'n' holds no object; store its value without Set."},
      {"Dim v As Variant\r\n   Set v = New CK", nullptr},
      {"Dim k As New CK\r\n   k.Pub = 5", nullptr},
      {"System.out.println(Big)", "(line 3): 'Big' is Private to the class 'CK'."},
      {"System.out.println(Sizes.Small)", "(line 3): 'Small' is Private to the class 'CK'."},
      {"Dim k As New CK\r\n   System.out.println(k.Total())", nullptr},
      {"Exit For", "(line 3): Exit For not within For ... Next."},
      {"Exit Do", "(line 3): Exit Do not within Do ... Loop."},
      {"Next", "(line 3): Next without For."},
      {"Loop", "(line 3): Loop without Do."},
      {"Wend", "(line 3): Wend without While."},
      {"End If", "(line 3): End If without If."},
      {"Case 1", "(line 3): Case without Select Case."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::vector<SourceSection> sources = {
        {"Module", "Main",
         std::string("Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n   ") + c.body +
             "\r\nEnd Sub\r\n"},
        {"Class", "CK", kClassWithPrivateEnum},
    };
    bool built = false;
    const std::string said = build(sources, built);
    EXPECT_EQ(built, c.refusal == nullptr) << said;
    if (c.refusal) EXPECT_NE(said.find(std::string("Main.jsrc ") + c.refusal), std::string::npos) << said;
  }
}

// Each declaration beside the module Main, whose main does nothing; a class CK holds what a class must.
TEST_F(ClassicRefusals, refusesDeclarationsClassicRefusesNamingTheProcedure) {
  struct Case {
    const char* what;
    const char* module;   // lines of Main after main
    const char* cls;      // the class CK
    const char* refusal;  // nullptr: it builds
  } cases[] = {
      {"a default naming its own function", "Function g(Optional ByVal n As Integer = g) As Integer\r\n   g = n\r\nEnd Function\r\n",
       "", "Main.jsrc (line 3): The default of the Optional parameter 'n' of 'g' names 'g', which is no constant"},
      {"a default naming the parameter beside a constant of its name",
       "Const S As Integer = 4\r\nFunction useS(Optional ByVal S As Integer = S) As Integer\r\n   useS = S\r\nEnd Function\r\n",
       "", "Main.jsrc (line 4): The default of the Optional parameter 'S' of 'useS' names 'S', which is no constant"},
      {"a default naming another parameter in a class", "",
       "Public Sub Put(ByVal a As Long, Optional ByVal b As Long = a)\r\nEnd Sub\r\n",
       "CK.jsrc (line 1): The default of the Optional parameter 'b' of 'Put' names 'a', which is no constant"},
      {"a default naming a constant of another name",
       "Const S As Integer = 4\r\nFunction useS(Optional ByVal T As Integer = S + Module1.S) As Integer\r\n   useS = T\r\nEnd Function\r\n",
       "", nullptr},
      {"a Property Let of another type than its Get", "",
       "Public Property Get Size() As Integer\r\nEnd Property\r\nPublic Property Let Size(ByVal s As String)\r\nEnd Property\r\n",
       "CK.jsrc (line 3): The Property Let 'Size' takes its value As String, and its Property Get gives it As Integer"},
      {"a Property Let of another type written before its Get", "",
       "Public Property Let Size(ByVal s As String)\r\nEnd Property\r\nPublic Property Get Size() As Integer\r\nEnd Property\r\n",
       "CK.jsrc (line 3): The Property Let 'Size' takes its value As String, and its Property Get gives it As Integer"},
      {"a Property Let of its Get's type", "",
       "Public Property Get Size(ByVal i As Long) As Integer\r\nEnd Property\r\n"
       "Public Property Let Size(ByVal i As Long, ByVal s As Integer)\r\nEnd Property\r\n",
       nullptr},
      {"a Property Set beside a Get of an object", "",
       "Public Property Get Owner() As Object\r\nEnd Property\r\nPublic Property Set Owner(ByVal o As CK)\r\nEnd Property\r\n",
       nullptr},
      {"an event procedure with a parameter its event lacks", "",
       "Private WithEvents s As Src\r\nPublic Sub Go()\r\n   s.Fire\r\nEnd Sub\r\n"
       "Private Sub s_A(ByVal n, ByVal m)\r\nEnd Sub\r\n",
       "CK.jsrc (line 5): The procedure s_A does not match the event it handles, so it would never run: it must be "
       "Sub s_A(n As Variant)."},
      {"an event procedure of another type than its event", "",
       "Private WithEvents s As Src\r\nPrivate Sub s_B(ByVal t As Integer)\r\nEnd Sub\r\n",
       "CK.jsrc (line 2): The procedure s_B does not match the event it handles, so it would never run: it must be "
       "Sub s_B(t As String)."},
      {"event procedures that fit their events", "",
       "Private WithEvents s As Src\r\nPrivate Sub s_A(ByVal n)\r\nEnd Sub\r\nPrivate Sub s_B(ByVal t As String)\r\nEnd Sub\r\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SourceSection> sources = {
        {"Module", "Main", std::string("Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n") + c.module},
        {"Module", "Module1", "Public Const S As Integer = 10\r\n"},
        {"Class", "Src", "Public Event A(ByVal n)\r\nPublic Event B(ByVal t As String)\r\n"
                         "Public Sub Fire()\r\n   RaiseEvent A(1)\r\nEnd Sub\r\n"},
        {"Class", "CK", c.cls},
    };
    bool built = false;
    const std::string said = build(sources, built);
    EXPECT_EQ(built, c.refusal == nullptr) << said;
    if (c.refusal) {
      EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
    }
  }
}

// An interface IG implemented by the class CK, beside the interfaces IA and IB.
TEST_F(ClassicRefusals, refusesInterfacesTheJvmWouldNotLoadOrCallNamingTheMember) {
  struct Case {
    const char* what;
    const char* ia;       // lines of the interface IA
    const char* ib;       // lines of the interface IB
    const char* greet;    // the head of CK's Greet
    const char* refusal;  // nullptr: it builds
  } cases[] = {
      {"a Public procedure", "", "", "Public Function Greet", nullptr},
      {"a procedure without an access word", "", "", "Function Greet", nullptr},
      {"a Private procedure", "", "", "Private Function Greet",
       "CK.jsrc (line 2): The procedure 'Greet' implements the interface 'IG', so it must be Public and not Static: "
       "Public Function Greet(ByVal a As String) As String."},
      {"a Friend procedure", "", "", "Friend Function Greet",
       "The procedure 'Greet' implements the interface 'IG', so it must be Public and not Static"},
      {"a Static procedure", "", "", "Static Function Greet",
       "The procedure 'Greet' implements the interface 'IG', so it must be Public and not Static"},
      {"interfaces that implement each other", "Implements IB\r\n", "Implements IA\r\n", "Public Function Greet",
       "IB.jsrc (line 1): The interface 'IB' cannot implement 'IA': 'IA' is 'IB' or implements it"},
      {"an interface that implements itself", "Implements IA\r\n", "", "Public Function Greet",
       "IA.jsrc (line 1): The interface 'IA' cannot implement 'IA'"},
      {"an interface above another", "Implements IB\r\n", "", "Public Function Greet", nullptr},
      {"an event in an interface", "Public Event Changed(ByVal n As Integer)\r\n", "", "Public Function Greet",
       "IA.jsrc (line 1): The interface 'IA' declares the event 'Changed': an interface holds no events."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SourceSection> sources = {
        {"Module", "Main", "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"},
        {"Interface", "IG", "Public Function Greet(ByVal name As String) As String\r\nEnd Function\r\n"},
        {"Interface", "IA", std::string(c.ia) + "Public Sub A()\r\nEnd Sub\r\n"},
        {"Interface", "IB", std::string(c.ib) + "Public Sub B()\r\nEnd Sub\r\n"},
        {"Class", "CK",
         std::string("Implements IG\r\n") + c.greet + "(ByVal name As String) As String\r\n   Greet = name\r\nEnd Function\r\n"},
    };
    bool built = false;
    const std::string said = build(sources, built);
    EXPECT_EQ(built, c.refusal == nullptr) << said;
    if (c.refusal) EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
  }
}

// New of a name that is no class was taken for a variable: without Option Explicit it built and gave
// Nothing (TypeName "Empty"), with it the name was "not declared". On every road New stands on, in every
// letter case and with or without Option Explicit, it is refused naming the class as written; a class of
// the program or of Java is found in any letter case. New of an interface, the program's or Java's, is
// refused saying what to write instead. New of what the program declares but is no class (a Type, an
// Enum, a module) and of a type of the language (Date, String, Integer, Variant) made an object, or was
// refused without a word of what: each is refused naming it. Object is Java's class of every object, and
// New Object makes a plain one. An array declared As New is refused naming the array and the class.
TEST_F(ClassicRefusals, newOfANameThatIsNoClassIsRefusedNamingTheClassOnEveryRoad) {
  const char* roads[] = {
      "Set c = New %",    "Set c = New %()",       "Dim d As New %", "Take New %",  "Take(New %)",
      "Call Take(New %)", "s = TypeName(New %)", "With New %\r\n   End With", "c = New %",
      "Dim a(2) As New %",
  };
  const std::string notAClass = "The class '%' was not found.";
  const std::string anInterface =
      "'%' is an interface, and New makes objects of classes only: give New a class that implements % and hold its "
      "object in a variable As %.";
  const std::string aType = "'%' is a Type, not a class, and New makes objects of classes only: a variable As % holds "
                            "its own record without New (Dim r As %).";
  const std::string anEnum = "'%' is an Enum, not a class, and New makes objects of classes only: a variable As % "
                             "holds one of its members.";
  const std::string aModule = "'%' is a module, not a class, and New makes objects of classes only: call its "
                              "procedures by their names (%.Name).";
  const std::string aLanguageType = "'%' is a type of the language, not a class, and New makes objects of classes "
                                    "only: a variable As % holds its value without New.";
  const std::string anArray = "The array 'a' cannot be declared As New %: New makes one object, and an array holds "
                              "one for each element. Declare it As % and Set each element = New %.";
  struct Spelling {
    const char* name;
    const std::string* refusal;  // nullptr: it builds
    const char* shown = nullptr;  // the name the refusal gives: nullptr for the name as written
  } spellings[] = {
      {"Colection", &notAClass},      {"colection", &notAClass},      {"COLECTION", &notAClass},
      {"IG", &anInterface},           {"ig", &anInterface, "IG"},     {"List", &anInterface},
      {"CK", nullptr},                {"ck", nullptr},                {"ArrayList", nullptr},
      {"Object", nullptr},            {"object", nullptr},
      {"TP", &aType},                 {"tp", &aType, "TP"},           {"EE", &anEnum},
      {"ee", &anEnum, "EE"},          {"Module2", &aModule},          {"MODULE2", &aModule, "Module2"},
      {"Date", &aLanguageType},       {"String", &aLanguageType},     {"string", &aLanguageType},
      {"Integer", &aLanguageType},    {"Variant", &aLanguageType},    {"VARIANT", &aLanguageType},
  };
  const auto with = [](std::string text, const std::string& name) {
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, name);
    return text;
  };
  for (const char* road : roads) {
    const bool array = std::string(road).find("a(2)") != std::string::npos;
    for (const Spelling& spelling : spellings) {
      for (const char* top : {"' without Option Explicit", "Option Explicit"}) {
        const std::string line = with(road, spelling.name);
        SCOPED_TRACE(std::string(top) + "\n" + line);
        const std::vector<SourceSection> sources = {
            {"Module", "Main",
             std::string(top) + "\r\nImport java#util#*\r\nPublic Sub main(ByJava args() as String)\r\n"
                 "   Dim c As Object, s As String\r\n   " +
                 line + "\r\nEnd Sub\r\nPublic Sub Take(ByVal o As Object)\r\nEnd Sub\r\n"},
            {"Interface", "IG", "Public Sub Greet()\r\nEnd Sub\r\n"},
            {"Class", "CK", "Implements IG\r\nPublic Sub Greet()\r\nEnd Sub\r\n"},
            {"Module", "Module2",
             "Public Type TP\r\n   n As Integer\r\nEnd Type\r\nPublic Enum EE\r\n   One = 1\r\nEnd Enum\r\n"},
        };
        bool built = false;
        const std::string said = build(sources, built);
        const std::string* refusal = array ? &anArray : spelling.refusal;
        EXPECT_EQ(built, refusal == nullptr) << said;
        if (!refusal) continue;
        const std::string shown = !array && spelling.shown ? spelling.shown : spelling.name;
        EXPECT_NE(said.find("Main.jsrc (line 5): " + with(*refusal, shown)), std::string::npos) << said;
      }
    }
  }
}

// A variable or a constant of an interface (classic's usual interface class holds Public variables) was
// refused as a constructor that does not fit. Each is refused naming it and saying what to write: for a
// variable, the pair of property procedures the classes that implement the interface declare, which build.
TEST_F(ClassicRefusals, aVariableOrConstantOfAnInterfaceIsRefusedSayingWhatToWrite) {
  const auto variable = [](const std::string& name, const std::string& type) {
    return "The interface 'PersonalData' declares the variable '" + name +
           "': an interface holds no variables. Declare it as a pair of property procedures, Property Get " + name +
           "() As " + type + " and Property Let " + name + "(ByVal value As " + type +
           "), which each class that implements PersonalData declares with its own body.";
  };
  struct Case {
    const char* line;  // the interface's second line
    std::string refusal;
  } cases[] = {
      {"Public Name As String", variable("Name", "String")},
      {"public name as string", variable("name", "string")},
      {"Dim Count As Long", variable("Count", "Long")},
      {"Private Tag", variable("Tag", "Variant")},
      {"Public Owner As Person", variable("Owner", "Person")},
      {"Public Const Limit = 5",
       "The interface 'PersonalData' declares the constant 'Limit': an interface holds no constants. Declare it "
       "Public in a module, where every class reaches it by its name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<SourceSection> sources = {
        {"Module", "Main", "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"},
        {"Interface", "PersonalData", std::string("Public Sub Greet()\r\nEnd Sub\r\n") + c.line + "\r\n"},
        {"Class", "Person", "Implements PersonalData\r\nPublic Sub Greet()\r\nEnd Sub\r\n"},
    };
    bool built = true;
    const std::string said = build(sources, built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("PersonalData.jsrc (line 3): " + c.refusal), std::string::npos) << said;
  }
}


// The members the framework's form gives the program under classic's names, read from its class file and
// those of its framework parents with javap: a property's accessors ($Caption is Caption) and the methods
// written as classic writes them, with a capital first letter (Show, Move); Java's own begin with a small one.
std::set<std::string> classicFormMembers(const std::filesystem::path& work) {
  std::set<std::string> members;
  const std::string jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  for (std::string cls = "VB.Form"; cls.rfind("VB.", 0) == 0;) {
    const std::filesystem::path listing = work / "javap.txt";
    EXPECT_EQ(zantro::corpus::runCommandTo("javap -public -cp " + zantro::corpus::shellQuoted(jar) + " " + cls, listing), 0);
    std::istringstream lines(zantro::corpus::readText(listing));
    std::string parent;
    for (std::string line; std::getline(lines, line);) {
      if (const size_t at = line.find(" extends "); at != std::string::npos && line.find(" class ") != std::string::npos) {
        parent = line.substr(at + 9, line.find_first_of(" {", at + 9) - at - 9);
        continue;
      }
      const size_t open = line.find('(');
      if (open == std::string::npos || line.find(" static ") != std::string::npos) continue;
      const size_t start = line.rfind(' ', open) + 1;
      std::string name = line.substr(start, open - start);
      if (name.find('.') != std::string::npos) continue;  // a constructor
      if (name[0] == '$') name.erase(0, 1);
      else if (!std::isupper(static_cast<unsigned char>(name[0]))) continue;
      members.insert(name);
    }
    cls = parent;
  }
  return members;
}

// A form's procedure named like a member every form has under classic's name took the member's place:
// Form1.Show ran the program's Show, no window appeared and the program never ended. Each is refused in
// classic's words, naming the member, in every letter case and as a Sub, a Function and a property; event
// procedures, a form's other procedures and a class's procedure of such a name build.
TEST_F(ClassicRefusals, aFormsProcedureNamedLikeAClassicFormMemberIsRefusedNamingTheMember) {
  std::filesystem::create_directories(work_);
  const std::set<std::string> members = classicFormMembers(work_);
  for (const char* expected : {"Show", "Hide", "Move", "Refresh", "Caption", "BackColor", "Unload"}) {
    EXPECT_EQ(members.count(expected), 1u) << expected << " is not read from the framework's form";
  }
  const auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::function<std::string(const std::string&)> spellings[] = {
      [](const std::string& name) { return name; }, upper, lower};
  const char* heads[] = {
      "Public Sub %()\r\nEnd Sub\r\n",
      "Function %(ByVal n As Long) As Long\r\nEnd Function\r\n",
      "Public Property Get %() As String\r\nEnd Property\r\n",
      "Private Property Let %(ByVal v As Double)\r\nEnd Property\r\n",
  };
  const auto with = [](std::string text, const std::string& name) {
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, name);
    return text;
  };
  const std::string allowed =
      "Private Sub Form_Load()\r\nEnd Sub\r\nPrivate Sub Form_Click()\r\nEnd Sub\r\nPublic Sub Greet()\r\nEnd Sub\r\n";
  const std::string main = "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n";
  for (const auto& spelt : spellings) {
    for (const char* head : heads) {
      // A class is no form: its procedures of these names are its own.
      std::string cls;
      for (const std::string& member : members) cls += with(head, spelt(member));
      bool built = false;
      std::string said = build({{"Module", "Main", main}, {"Class", "CK", cls}}, built);
      EXPECT_TRUE(built) << head << said;
      for (const std::string& member : members) {
        SCOPED_TRACE(with(head, spelt(member)));
        said = build({{"Module", "Main", main}, {"Form", "Form1", allowed + with(head, spelt(member)), "VB/Form"}}, built);
        EXPECT_FALSE(built);
        EXPECT_NE(said.find("Form1.jsrc (line 7): Member already exists in an object module from which this object "
                            "module derives: '" + member + "' is a member every Form has; name the procedure otherwise."),
                  std::string::npos)
            << said;
      }
    }
  }
  // The same form without them builds.
  bool built = false;
  const std::string said = build({{"Module", "Main", main}, {"Form", "Form1", allowed, "VB/Form"}}, built);
  EXPECT_TRUE(built) << said;
}

}  // namespace
