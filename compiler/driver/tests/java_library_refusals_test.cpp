// Where a program meets Java's library, the build refuses what the JVM would refuse or what would fail
// when it runs, in the language's words: the message names what the program wrote and says what to write
// instead, never Java's internal forms of names and types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

constexpr const char* kMainHead = "Public Sub main(ByJava args() as String)\r\n";

struct Case {
  std::string imports;  // lines before main
  std::string body;     // main's statements
  std::string message;  // the whole message, after "Main.jsrc (line n): "
};

class JavaLibraryRefusals : public zantro::compilertest::BuildModeTest {
 protected:
  JavaLibraryRefusals() : BuildModeTest("zantro-java-refusals-") {}

  // Main of the imports and body is refused with the message.
  void expectRefused(const Case& c) {
    SCOPED_TRACE(c.body);
    bool built = true;
    const std::string said = build(c.imports + kMainHead + c.body + "End Sub\r\n", built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("): " + c.message), std::string::npos) << said;
  }
};

std::string interfaceStatic(const std::string& name) {
  return "'" + name +
         "' is a static procedure of a Java interface, which the program cannot call: use a class's procedure, "
         "such as Collections.reverseOrder(), Arrays.asList(...) or a New HashMap.";
}

std::string nested(const std::string& name) {
  return "'" + name +
         "' is a class nested in another, which the program cannot name: hold its objects As Object or in a "
         "Variant, whose methods are found when the program runs.";
}

std::string withPackage(const std::string& name, const std::string& simple) {
  return "'" + name + "' names a Java class with its package: write Import " + name +
         " at the top of the file and name the class '" + simple + "'.";
}

}  // namespace

// A static method of a Java interface is refused by the build, also in a procedure nothing calls: the JVM
// refused the whole class, so that main never started.
TEST_F(JavaLibraryRefusals, staticProceduresOfJavaInterfacesAreRefusedNamingAWayThatWorks) {
  const Case cases[] = {
      {"Import java.util.List\r\n", "   Dim o As Object\r\n   Set o = List.of(\"x\")\r\n", interfaceStatic("List.of")},
      {"Import java.util.Map\r\n", "   Dim o As Object\r\n   Set o = Map.of()\r\n", interfaceStatic("Map.of")},
      {"Import java.util.Map\r\n", "   Dim o As Object\r\n   Set o = Map.entry(\"k\", 1)\r\n", interfaceStatic("Map.entry")},
      {"Import java.util.Comparator\r\n", "   Dim c As Comparator\r\n   Set c = Comparator.naturalOrder()\r\n",
       interfaceStatic("Comparator.naturalOrder")},
      {"Import java.util.Comparator\r\n", "   Dim c As Comparator\r\n   Set c = Comparator.reverseOrder()\r\n",
       interfaceStatic("Comparator.reverseOrder")},
  };
  for (const Case& c : cases) expectRefused(c);
  // The call in a procedure of its own that nothing calls.
  bool built = true;
  const std::string said = build(std::string("Import java.util.List\r\n") + kMainHead +
                                     "End Sub\r\nSub never()\r\n   Dim o As Object\r\n   Set o = List.of(\"x\")\r\nEnd Sub\r\n",
                                 built);
  EXPECT_FALSE(built);
  EXPECT_NE(said.find("Main.jsrc (line 6): " + interfaceStatic("List.of")), std::string::npos) << said;
}

// A Java class named with its package in code is refused, saying to Import it, where it was a new Variant
// named java whose member was error 91 when the program ran; one named like a word of the language, which
// no Import lets the program name, and a nested class, as a type too, say what to write instead.
TEST_F(JavaLibraryRefusals, javaClassesNamedWithTheirPackageAreToldToBeImported) {
  const Case cases[] = {
      {"Import java.lang.System\r\n", "   System.out.println(java.lang.Math.max(1, 2))\r\n",
       withPackage("java.lang.Math", "Math")},
      {"", "   Dim o As Object\r\n   Set o = New java.lang.StringBuilder\r\n",
       withPackage("java.lang.StringBuilder", "StringBuilder")},
      {"", "   Dim sb As java.lang.StringBuilder\r\n", withPackage("java.lang.StringBuilder", "StringBuilder")},
      {"Import java.util.Map.Entry\r\n", "", nested("java.util.Map.Entry")},
      // As a type, a nested class says what its Import says.
      {"Import java.util.Map\r\n", "   Dim e As Map.Entry\r\n", nested("Map.Entry")},
      {"Import java.util.Map\r\n", "   Dim e() As Map.Entry\r\n", nested("Map.Entry")},
      // A class named like a word of the language: an Import would not let the program name it either.
      {"", "   Dim n As Long, s As String\r\n   s = java.lang.Long.toBinaryString(n)\r\n",
       "'java.lang.Long' names a Java class with its package, and no Import lets the program name it: 'Long' is a "
       "word of the language, so its static procedures and fields cannot be reached. Use the language's own "
       "functions (CLng, CInt, CDbl, CBool, CStr, Hex ...)."},
      {"Option Explicit\r\n", "   Dim o As Object\r\n   Set o = java.util.Set.of(\"a\")\r\n",
       "'java.util.Set' names a Java interface with its package, and no Import lets the program name it: 'Set' is "
       "a word of the language, and a static procedure of an interface cannot be called either. Use a class's "
       "procedure, such as New HashSet(Arrays.asList(...)), Collections.reverseOrder() or a New HashMap."},
      {"", "   Dim s As java.util.Set\r\n",
       "'java.util.Set' names a Java class with its package, and no Import lets the program name it: 'Set' is a "
       "word of the language. Hold its objects As Object, or as a class or interface of theirs of another name (As "
       "Collection)."},
  };
  for (const Case& c : cases) expectRefused(c);
}

// What the language cannot hand to Java or take from it is told in its own types, with what to write.
TEST_F(JavaLibraryRefusals, valuesJavaCannotTakeOrGiveAreToldInTheLanguagesTypes) {
  const Case cases[] = {
      {"Import java.util.Arrays\r\n",
       "   Dim s() As String, t(3) As String\r\n   s = Arrays.copyOfRange(t, 1, 3)\r\n",
       "The Java array of Object cannot be held in an array of String: hold it in a Variant or in an array of "
       "Object (Dim a() As Object)."},
      {"Import java.util.ArrayList\r\n",
       "   Dim o As Object, x As Variant\r\n   Set o = New ArrayList\r\n   For Each x In o\r\n   Next\r\n",
       "For Each runs over an array or a collection, and a value declared As Object is known to be neither: hold "
       "it in a Variant (Dim v As Variant), or in a variable of its class or interface (Dim c As Collection)."},
      {"Import java.util.Arrays\r\n", "   Dim a(2) As Variant\r\n   Arrays.sort(a)\r\n",
       "'sort' takes a Java array, which an array of Variant has no form of: Java takes one-dimensional arrays "
       "of Integer, Double, Single, Byte, Boolean, String and objects. Copy the elements into such an array and "
       "give that."},
      {"Import java.util.Arrays\r\n", "   Dim a(2) As Date, s As String\r\n   s = Arrays.toString(a)\r\n",
       "'toString' takes a Java array, which an array of Date has no form of: Java takes one-dimensional arrays "
       "of Integer, Double, Single, Byte, Boolean, String and objects. Copy the elements into such an array and "
       "give that."},
      // A class by the name the program gives it, never Java's internal form of it.
      {"Import java.time.LocalDate\r\n", "   Dim d As Date\r\n   d = LocalDate.now()\r\n",
       "A LocalDate is Java's day, not a Date of the language: make the Date of its year, month and day "
       "(DateSerial(ld.getYear(), ld.getMonthValue(), ld.getDayOfMonth()) for a LocalDate ld)."},
      {"Import java.util.ArrayList\r\n", "   Dim d As Date, l As New ArrayList\r\n   d = l\r\n",
       "The conversion from ArrayList to Date is not supported."},
      {"Import java.util.ArrayList\r\nImport java.util.HashMap\r\n",
       "   Dim h As HashMap, l As New ArrayList\r\n   Set h = l\r\n",
       "An object of the class ArrayList cannot be converted to HashMap."},
      // A nested class as the program would name it, with a dot.
      {"Import java.util.Spliterators\r\n", "   Dim o As Object\r\n   Set o = Spliterators.iterator(Nothing)\r\n",
       "The arguments fit 'iterator(Spliterator)' and 'iterator(Spliterator.OfInt)' equally well: convert an "
       "argument to the type meant (CDbl, CLng, CStr ...)."},
      {"", "   Dim v As Variant\r\n   v = Array(1, 2)\r\n   Erase v\r\n",
       "Erase empties an array variable, and a Variant is none even when it holds an array: declare the array "
       "as one (Dim a()), or give the Variant Empty (v = Empty)."},
  };
  for (const Case& c : cases) expectRefused(c);
}

// A class that implements a Java interface without one of its procedures, or with one of another form, is
// told which procedure and the form it takes, in the language's types.
TEST_F(JavaLibraryRefusals, aClassMissingAnInterfacesProcedureIsToldItsForm) {
  const std::string compare =
      "it lacks Public Function compare(ByVal a As Object, ByVal b As Object) As Integer.";
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      {"Implements java.util.Comparator\r\nPublic Function compare(ByVal a As Object, ByVal b As Object) As Long\r\n"
       "End Function\r\n",
       compare},
      {"Implements java.util.Comparator\r\nPublic Function compare(ByVal a As Variant, ByVal b As Object) As "
       "Integer\r\nEnd Function\r\n",
       compare},
      {"Implements java.util.Comparator\r\nPublic Function compar(ByVal a As Object, ByVal b As Object) As "
       "Integer\r\nEnd Function\r\n",
       compare},
      {"Implements java.lang.Runnable\r\n", "it lacks Public Sub run()."},
      {"Implements java.lang.Iterable\r\nPublic Function iterator() As Object\r\nEnd Function\r\n",
       "it lacks Public Function iterator() As Iterator."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    bool built = true;
    const std::string said = build({{"Module", "Main", std::string(kMainHead) + "End Sub\r\n"}, {"Class", "Task", c.text}}, built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("The class does not implement every procedure of the interface '"), std::string::npos) << said;
    EXPECT_NE(said.find("': " + c.message), std::string::npos) << said;
  }
}
