// What the window keeps safe: bounded titles and labels for outside texts, the reason of a project that
// cannot load, a project left unchanged by a run, and a working folder that goes with a stopped IDE.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include "foundation/temporaries.h"
#include "ide/window/explorer.h"
#include "ide/window/outputpane.h"
#include "ide/window/shown_text.h"
#include "ide/window/tests/gui_fixture.h"
#include "ide/window/commandtable.h"
#include "ide/window/workfolder.h"

namespace zantro::ide::test {
namespace {

// Counts code points, so the ellipsis is one character, where UTF-8 bytes would make it three.
size_t characters(const QString& text) { return static_cast<size_t>(text.toStdU32String().size()); }

// A project gets a name of 16 MiB. The title and labels must stay within their limits, and the
// three places in the table must end in an ellipsis to show that they were cut.
TEST_F(WindowTest, titlesAndLabelsShowABoundedCutOfAHugeName) {
  const std::string huge(16 * 1024 * 1024, 'N');
  writeFile(folder_ / "big" / "Big.zan", projectXml(huge, {"Module1.jsrc"}));
  writeFile(folder_ / "big" / "Module1.jsrc", sourceXml("Module1", "Module", "Public Sub main()\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "big" / "Big.zan"));
  ASSERT_EQ(getProject()->Name().size(), huge.size());  // the project keeps its whole name
  window_->printStatusBar(huge, 1);
  struct Place {
    const char* what;
    QString shown;
    size_t limit;
  };
  // The shown texts are read as this array is built, so it must come after openProject and
  // printStatusBar.
  const Place places[] = {
      {"window title", window_->windowTitle(), kTitleLimit},
      {"status pane", window_->statusText(0), kLabelLimit},
      {"explorer entry", window_->explorer()->tree()->topLevelItem(0)->text(0), kLabelLimit},
  };
  for (const Place& place : places) {
    EXPECT_LE(characters(place.shown), place.limit) << place.what;
    EXPECT_TRUE(place.shown.endsWith(QString::fromUtf8("\u2026"))) << place.what;
  }
  window_->setEmptyText(huge);
  EXPECT_LE(characters(window_->emptyLabel()->text()), kLabelLimit);
  window_->setEmptyText(std::string_view());
}

TEST_F(WindowTest, aProjectThatCannotLoadShowsTheReasonWithItsPlace) {
  struct Case {
    const char* what;
    std::string content;
    const char* reason;
  };
  const Case cases[] = {
      {"an element left open", "<?xml version=\"1.0\"?>\n<Project>\n  <Param Name=\"x\">\n</Project>\n",
       "line 4, column 3: "},
      {"a NUL byte", std::string("<Project>\n  <Param", 18) + std::string(1, '\0') + "/>", "line 2, column 9: a NUL byte"},
      {"no project element", "<Other/>", "no Project element"},
  };
  for (const Case& c : cases) {
    const fs::path path = folder_ / "bad.zan";
    writeFile(path, c.content);
    // Cleared for each case, so the size check below counts only the message of this load.
    messages_.clear();
    openStartProject(*window_, settings_, path.string());
    ASSERT_EQ(messages_.size(), 1u) << c.what;
    EXPECT_NE(messages_[0].find("could not be loaded"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.reason), std::string::npos) << c.what << ": " << messages_[0];
    EXPECT_FALSE(isProjectLoaded()) << c.what;
  }
}

TEST_F(WindowTest, runningAProjectWithoutAnEditLeavesItUnchanged) {
  writeFile(folder_ / "run" / "Run.zan", projectXml("Run", {"Module1.jsrc"}));
  writeFile(folder_ / "run" / "Module1.jsrc",
            sourceXml("Module1", "Module",
                      "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n"
                      "   System.out.println(\"ran\")\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "run" / "Run.zan"));
  ASSERT_FALSE(getProject()->isChanged());
  bool ran = false;
  QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, window_.get(),
                   [&] { ran = ran || window_->consolePane()->toPlainText().contains("ran"); });
  for (int run = 1; run <= 2; ++run) {
    ran = false;
    window_->execute(CMD_START);
    // A run state of 0 and a dead process also hold before the start; only together with ran do
    // they show a run that has finished.
    ASSERT_TRUE(waitFor([&] { return ran && window_->runState() == 0 && window_->debugger().jvmState() == VMDead; }));
    EXPECT_FALSE(getProject()->isChanged()) << "after run " << run;
    EXPECT_FALSE(window_->action(CMD_SAVE)->isEnabled()) << "after run " << run;
  }
  // Exit asks nothing.
  messages_.clear();
  EXPECT_TRUE(closeProject());
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The child process makes a work folder, sends its path through the pipe and sleeps. The parent
// then stops it with SIGTERM and checks that the folder is gone.
TEST(WorkFolderTest, goesWithTheIdeWhenItIsToldToStop) {
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Comes before the path is sent, so the parent cannot send its SIGTERM before this call is
    // done.
    removeTemporariesOnStopSignals();  // as the IDE's start-up does
    static WorkFolder folder;
    std::string path = folder.path(fs::temp_directory_path().string());
    writeFile(fs::path(path) / "Module1.class", "compiled");
    // The parent reads up to this newline, since the child keeps the pipe open while it sleeps.
    path += "\n";
    if (::write(channel[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(channel[1]);
  std::string path;
  char c = 0;
  while (::read(channel[0], &c, 1) == 1 && c != '\n') path += c;
  ::close(channel[0]);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(fs::exists(path + "Module1.class"));
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child must end by SIGTERM itself, not by a normal exit. waitpid has returned by now, so
  // whatever the child removes is gone before the folder is looked for.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_FALSE(fs::exists(path)) << path;
}

// The limit includes the ellipsis, so "abcd" cut to 3 keeps two letters. Letters are counted, not
// bytes: three umlauts take six bytes in UTF-8 and still fit a limit of 3.
TEST(ShownText, cutsBetweenCharactersAndLeavesShortTextsAlone) {
  struct Case {
    std::string text;
    size_t limit;
    std::string shown;
  };
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "ab\u2026"},
      {"\u00e4\u00f6\u00fc\u00df", 3, "\u00e4\u00f6\u2026"},
      {"\u00e4\u00f6\u00fc", 3, "\u00e4\u00f6\u00fc"},
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(boundedText(c.text, c.limit), c.shown) << c.text;
}

}  // namespace
}  // namespace zantro::ide::test
