// What a WithEvents variable may be given. It holds the event connector its class made for the
// variable (a subclass of the source's class that hands the events to the owner), and only New written
// in the statement itself makes one; Nothing lets go of it. Any other object is of the source's own
// class: the store is refused when the program is built, where it used to build and then stop the
// program with a failed cast. A loop over the variable would store such objects too.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class WithEventsStores : public zantro::compilertest::BuildModeTest {
 protected:
  WithEventsStores() : BuildModeTest("zantro-withevents-") {}
};

TEST_F(WithEventsStores, onlyNothingOrAnObjectMadeByNewInTheStatementIsStored) {
  // No language file is read in this process: the message is named by its key.
  const char* const refused = "Sink.jsrc (line 5): GLOBAL::PROTECTED_WITHEVENTS";
  struct Case {
    const char* statement;
    bool builds;
  } cases[] = {
      {"Set source = New Src", true},
      {"Set source = New Src(3)", true},
      {"Set source = Nothing", true},
      {"source = Nothing", true},
      {"Set source = x", false},       // a parameter of the source's class
      {"source = x", false},
      {"Set source = made", false},    // an object made by New earlier
      {"Set source = Make()", false},  // a function's result
      {"Set source = other", false},   // another WithEvents variable of the same class
      {"Set Me.source = New Src", true},
      {"Set Me.source = x", false},
      {"For Each source In list\r\n   Next", false},  // the list's own objects
      {"For source = 1 To 2\r\n   Next", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const std::vector<SourceSection> sources = {
        {"Module", "Main", "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"},
        {"Class", "Src",
         "Public Event Ping()\r\nPublic Sub Src()\r\nEnd Sub\r\nPublic Sub Src(ByVal n As Integer)\r\nEnd Sub\r\n"},
        {"Class", "Sink",
         std::string("Dim WithEvents source As Src\r\nDim WithEvents other As Src\r\n"
                     "Public Sub Hook(ByVal x As Src, list() As Src)\r\n   Dim made As New Src\r\n   ") +
             c.statement +
             "\r\nEnd Sub\r\nPrivate Function Make() As Src\r\n   Set Make = New Src\r\nEnd Function\r\n"
             "Private Sub source_Ping()\r\nEnd Sub\r\n"},
    };
    const std::filesystem::path folder = work_ / std::to_string(++n);
    zantro::corpus::writeProject(sources, folder, "p.zan", "P", false);
    const zantro::compilertest::InProcessBuild built =
        zantro::compilertest::buildInProcess(folder / "p.zan", folder / "out");
    std::string said;
    for (const std::string& m : built.messages) said += m + "\n";
    EXPECT_EQ(built.built, c.builds) << said;
    EXPECT_EQ(said.find(refused) != std::string::npos, !c.builds) << said;
  }
}

// A value given to a control without Set goes to its default property; another control there would only
// become its Java text ("VB.Label[...]"), so the statement is refused: Set stores a control, and the
// other control's property is named.
TEST_F(WithEventsStores, aControlGivenAsTheValueOfADefaultPropertyIsRefused) {
  const char* const refused =
      "Panel.jsrc (line 5): Without Set, 'L = ...' gives the default property Caption of L a value, and a "
      "control is no such value";
  struct Case {
    const char* statement;
    bool builds;
  } cases[] = {
      {"L = L2", false},
      {"L = New Label", false},
      {"L = T", false},
      {"L = L2.Caption", true},
      {"L = \"text\"", true},
      {"L = 5", true},
      {"Set L = New Label", true},
      {"Set L = Nothing", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const std::vector<SourceSection> sources = {
        {"Module", "Main", "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"},
        {"Class", "Panel",
         std::string("Dim WithEvents L As Label\r\nDim WithEvents L2 As Label\r\nDim WithEvents T As TextBox\r\n"
                     "Public Sub Go()\r\n   ") +
             c.statement + "\r\nEnd Sub\r\n"},
    };
    const std::filesystem::path folder = work_ / ("value" + std::to_string(++n));
    zantro::corpus::writeProject(sources, folder, "p.zan", "P", false);
    const zantro::compilertest::InProcessBuild built =
        zantro::compilertest::buildInProcess(folder / "p.zan", folder / "out");
    std::string said;
    for (const std::string& m : built.messages) said += m + "\n";
    EXPECT_EQ(built.built, c.builds) << said;
    EXPECT_EQ(said.find(refused) != std::string::npos, !c.builds) << said;
  }
}

}  // namespace
