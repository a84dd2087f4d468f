// A program's message box under Start (F5), as the user sees it on the program's display: it carries the
// project's title, not the IDE's name.
#include <QTest>

#include <cstdio>

#include "debugger/tests/debugger_views.h"
#include "debugger/tests/virtual_display.h"
#include "debugger/zdebugger.h"
#include "ide/window/commandtable.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::debugger {
namespace {

using ide::test::waitFor;
using ide::test::writeFile;
namespace fs = std::filesystem;

class MessageBoxWalkthrough : public test::DebuggerWindowTest {};

// The names of the top-level windows on the display, as the window system lists them.
std::string windowNames() {
  std::string names;
  FILE* list = ::popen("xwininfo -root -children 2>/dev/null", "r");
  if (!list) return names;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, list)) names += buffer;
  ::pclose(list);
  return names;
}

TEST_F(MessageBoxWalkthrough, aMessageBoxWithoutATitleCarriesTheProjectsTitle) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  writeFile(folder_ / "shop" / "Shop.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"Shop\"/>\n"
            "  <Param Name=\"Startup\" Value=\"Console\"/>\n  <File Name=\"Prog.jsrc\"/>\n</Project>\n");
  writeFile(folder_ / "shop" / "Prog.jsrc",
            ide::test::sourceXml("Prog", "Module",
                                 "Public Sub main(ByJava args() as String)\r\n"
                                 "  MsgBox(\"Saved\")\r\n"
                                 "End Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "shop" / "Shop.zan"));
  QTest::keyClick(window_.get(), Qt::Key_F5);
  std::string names;
  const bool shown = waitFor(
      [&] {
        names = windowNames();
        return names.find("\"Shop\"") != std::string::npos;
      },
      60000);
  window_->execute(ide::CMD_CANCEL);
  EXPECT_TRUE(shown) << names;
  EXPECT_EQ(names.find("\"Zantro\""), std::string::npos) << names;
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }));
}

}  // namespace
}  // namespace zantro::debugger
