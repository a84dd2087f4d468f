// What a user's work goes through on its way to the disk, in the real main window with its code view: a
// file that cannot be written keeps the IDE open, a file another program changed is not written over
// unasked, a file taken away on the disk counts as unsaved, and a project open in another IDE says so.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QTreeWidget>

#include "automation/compilerautomation.h"
#include "designer/views/designerhost.h"
#include "designer/views/propertygrid.h"
#include "designer/views/toolbox.h"
#include "editor/tests/codeview_fixture.h"
#include "ide/window/commandtable.h"
#include "ide/window/designerview.h"

extern char** environ;

namespace zantro::editor::test {
namespace {

namespace fs = std::filesystem;
using ide::test::readFile;

constexpr const char* kModule =
    "Public Form1 As New Form1\r\n"
    "\r\n"
    "Public Sub main(ByJava args() As String)\r\n"
    "   Form1.Show()\r\n"
    "End Sub\r\n";

constexpr const char* kSaveChanges = "Save the changes";
constexpr const char* kChangedOutside = "changed by another program";
constexpr const char* kOpenElsewhere = "open in another Zantro";

bool holds(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

class SaveWalkthrough : public CodeViewTest {
 protected:
  void TearDown() override {
    window_->messageHook = [](std::string_view, int, std::string_view) { return int(ID_NO); };
    CodeViewTest::TearDown();
  }
  void openDemo() { openFormProject("", "Public Sub Work()\r\nEnd Sub\r\n", kModule); }
  // Opens the project afresh from newly written files (the open one is closed without saving).
  void reopenDemo() {
    window_->messageHook = [](std::string_view, int, std::string_view) { return int(ID_NO); };
    ASSERT_TRUE(closeProject());
    openDemo();
  }
  fs::path dir() const { return folder_ / "p"; }

  // Answers each box by the first rule whose words its text holds (OK when none) and keeps the texts.
  void answerBoxes(std::vector<std::pair<std::string, int>> rules) {
    asked_.clear();
    window_->messageHook = [this, rules = std::move(rules)](std::string_view prompt, int, std::string_view) {
      asked_.emplace_back(prompt);
      for (const auto& [words, answer] : rules) {
        if (prompt.find(words) != std::string_view::npos) return answer;
      }
      return int(ID_OK);
    };
  }
  int askedWith(const std::string& words) const {
    int count = 0;
    for (const std::string& prompt : asked_) count += holds(prompt, words) ? 1 : 0;
    return count;
  }
  std::string allAsked() const {
    std::string all;
    for (const std::string& prompt : asked_) all += "[" + prompt + "] ";
    return all;
  }

  void type(jSourceFile* f, const char* text) {
    showAtTheEnd(f);
    QTest::keyClicks(keys(), text);
  }
  // Ctrl+S, as soon as the Save command takes it.
  void pressSave() {
    ASSERT_TRUE(waitFor([&] { return window_->action(ide::CMD_SAVE)->isEnabled(); }, 3000)) << "Save is disabled";
    QTest::keyClick(keys(), Qt::Key_S, Qt::ControlModifier);
  }
  void choose(int command) { window_->action(command)->trigger(); }

  std::vector<std::string> asked_;
};

// Exit, Close All and opening another project each ask to save; Yes, and one edited file cannot be
// written (a folder took its name, which no user can replace): the box names it, everything else is
// saved, and the project stays open with the edit. Once the file can be written, Exit saves it and ends.
TEST_F(SaveWalkthrough, aFileThatCannotBeWrittenKeepsTheProjectAndTheIdeOpen) {
  writeFile(folder_ / "q" / "Other.zan", ide::test::projectXml("Other", {}));
  openDemo();
  jSourceFile* module = file("Module1");
  type(file("C"), "' saved");
  type(module, "' kept");
  fs::remove(dir() / "Module1.jsrc");
  fs::create_directory(dir() / "Module1.jsrc");
  answerBoxes({{kSaveChanges, ID_YES}});
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"File > Exit", [&] { choose(ide::CMD_EXIT); }},
      {"File > Close All", [&] { choose(ide::CMD_CLOSE_ALL); }},
      {"opening another project", [&] { EXPECT_FALSE(openProjectDialog(false, (folder_ / "q" / "Other.zan").string())); }},
  };
  for (const auto& [way, act] : ways) {
    asked_.clear();
    act();
    EXPECT_EQ(shutdowns_, 0) << way;
    ASSERT_TRUE(isProjectLoaded() && getProject()->getSourceFile("Module1") == module) << way;
    EXPECT_TRUE(getProject()->isChanged()) << way;
    EXPECT_TRUE(holds(module->Source, "' kept")) << way;
    EXPECT_EQ(askedWith(kSaveChanges), 1) << way << ": " << allAsked();
    EXPECT_EQ(askedWith("Module1"), 1) << way << ": " << allAsked();
    EXPECT_EQ(askedWith("Is a directory"), 1) << way << ": " << allAsked();
  }
  EXPECT_TRUE(holds(readFile(dir() / "C.jsrc"), "' saved"));
  EXPECT_EQ(code_->currentSourceFile(), module);

  fs::remove(dir() / "Module1.jsrc");
  choose(ide::CMD_EXIT);
  EXPECT_EQ(shutdowns_, 1);
  EXPECT_TRUE(holds(readFile(dir() / "Module1.jsrc"), "' kept"));
}

// Another program rewrites a file between the IDE's load and its save. Ctrl+S asks before it writes over
// it: No leaves the disk as the other program made it and the edit in the IDE, Yes writes it (and the
// next save, of the IDE's own file, asks nothing). A project file with nothing edited here is left as
// the other program wrote it, and nothing is asked.
TEST_F(SaveWalkthrough, aSaveAsksBeforeWritingOverAFileAnotherProgramChanged) {
  struct Case {
    const char* what;
    const char* file;
    bool editProject;  // else the module is edited
    int answer;
    bool asked;
    bool oursWritten;
  };
  const Case cases[] = {
      {"a module changed outside, No", "Module1.jsrc", false, ID_NO, true, false},
      {"a module changed outside, Yes", "Module1.jsrc", false, ID_YES, true, true},
      {"the project file changed outside, No", "Demo.zan", true, ID_NO, true, false},
      {"the project file changed outside, Yes", "Demo.zan", true, ID_YES, true, true},
      {"the project file changed outside, only a module edited", "Demo.zan", false, ID_YES, false, false},
  };
  for (const Case& c : cases) {
    reopenDemo();
    jSourceFile* module = file("Module1");
    std::string theirs = readFile(dir() / c.file);
    theirs.insert(theirs.rfind("</"), "<!-- theirs -->");
    ide::test::writeFile(dir() / c.file, theirs);
    if (c.editProject) getProject()->getProperties().setValue("Author", "Ours");
    type(module, c.editProject ? "" : "' ours");
    answerBoxes({{kChangedOutside, c.answer}});
    pressSave();
    EXPECT_EQ(askedWith(kChangedOutside), c.asked ? 1 : 0) << c.what << ": " << allAsked();
    EXPECT_EQ(askedWith(c.file), c.asked ? 1 : 0) << c.what << ": " << allAsked();
    const std::string onDisk = readFile(dir() / c.file);
    const std::string ours = c.editProject ? "Ours" : "' ours";
    EXPECT_EQ(holds(onDisk, ours), c.oursWritten) << c.what;
    EXPECT_EQ(onDisk == theirs, !c.oursWritten) << c.what;
    // What was not written stays here, unsaved.
    EXPECT_EQ(getProject()->isChanged(), c.asked && !c.oursWritten) << c.what;
    EXPECT_TRUE(c.editProject ? getProject()->getProperties().Value("Author") == "Ours" : holds(module->Source, ours))
        << c.what;
    if (!c.oursWritten) continue;
    // After its own save the IDE knows the file it wrote.
    QTest::keyClicks(keys(), "' again");
    pressSave();
    EXPECT_EQ(askedWith(kChangedOutside), 1) << c.what << ": " << allAsked();
    EXPECT_TRUE(holds(readFile(dir() / "Module1.jsrc"), "' again")) << c.what;
  }
}

// A file of the open project taken away on the disk is unsaved: Exit asks to save, Cancel keeps the IDE
// as it was, Yes writes the file again and ends.
TEST_F(SaveWalkthrough, aFileTakenAwayOnTheDiskIsUnsavedAndExitWritesItAgain) {
  struct Case {
    const char* file;
    int answer;
    const char* text;  // what the file holds again
  };
  const Case cases[] = {
      {"Module1.jsrc", ID_CANCEL, nullptr},
      {"Module1.jsrc", ID_YES, "Form1.Show()"},
      {"Demo.zan", ID_YES, "Module1.jsrc"},
  };
  for (const Case& c : cases) {
    reopenDemo();
    ASSERT_FALSE(getProject()->isChanged()) << c.file;
    fs::remove(dir() / c.file);
    const int shutdowns = shutdowns_;
    answerBoxes({{kSaveChanges, c.answer}});
    choose(ide::CMD_EXIT);
    EXPECT_EQ(askedWith(kSaveChanges), 1) << c.file << ": " << allAsked();
    EXPECT_EQ(shutdowns_, shutdowns + (c.answer == ID_YES ? 1 : 0)) << c.file;
    EXPECT_EQ(isProjectLoaded() && getProject()->getSourceFileCount() == 3, c.answer != ID_YES) << c.file;
    EXPECT_EQ(fs::exists(dir() / c.file), c.text != nullptr) << c.file;
    if (c.text) {
      EXPECT_TRUE(holds(readFile(dir() / c.file), c.text)) << c.file;
    }
  }
}

// The project's folder is renamed while the project is open. Ctrl+S then makes no new folder of the old
// name: the save says the folder is gone and offers Save As. No saves nothing and keeps the edit unsaved;
// Yes saves the whole project where the user chooses.
TEST_F(SaveWalkthrough, aSaveAfterTheProjectsFolderWentOffersSaveAsAndMakesNoFolderOfTheOldName) {
  openDemo();
  type(getProject()->getSourceFile("Module1"), "' edited\r");
  ASSERT_TRUE(getProject()->isChanged());
  fs::rename(dir(), folder_ / "renamed");
  constexpr const char* kFolderGone = "is gone";
  answerBoxes({{kFolderGone, ID_NO}});
  pressSave();
  EXPECT_EQ(askedWith(kFolderGone), 1) << allAsked();
  EXPECT_TRUE(holds(asked_.front(), dir().string())) << asked_.front();
  EXPECT_FALSE(fs::exists(dir()));
  EXPECT_TRUE(getProject()->isChanged());

  const fs::path elsewhere = folder_ / "elsewhere" / "Demo.zan";
  fs::create_directories(elsewhere.parent_path());
  std::vector<std::string> dialogs;
  window_->fileHook = [&](const std::string& title, const std::string&, bool save) -> std::optional<std::string> {
    dialogs.push_back(title);
    if (!save) return std::nullopt;
    return elsewhere.string();
  };
  answerBoxes({{kFolderGone, ID_YES}});
  pressSave();
  EXPECT_EQ(askedWith(kFolderGone), 1) << allAsked();
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(fs::exists(dir()));
  EXPECT_FALSE(getProject()->isChanged());
  EXPECT_TRUE(holds(readFile(elsewhere), "Module1.jsrc"));
  EXPECT_TRUE(holds(readFile(elsewhere.parent_path() / "Module1.jsrc"), "' edited"));
  EXPECT_TRUE(fs::exists(elsewhere.parent_path() / "Form1.jsrc"));
}

// A classic program's project as it comes: a module written in the Windows-1252 code page (é € ï “ ”), a
// picture, a module its owner made read-only, a project file with an empty Symbol. Opening says once how
// the module was read and shows its characters; the project's properties are looked at in the grid; one
// module is edited and saved. Every other file keeps every byte.
TEST_F(SaveWalkthrough, aClassicProgramsProjectKeepsEveryByteOfTheFilesNotEdited) {
  const fs::path c = folder_ / "classic";
  writeFile(c / "Classic.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Classic") +
                                   param("Startup", "Console") + param("Symbol", "") +
                                   "<File Name=\"Module1.jsrc\"/><File Name=\"Old.jsrc\"/><File Name=\"Locked.jsrc\"/>"
                                   "<Resource Name=\"pic.png\" Key=\"PicPng\"/></Project>\n");
  writeFile(c / "Module1.jsrc", sourceXml("Module1", "Module", "Public Sub main(ByJava args() As String)\r\nEnd Sub\r\n"));
  writeFile(c / "Old.jsrc", sourceXml("Old", "Module", "' caf\xE9 \x80 \xEF \x93quoted\x94\r\nPublic Sub Greet()\r\nEnd Sub\r\n"));
  writeFile(c / "Locked.jsrc", sourceXml("Locked", "Module", "Public Sub Fixed()\r\nEnd Sub\r\n"));
  fs::permissions(c / "Locked.jsrc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directories(c / "Res");
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString((c / "Res" / "pic.png").string())));
  const char* kept[] = {"Classic.zan", "Old.jsrc", "Locked.jsrc", "Res/pic.png"};
  std::map<std::string, std::string> before;
  for (const char* name : kept) before[name] = readFile(c / name);

  answerBoxes({});
  ASSERT_TRUE(openProject(c / "Classic.zan"));
  EXPECT_EQ(askedWith("Windows-1252"), 1) << allAsked();
  EXPECT_EQ(askedWith("Old.jsrc"), 1) << allAsked();
  EXPECT_EQ(asked_.size(), 1u) << allAsked();
  show(file("Old"));
  EXPECT_TRUE(scin().getText().contains(QString::fromUtf8("caf\u00e9 \u20ac \u00ef \u201cquoted\u201d"))) << scin().getText().toStdString();

  // The project's properties in the grid: its node clicked in the project tree.
  QTreeWidget* tree = window_->explorer()->tree();
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
  designer::PropertyGrid* grid = static_cast<ide::DesignerView&>(window_->designer()).host()->propertyGrid();
  ASSERT_EQ(grid->myProp(), &getProject()->getProperties());
  ASSERT_NE(grid->findItemByCaption("Symbol"), nullptr);
  EXPECT_EQ(grid->findItemByCaption("Symbol")->text(), "Nothing");
  EXPECT_EQ(getProject()->getProperties().Value("Symbol"), "");

  type(file("Module1"), "' edited");
  answerBoxes({});
  pressSave();
  EXPECT_TRUE(asked_.empty()) << allAsked();
  EXPECT_FALSE(getProject()->isChanged());
  EXPECT_TRUE(holds(readFile(c / "Module1.jsrc"), "' edited"));
  for (const char* name : kept) EXPECT_EQ(readFile(c / name), before[name]) << name;
  EXPECT_EQ(fs::status(c / "Locked.jsrc").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Another program leaves the project file unreadable while the project is open, nothing edited. Exit says
// so, naming it: Cancel keeps the IDE and the file as they are; Yes writes the project over it and ends.
TEST_F(SaveWalkthrough, aProjectFileLeftUnreadableIsSaidAtExitAndWrittenWhenAsked) {
  openDemo();
  const std::string broken = "<?xml version=\"1.0\"?>\n<Project><File Name=\"Form1.js";
  ide::test::writeFile(dir() / "Demo.zan", broken);
  const std::string saying = "Demo.zan can no longer be read as a project";
  answerBoxes({{saying, ID_CANCEL}});
  choose(ide::CMD_EXIT);
  EXPECT_EQ(askedWith(saying), 1) << allAsked();
  EXPECT_EQ(asked_.size(), 1u) << allAsked();
  EXPECT_EQ(shutdowns_, 0);
  EXPECT_EQ(readFile(dir() / "Demo.zan"), broken);
  answerBoxes({{saying, ID_YES}});
  choose(ide::CMD_EXIT);
  EXPECT_EQ(asked_.size(), 1u) << allAsked();
  EXPECT_EQ(shutdowns_, 1);
  const std::string written = readFile(dir() / "Demo.zan");
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(written.c_str()) && document.child("Project")) << written;
  EXPECT_TRUE(holds(written, "Module1.jsrc")) << written;
}

// Another IDE: the program itself, started on the project without a display, bus or settings of the user
// (in the folder `cwd` when one is given, where a relative project path is read).
pid_t startOtherIde(const fs::path& project, const fs::path& home, const fs::path& cwd = {}) {
  fs::create_directories(home);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "DBUS_SESSION_BUS_ADDRESS" ||
        name == "XDG_RUNTIME_DIR" || name == "HOME" || name == "XDG_CONFIG_HOME" || name == "QT_QPA_PLATFORM") {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  const std::string program = std::string(ZANTRO_PROGRAM_DIR) + "/zantro";
  const std::string path = project.string();
  std::vector<char*> args = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string log = (home / "ide.log").string();
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  return child;
}

// A project open in another IDE: the second open names it and opens only when asked to; an automation
// call is answered at once with the reason; a command-line build neither asks nor marks. The marker
// beside the project goes with the IDE that made it, and one left by a process that was killed is ignored.
TEST_F(SaveWalkthrough, aProjectOpenInAnotherIdeIsNamedBeforeItOpensHereToo) {
  openDemo();
  ASSERT_TRUE(closeProject());
  const fs::path marker = dir() / ".Demo.zan.lock";
  EXPECT_FALSE(fs::exists(marker)) << "the closed project kept its marker";
  const std::string zan = (dir() / "Demo.zan").string();
  const pid_t other = startOtherIde(dir() / "Demo.zan", folder_ / "home");
  ASSERT_GT(other, 0);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reaper{other};
  const std::string otherMark = "pid=" + std::to_string(other) + "\n";
  ASSERT_TRUE(waitFor([&] { return holds(readFile(marker), otherMark); }, 60000))
      << "the other IDE made no marker: " << readFile(folder_ / "home" / "ide.log");

  answerBoxes({{kOpenElsewhere, ID_NO}});
  EXPECT_FALSE(openProjectDialog(false, zan));
  EXPECT_EQ(askedWith(kOpenElsewhere), 1) << allAsked();
  EXPECT_EQ(askedWith("process " + std::to_string(other)), 1) << allAsked();
  EXPECT_EQ(getProject()->getSourceFileCount(), 0);

  window_->setUnattended(true);
  automation::CompilerAutomation client;
  EXPECT_FALSE(client.loadProjectExt(zan));
  window_->setUnattended(false);
  EXPECT_TRUE(holds(client.getLastError(), kOpenElsewhere)) << client.getLastError();
  EXPECT_EQ(asked_.size(), 1u) << allAsked();

  const std::string build = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(ZANTRO_PROGRAM_DIR) +
                            "/zantro' -projectpath='" + zan + "' -d='" + (folder_ / "out").string() +
                            "' >/dev/null 2>&1 </dev/null";
  EXPECT_EQ(std::system(build.c_str()), 0);
  EXPECT_TRUE(holds(readFile(marker), otherMark)) << readFile(marker);

  answerBoxes({{kOpenElsewhere, ID_YES}});
  EXPECT_TRUE(openProjectDialog(false, zan));
  EXPECT_EQ(getProject()->getSourceFileCount(), 3);
  EXPECT_TRUE(holds(readFile(marker), otherMark)) << readFile(marker);

  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  reaper.pid = 0;
  answerBoxes({});
  EXPECT_TRUE(openProjectDialog(false, zan));
  EXPECT_TRUE(asked_.empty()) << allAsked();
  EXPECT_TRUE(holds(readFile(marker), "pid=" + std::to_string(::getpid()) + "\n")) << readFile(marker);
  EXPECT_TRUE(closeProject());
  EXPECT_FALSE(fs::exists(marker));
}

// Started in the project's folder with its file's name alone, as the README shows it, the IDE takes its
// marker along when it is told to stop, as it does when started with the full path.
TEST_F(SaveWalkthrough, anIdeStartedWithARelativeProjectPathRemovesItsMarkerWhenToldToStop) {
  openDemo();
  ASSERT_TRUE(closeProject());
  const fs::path marker = dir() / ".Demo.zan.lock";
  for (int stop : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(stop == SIGTERM ? "SIGTERM" : "SIGHUP");
    ASSERT_FALSE(fs::exists(marker));
    const pid_t other = startOtherIde("Demo.zan", folder_ / "home", dir());
    ASSERT_GT(other, 0);
    struct Reaper {
      pid_t pid;
      ~Reaper() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    } reaper{other};
    ASSERT_TRUE(waitFor([&] { return holds(readFile(marker), "pid=" + std::to_string(other) + "\n"); }, 60000))
        << "the IDE made no marker: " << readFile(folder_ / "home" / "ide.log");
    ::kill(other, stop);
    ::waitpid(other, nullptr, 0);
    reaper.pid = 0;
    EXPECT_FALSE(fs::exists(marker)) << readFile(marker);
    fs::remove(marker);
  }
}

}  // namespace
}  // namespace zantro::editor::test
