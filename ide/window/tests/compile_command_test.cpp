// The Compile command as a user meets it: the save dialog starts in the project's folder with the
// project's name, the output kind follows the name chosen (its extension, then the project's "Filetype"),
// an output the command line refuses is refused here with the same words, and the progress bar on the tool
// bar shows while a build runs. Also the automation interface the running IDE offers on the session bus.
#include <QDialog>
#include <QFileDialog>
#include <QProgressBar>
#include <QTimer>

#include "ide/window/automationoffer.h"
#include "ide/window/classbrowser.h"
#include "ide/window/commandtable.h"
#include "ide/window/tests/gui_fixture.h"
#include "ide/window/tests/private_bus.h"

namespace zantro::ide::test {

namespace {

// Hands the first modal window of kind T to `act` once it is shown: polled from the event loop, so that it
// also runs inside the window's own loop.
template <typename T, typename Act>
void whenModal(QObject* context, Act act) {
  auto* timer = new QTimer(context);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
    auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!shown) return;
    timer->stop();
    timer->deleteLater();
    act(shown);
  });
  timer->start();
}

class CompileCommandTest : public WindowTest {
 protected:
  // A console project of two modules in folder_/proj, with the given "Filetype".
  fs::path writeProject(const std::string& filetype) {
    const fs::path folder = folder_ / "proj";
    fs::remove_all(folder);
    std::string xml = projectXml("Hello", {"Main.jsrc", "Helper.jsrc"});
    xml.insert(xml.find("</Project>"), "  <Param Name=\"Filetype\" Value=\"" + filetype + "\"/>\n");
    writeFile(folder / "hello.zan", xml);
    writeFile(folder / "Main.jsrc", sourceXml("Main", "Module", "Public Sub main(ByJava args() as String)\r\n   Helper.greet\r\nEnd Sub\r\n"));
    writeFile(folder / "Helper.jsrc", sourceXml("Helper", "Module", "Public Sub greet()\r\n   Debug.Print \"hi\"\r\nEnd Sub\r\n"));
    return folder / "hello.zan";
  }

  // Runs the Compile command, its save dialog answered with `chosen`.
  void compileAs(const fs::path& chosen) {
    dialogTitle_.clear();
    window_->fileHook = [this, chosen](const std::string& title, const std::string&, bool save) {
      dialogTitle_ = title;
      return save ? std::optional<std::string>(chosen.string()) : std::nullopt;
    };
    window_->execute(CMD_COMPILE);
    window_->fileHook = nullptr;
  }

  std::string dialogTitle_;
};

bool startsWith(const fs::path& file, const std::string& bytes) { return readFile(file).rfind(bytes, 0) == 0; }

}  // namespace

TEST_F(CompileCommandTest, choosesTheOutputByTheExtensionThenTheProjectsFiletype) {
  struct Case {
    const char* filetype;
    const char* name;
    const char* made;  // "exe", "jar" or "class"
  };
  const Case cases[] = {
      {"", "out.exe", "exe"},   {"", "out.jar", "jar"},     {"", "out.class", "class"}, {"", "out.bin", "jar"},
      {"exe", "out.bin", "exe"}, {"class", "out.bin", "class"}, {"jar", "out.EXE", "exe"},
  };
  for (const Case& c : cases) {
    closeProject();
    const fs::path project = writeProject(c.filetype);
    ASSERT_TRUE(openProject(project));
    const fs::path chosen = project.parent_path() / c.name;
    compileAs(chosen);
    const std::string what = std::string(c.filetype) + " " + c.name;
    EXPECT_EQ(dialogTitle_, "Compile") << what;
    EXPECT_TRUE(messages_.empty()) << what << ": " << (messages_.empty() ? "" : messages_[0]);
    messages_.clear();
    if (std::string(c.made) == "class") {
      EXPECT_TRUE(fs::is_regular_file(chosen / "Main.class")) << what;
      EXPECT_TRUE(fs::is_regular_file(chosen / "Helper.class")) << what;
    } else if (std::string(c.made) == "jar") {
      EXPECT_TRUE(startsWith(chosen, "PK")) << what;
    } else {
      EXPECT_TRUE(startsWith(chosen, "\x7f" "ELF")) << what;
      EXPECT_NE(readFile(chosen).find("STARTOFJAR"), std::string::npos) << what;
    }
    EXPECT_EQ(getProject()->CompiledFilename, chosen.string()) << what;
  }
}

// The real dialog: it starts in the project's folder with the project's name; Cancel builds nothing.
TEST_F(CompileCommandTest, theDialogStartsInTheProjectsFolderWithItsNameAndCancelBuildsNothing) {
  const fs::path project = writeProject("");
  ASSERT_TRUE(openProject(project));
  std::string folder;
  std::string name;
  whenModal<QFileDialog>(window_.get(), [&](QFileDialog* dialog) {
    folder = dialog->directory().absolutePath().toStdString();
    if (!dialog->selectedFiles().isEmpty()) name = dialog->selectedFiles().first().toStdString();
    dialog->reject();
  });
  window_->execute(CMD_COMPILE);
  EXPECT_EQ(fs::path(folder), project.parent_path());
  EXPECT_EQ(fs::path(name), project.parent_path() / "hello.exe");
  EXPECT_FALSE(fs::exists(project.parent_path() / "hello.exe"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(CompileCommandTest, refusesAnOutputOverTheProjectWithTheCommandLinesWords) {
  const fs::path project = writeProject("");
  ASSERT_TRUE(openProject(project));
  const std::string before = readFile(project);
  compileAs(project);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "The output '" + project.string() + "' is an input of the build ('" + project.string() +
                              "'); choose another output file.");
  EXPECT_EQ(readFile(project), before);
}

// Two sources: a bar of 14 steps; it shows 1 when the build starts and every fourth step after.
TEST_F(CompileCommandTest, theProgressBarShowsEveryFourthStepOfABuildAndHidesAtItsEnd) {
  ASSERT_TRUE(openProject(writeProject("")));
  window_->stepProgress(0);
  EXPECT_TRUE(window_->progressHost()->isVisible());
  EXPECT_EQ(window_->progressBar()->maximum(), 14);
  EXPECT_EQ(window_->progressBar()->value(), 1);
  std::vector<int> shown;
  for (int step = 1; step <= 14; ++step) {
    window_->stepProgress(1);
    shown.push_back(window_->progressBar()->value());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12}));
  window_->stepProgress(-1);
  EXPECT_FALSE(window_->progressHost()->isVisible());

  // A real build shows the bar while it runs (two sources and their two class files: 1, then 4).
  std::vector<int> during;
  QObject::connect(window_->progressBar(), &QProgressBar::valueChanged, window_.get(), [&](int value) {
    if (window_->progressHost()->isVisible()) during.push_back(value);
  });
  compileAs(folder_ / "proj" / "out.class");
  EXPECT_EQ(during, (std::vector<int>{1, 4}));
  EXPECT_FALSE(window_->progressHost()->isVisible());
}

// The interface on a private bus: start-up finished, the class path dialog opens once the caller has its
// answer.
TEST_F(WindowTest, theRunningIdeOffersTheAutomationInterfaceWithItsClassPathDialog) {
  if (!haveBusTools()) GTEST_SKIP() << "dbus-daemon or gdbus is missing";
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.start());

  std::unique_ptr<AutomationOffer> offer = offerAutomation(*window_);
  ASSERT_TRUE(offer);
  EXPECT_EQ(callInterface("isIDELoaded"), "(false,)");
  setIDELoaded(offer.get());
  EXPECT_EQ(callInterface("isIDELoaded"), "(true,)");
  bool dialogSeen = false;
  whenModal<ReferencesDialog>(window_.get(), [&](ReferencesDialog* dialog) {
    dialogSeen = true;
    dialog->reject();
  });
  EXPECT_EQ(callInterface("openReferences"), "()");
  EXPECT_TRUE(waitFor([&] { return dialogSeen; }));
}

// compileToDocumentation answers once the user has chosen: false after a cancel, with nothing written, and
// true once the file is there. The dialog proposes the last package's name as an XML file; one dialog is
// open at a time; a project loaded while it is open is not documented in the place of the one it was
// opened for.
TEST_F(CompileCommandTest, theRunningIdesDocumentationExportAnswersAfterTheUsersChoiceForItsProject) {
  if (!haveBusTools()) GTEST_SKIP() << "dbus-daemon or gdbus is missing";
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.start());
  std::unique_ptr<AutomationOffer> offer = offerAutomation(*window_);
  ASSERT_TRUE(offer);
  const fs::path project = writeProject("");
  const fs::path folder = project.parent_path();
  ASSERT_TRUE(openProject(project));
  getProject()->CompiledFilename = (folder / "hello.exe").string();
  auto xmlFiles = [&] {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) count += entry.path().extension() == ".xml";
    return count - 1;  // the settings file
  };

  std::string proposed, filters, second, secondReason;
  window_->dialogHook = [&](QFileDialog& dialog) -> std::optional<std::string> {
    proposed = dialog.selectedFiles().value(0).toStdString();
    filters = dialog.nameFilters().join(";;").toStdString();
    second = callInterface("compileToDocumentation");
    secondReason = callInterface("getLastError");
    return std::nullopt;
  };
  EXPECT_EQ(callInterface("compileToDocumentation"), "(false,)");
  EXPECT_EQ(fs::path(proposed), folder / "hello.xml");
  EXPECT_EQ(filters, "ZantroDoc (*.xml)");
  EXPECT_EQ(second, "(false,)");
  EXPECT_NE(secondReason.find("already open"), std::string::npos) << secondReason;
  EXPECT_NE(callInterface("getLastError").find("cancelled"), std::string::npos) << callInterface("getLastError");
  EXPECT_EQ(xmlFiles(), 0);

  const fs::path chosen = folder / "api.xml";
  window_->dialogHook = [&](QFileDialog&) -> std::optional<std::string> { return chosen.string(); };
  EXPECT_EQ(callInterface("compileToDocumentation"), "(true,)");
  EXPECT_NE(readFile(chosen).find("<zantro"), std::string::npos) << readFile(chosen);
  EXPECT_EQ(callInterface("getLastError"), "('',)");

  const fs::path other = folder_ / "other" / "other.zan";
  writeFile(other, projectXml("Other", {"Main.jsrc"}));
  writeFile(other.parent_path() / "Main.jsrc", sourceXml("Main", "Module", "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"));
  const fs::path late = folder / "late.xml";
  std::string loaded;
  window_->dialogHook = [&](QFileDialog&) -> std::optional<std::string> {
    loaded = callInterface("loadProjectExt", {QString::fromStdString(other.string())});
    return late.string();
  };
  EXPECT_EQ(callInterface("compileToDocumentation"), "(false,)");
  EXPECT_EQ(loaded, "(true,)");
  EXPECT_FALSE(fs::exists(late));
  EXPECT_NE(callInterface("getLastError").find("closed while"), std::string::npos) << callInterface("getLastError");
  window_->dialogHook = nullptr;
  EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0]);
}

}  // namespace zantro::ide::test
