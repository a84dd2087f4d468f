// A client of the running IDE's automation interface is answered at once, as the windowless service answers
// it: a call never opens a message box or waits on the person at the IDE, and a call that cannot do its
// work answers false with the reason in getLastError. A property write while the IDE builds is refused.
#include "ide/window/automationoffer.h"
#include "ide/window/commandtable.h"
#include "ide/window/tests/gui_fixture.h"
#include "ide/window/tests/private_bus.h"
#include "project/source_file.h"

namespace zantro::ide::test {

namespace {

class AutomationOfferTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!haveBusTools()) GTEST_SKIP() << "dbus-daemon or gdbus is missing";
    ASSERT_TRUE(bus_.start());
    offer_ = offerAutomation(*window_);
    ASSERT_TRUE(offer_);
    setIDELoaded(offer_.get());
  }
  void TearDown() override {
    window_->debugger().exitVM();
    WindowTest::TearDown();
    offer_.reset();
  }

  // A console project of one module in folder_/<name>.
  fs::path writeProject(const std::string& name, const std::string& source) {
    const fs::path file = folder_ / name / (name + ".zan");
    writeFile(file, projectXml(name, {"Main.jsrc"}));
    writeFile(file.parent_path() / "Main.jsrc", sourceXml("Main", "Module", source));
    return file;
  }
  static QString q(const fs::path& path) { return QString::fromStdString(path.string()); }
  std::string lastError() { return callInterface("getLastError"); }

  PrivateSessionBus bus_;
  std::unique_ptr<AutomationOffer> offer_;
};

constexpr const char* kGood = "Public Sub main(ByJava args() as String)\r\n   Debug.Print \"hi\"\r\nEnd Sub\r\n";

}  // namespace

// Builds whose error the IDE shows in a box when the user builds: a compile error, and class files that
// cannot be written (a folder stands where one goes). The client gets false and the reason; no box opens.
TEST_F(AutomationOfferTest, aBuildThatFailsAnswersFalseWithTheReasonAndOpensNoBox) {
  struct Case {
    const char* what;
    const char* source;
    const char* blocker;  // made as a folder inside the output folder
    const char* reason;   // a part of getLastError
  };
  const Case cases[] = {
      {"compile error", "Public Sub main(ByJava args() as String)\r\n   i = undefinedThing(\r\nEnd Sub\r\n", "", "Main"},
      {"unwritable class", kGood, "Main.class", "could not be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeProject();
    messages_.clear();
    const fs::path project = writeProject("p", c.source);
    ASSERT_TRUE(openProject(project));
    const fs::path out = project.parent_path() / "out";
    fs::remove_all(out);
    if (*c.blocker) fs::create_directories(out / c.blocker);
    EXPECT_EQ(callInterface("compile", {q(out), "0", "true"}), "(false,)");
    const std::string reason = lastError();
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(messages_.empty()) << messages_.front();
  }
}

// loadProjectExt while the open project has unsaved changes, or while its program runs: the IDE would ask
// the person whether to save or to end the program. The client gets false and the reason at once; the
// project stays open with its changes, and the program runs on.
TEST_F(AutomationOfferTest, loadingAnotherProjectIsRefusedWhileChangesAreUnsavedOrTheProgramRuns) {
  const fs::path other = writeProject("other", kGood);
  ASSERT_TRUE(openProject(writeProject("p", kGood)));
  getProject()->getSourceFile("Main")->setInternalChanged(true);
  EXPECT_EQ(callInterface("loadProjectExt", {q(other)}), "(false,)");
  EXPECT_NE(lastError().find("unsaved changes"), std::string::npos) << lastError();
  EXPECT_EQ(getProject()->Name(), "p");
  EXPECT_TRUE(getProject()->isChanged());
  getProject()->getSourceFile("Main")->setInternalChanged(false);

  closeProject();
  ASSERT_TRUE(openProject(writeProject("loop", "Public Sub main(ByJava args() as String)\r\n   Do\r\n   Loop\r\nEnd Sub\r\n")));
  window_->execute(CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->debugger().jvmState() == VMRunning; }));
  EXPECT_EQ(callInterface("loadProjectExt", {q(other)}), "(false,)");
  EXPECT_NE(lastError().find("program runs"), std::string::npos) << lastError();
  EXPECT_EQ(getProject()->Name(), "loop");
  EXPECT_EQ(window_->debugger().jvmState(), VMRunning);
  EXPECT_TRUE(messages_.empty()) << messages_.front();

  // Without either, the project is loaded.
  window_->debugger().exitVM();
  ASSERT_TRUE(waitFor([&] { return window_->debugger().jvmState() == VMDead; }));
  EXPECT_EQ(callInterface("loadProjectExt", {q(other)}), "(true,)");
  EXPECT_EQ(getProject()->Name(), "other");
}

// A property written while the IDE builds (here while the box of the user's failed Start is open) is
// answered with an error, and the flag keeps its value.
TEST_F(AutomationOfferTest, aPropertyWrittenWhileTheIdeBuildsIsAnsweredWithAnError) {
  ASSERT_TRUE(openProject(writeProject("p", "Public Sub main(ByJava args() as String)\r\n   i = undefinedThing(\r\nEnd Sub\r\n")));
  std::string written, read;
  window_->messageHook = [&](std::string_view prompt, int, std::string_view) {
    messages_.emplace_back(prompt);
    written = callObject({"org.freedesktop.DBus.Properties.Set", "org.zantro.Compiler", "IdeMode", "<false>"});
    read = callObject({"org.freedesktop.DBus.Properties.Get", "org.zantro.Compiler", "IdeMode"});
    return int(ID_OK);
  };
  window_->execute(CMD_START);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(written.find("Error"), std::string::npos) << written;
  EXPECT_NE(written.find("build is under way"), std::string::npos) << written;
  EXPECT_EQ(read, "(<true>,)");
}

}  // namespace zantro::ide::test
