// What classic Visual Basic refuses when a program is built, the build refuses in the language's words,
// naming what it found: Set of a value into a variable that holds no object, a Private Enum's member
// named outside the source that declares it, and a block end or Exit with no block of its kind open.
// Declarations classic refuses, which would otherwise give class files the JVM refuses or an event
// procedure that never runs, are refused naming the procedure; so are interfaces the JVM would not load or
// call: one above itself, one with an event, one implemented by a procedure that is not Public.
#include <gtest/gtest.h>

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
// refused saying what to write instead.
TEST_F(ClassicRefusals, newOfANameThatIsNoClassIsRefusedNamingTheClassOnEveryRoad) {
  const char* roads[] = {
      "Set c = New %",    "Set c = New %()",       "Dim d As New %", "Take New %",  "Take(New %)",
      "Call Take(New %)", "s = TypeName(New %)", "With New %\r\n   End With", "c = New %",
  };
  const std::string notAClass = "The class '%' was not found.";
  const std::string anInterface =
      "'%' is an interface, and New makes objects of classes only: give New a class that implements % and hold its "
      "object in a variable As %.";
  struct Spelling {
    const char* name;
    const std::string* refusal;  // nullptr: it builds
  } spellings[] = {
      {"Colection", &notAClass}, {"colection", &notAClass}, {"COLECTION", &notAClass},
      {"IG", &anInterface},      {"ig", &anInterface},      {"List", &anInterface},
      {"CK", nullptr},           {"ck", nullptr},           {"ArrayList", nullptr},
  };
  const auto with = [](std::string text, const std::string& name) {
    for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, name);
    return text;
  };
  for (const char* road : roads) {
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
        };
        bool built = false;
        const std::string said = build(sources, built);
        EXPECT_EQ(built, spelling.refusal == nullptr) << said;
        if (!spelling.refusal) continue;
        const bool ours = spelling.refusal == &anInterface && std::string(spelling.name) != "List";
        const std::string shown = ours ? std::string("IG") : std::string(spelling.name);
        EXPECT_NE(said.find("Main.jsrc (line 5): " + with(*spelling.refusal, shown)), std::string::npos) << said;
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

}  // namespace
