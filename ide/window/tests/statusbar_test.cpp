// The status bar of the main window as a user reads it: a failed Start names its first error (the box's
// text) rather than the build's times, and a project opened after another starts with an empty bar.
#include <chrono>
#include <thread>

#include <QLocale>

#include "ide/window/commandtable.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::ide::test {

namespace {

class StatusBarTest : public WindowTest {
 protected:
  fs::path writeProject(const std::string& name, const std::string& source) {
    const fs::path file = folder_ / name / (name + ".zan");
    writeFile(file, projectXml(name, {"Main.jsrc"}));
    writeFile(file.parent_path() / "Main.jsrc", sourceXml("Main", "Module", source));
    return file;
  }
  // The seconds after "Total Compilation: " in the status bar; -1 when they are not there.
  double totalCompilation() const {
    const QString text = window_->statusText(1);
    const QString mark = "Total Compilation: ";
    const qsizetype at = text.indexOf(mark);
    if (at < 0) return -1;
    bool ok = false;
    const double value = QLocale().toDouble(text.mid(at + mark.size()).section(' ', 0, 0), &ok);
    return ok ? value : -1;
  }
};

}  // namespace

TEST_F(StatusBarTest, aFailedStartNamesItsFirstErrorInPlaceOfTheBuildTimes) {
  ASSERT_TRUE(openProject(writeProject("p", "Public Sub main(ByJava args() as String)\r\n   i = undefinedThing(\r\nEnd Sub\r\n")));
  constexpr auto kUserWait = std::chrono::milliseconds(300);
  window_->messageHook = [&](std::string_view prompt, int, std::string_view) {
    messages_.emplace_back(prompt);
    std::this_thread::sleep_for(kUserWait);
    return int(ID_OK);
  };
  window_->execute(CMD_START);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_LT(totalCompilation(), 0) << window_->statusText(1).toStdString();
  EXPECT_EQ(window_->statusText(1).toStdString(), messages_.front());
}

// A package written and a caret line shown for one project: once another project is opened, neither is
// left in the status bar.
TEST_F(StatusBarTest, aProjectOpenedAfterAnotherStartsWithAnEmptyStatusBar) {
  const char* good = "Public Sub main(ByJava args() as String)\r\n   Debug.Print \"hi\"\r\nEnd Sub\r\n";
  const fs::path first = writeProject("first", good);
  ASSERT_TRUE(openProject(first));
  const fs::path jar = first.parent_path() / "first.jar";
  window_->fileHook = [&](const std::string&, const std::string&, bool) { return std::optional<std::string>(jar.string()); };
  window_->execute(CMD_COMPILE);
  window_->fileHook = nullptr;
  ASSERT_EQ(window_->statusText(1).toStdString(), "Written: " + jar.string());
  window_->caretLineChanged(2);
  ASSERT_EQ(window_->statusText(0).toStdString(), "Line 2");

  closeProject();
  ASSERT_TRUE(openProject(writeProject("second", good)));
  EXPECT_EQ(window_->statusText(0).toStdString(), "Line 1");  // of the file the new project shows
  EXPECT_EQ(window_->statusText(1).trimmed().toStdString(), "");
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The code view's word on held typing takes the debugger's place and gives it back once typing reaches
// the code again; words the debugger said meanwhile stay, and a second held key changes nothing.
TEST_F(StatusBarTest, theWordOnHeldTypingGivesBackWhatItCoveredButNotWhatCameAfter) {
  window_->showDebugStatus("Stopped in Form1 at line 40");
  window_->showTypingNote("held");
  EXPECT_EQ(window_->statusText(1).toStdString(), "held");
  window_->showTypingNote("held");
  window_->showTypingNote({});
  EXPECT_EQ(window_->statusText(1).toStdString(), "Stopped in Form1 at line 40");
  window_->showTypingNote({});
  EXPECT_EQ(window_->statusText(1).toStdString(), "Stopped in Form1 at line 40");

  window_->showTypingNote("held");
  window_->showDebugStatus("Blockstep: stopped in Form1 at line 41");
  window_->showTypingNote({});
  EXPECT_EQ(window_->statusText(1).toStdString(), "Blockstep: stopped in Form1 at line 41");
  window_->showTypingNote("held");
  window_->showTypingNote({});
  EXPECT_EQ(window_->statusText(1).toStdString(), "Blockstep: stopped in Form1 at line 41");
}

}  // namespace zantro::ide::test
