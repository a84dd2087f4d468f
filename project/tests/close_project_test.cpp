/*
 * Runs the closing of a project through the questions it can raise: whether to stop a running
 * program and whether to save the changes. For each case a scripted interface and a fake debugger
 * are put in place around a new, never saved console project. closeProject then draws its answers
 * from the script, and the test compares its result with the debugger's state, the file on disk
 * and the number of questions.
 */
#include <vector>

#include "foundation/ui.h"
#include "project_test_support.h"

namespace zantro::testing {
namespace {

// Answers the questions (yes/no, yes/no/cancel) of the message routine from a list, recording them.
class ScriptedAnswers : public HeadlessUserInterface {
 public:
  int messageBox(std::string_view prompt, int style, std::string_view title) override {
    // The low four bits of a message box style hold the button set, so icon and default-button
    // flags are masked off before the comparison.
    int buttons = style & 0xF;
    if (buttons != MB_YESNO && buttons != MB_YESNOCANCEL) return ID_OK;
    asked.emplace_back(title);
    // A question beyond the script is still recorded, so an extra one shows up in the count.
    if (answers.empty()) return ID_OK;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<int> answers;
  std::vector<std::string> asked;
};

class RunningProgram : public DebuggerService {
 public:
  int jvmState() override { return running ? 2 : 0; }
  void exitVM() override { running = false; }
  bool running = true;
};

TEST_F(ProjectTest, closingAsksToStopAndToSaveAndHonoursTheAnswers) {
  struct Case {
    std::vector<int> answers;
    bool closed;
    bool stopped;
    bool saved;
    int questions;
  } cases[] = {
      {{ID_NO}, false, false, false, 1},              // keep the program running: nothing closes
      {{ID_YES, ID_CANCEL}, false, false, false, 2},  // the save question cancelled: the program is kept too
      {{ID_YES, ID_NO}, true, true, false, 2},        // changes discarded
      {{ID_YES, ID_YES}, true, true, true, 2},        // saved, then closed
  };
  for (const Case& c : cases) {
    ScriptedAnswers ui;
    ui.answers = c.answers;
    setUserInterface(&ui);
    RunningProgram debugger;
    setProjectServices({&window, nullptr, nullptr, &debugger, nullptr});
    // A case that refuses to close leaves its project loaded, so the next one starts by dropping
    // it.
    dropProject();
    std::filesystem::remove(dir + "p.zan");
    jProject* project = getProject();
    project->createConsole();
    window.savePath = dir + "p.zan";

    EXPECT_EQ(closeProject(), c.closed);
    EXPECT_EQ(isProjectLoaded(), !c.closed);
    EXPECT_EQ(debugger.running, !c.stopped);
    EXPECT_EQ(std::filesystem::exists(dir + "p.zan"), c.saved);
    EXPECT_EQ(static_cast<int>(ui.asked.size()), c.questions);
    setUserInterface(nullptr);
    setProjectServices({&window, nullptr, nullptr, nullptr, nullptr});
  }
}

TEST_F(ProjectTest, closingWithoutAProjectAsksNothing) {
  ScriptedAnswers ui;
  setUserInterface(&ui);
  EXPECT_TRUE(closeProject());
  EXPECT_TRUE(ui.asked.empty());
  setUserInterface(nullptr);
}

}  // namespace
}  // namespace zantro::testing
