// What a save may touch: only the files that changed, every file it would replace asked about first,
// a linked file written through its link, the editor's latest text, and nothing left of a killed save.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "foundation/ui.h"
#include "project_test_support.h"

namespace zantro::testing {
namespace {

namespace fs = std::filesystem;

// Answers every yes/no question with one answer and keeps the questions.
class Answers : public HeadlessUserInterface {
 public:
  explicit Answers(int answer) : answer_(answer) {}
  int messageBox(std::string_view prompt, int style, std::string_view title) override {
    questions.emplace_back(prompt);
    return answer_;
  }
  std::vector<std::string> questions;

 private:
  int answer_;
};

// An editor whose documents hold text it has not handed over yet (typed a moment ago).
class PendingEditor : public CodeEditorService {
 public:
  std::optional<std::string> textOf(const std::string& nameInternal) override {
    auto found = texts.find(nameInternal);
    if (found == texts.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, std::string> texts;
};

ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ProjectTest, saveAsAsksBeforeReplacingAnotherFileAndRefusesWithoutYes) {
  struct Case {
    const char* what;
    bool alreadySaved;
    int answer;
    bool replaced;
  };
  const Case cases[] = {
      {"save as into a folder with a Module1 of its own, no", true, ID_NO, false},
      {"save as into a folder with a Module1 of its own, yes", true, ID_YES, true},
      {"first save into such a folder, no", false, ID_NO, false},
  };
  for (const Case& c : cases) {
    dropProject();
    fs::remove_all(dir + "one");
    fs::remove_all(dir + "two");
    writeFile(dir + "two/Module1.jsrc", "somebody else's module");
    jProject* project = c.alreadySaved ? savedConsoleProject(dir + "one/p.zan") : getProject();
    ASSERT_NE(project, nullptr) << c.what;
    if (!c.alreadySaved) project->createConsole();
    Answers ui(c.answer);
    setUserInterface(&ui);
    window.savePath = dir + "two/q.zan";
    EXPECT_EQ(project->saveProject(true), c.replaced) << c.what;
    setUserInterface(nullptr);
    ASSERT_EQ(ui.questions.size(), 1u) << c.what;
    EXPECT_NE(ui.questions[0].find("Module1.jsrc"), std::string::npos) << ui.questions[0];
    EXPECT_EQ(readFile(dir + "two/Module1.jsrc") == "somebody else's module", !c.replaced) << c.what;
    EXPECT_EQ(fs::exists(dir + "two/q.zan"), c.replaced) << c.what;
    if (c.alreadySaved && !c.replaced) EXPECT_EQ(project->getSourcePath(), dir + "one/p.zan") << c.what;
  }
}

TEST_F(ProjectTest, aSaveWritesThroughSymbolicLinksToTheirTargets) {
  jProject* project = savedConsoleProject(dir + "real/p.zan");
  ASSERT_NE(project, nullptr);
  dropProject();
  // The project file is a link to a file elsewhere; the module a link to a file in a folder of the project.
  fs::create_directories(dir + "linked/keep");
  fs::rename(dir + "real/Module1.jsrc", dir + "linked/keep/Module1.jsrc");
  fs::create_symlink(dir + "real/p.zan", dir + "linked/p.zan");
  fs::create_symlink("keep/Module1.jsrc", dir + "linked/Module1.jsrc");
  project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "linked/p.zan")) << project->lastLoadError();
  ASSERT_EQ(project->getSourceFileCount(), 1);
  project->getSourceFileIDX(1)->Source = "' changed through the link\r\n";
  project->getSourceFileIDX(1)->setInternalChanged(true);
  project->setName("ChangedThroughTheLink");
  ASSERT_TRUE(project->saveProject(false));
  struct Linked {
    const char* link;
    const char* target;
    const char* text;
  };
  const Linked files[] = {{"linked/p.zan", "real/p.zan", "ChangedThroughTheLink"},
                          {"linked/Module1.jsrc", "linked/keep/Module1.jsrc", "changed through the link"}};
  for (const Linked& f : files) {
    EXPECT_TRUE(fs::is_symlink(dir + f.link)) << f.link;
    EXPECT_NE(readFile(dir + f.target).find(f.text), std::string::npos) << f.target;
  }
  // Nothing else was left in the targets' folders.
  for (const char* folder : {"real", "linked/keep"}) {
    for (const auto& entry : fs::directory_iterator(dir + folder)) {
      EXPECT_EQ(entry.path().filename().string().rfind(".zt", 0), std::string::npos) << entry.path();
    }
  }
}

TEST_F(ProjectTest, aSaveTakesTheEditorsPendingTextOfEveryDocumentFirst) {
  jProject* project = savedConsoleProject(dir + "p.zan");
  ASSERT_NE(project, nullptr);
  PendingEditor editor;
  setProjectServices({&window, &editor, nullptr, nullptr, nullptr});
  editor.texts[project->getSourceFileIDX(1)->NameInternal()] = "' typed just before Ctrl+S\r\n";
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_NE(readFile(dir + "Module1.jsrc").find("typed just before Ctrl+S"), std::string::npos);
  EXPECT_FALSE(project->isChanged());
  setProjectServices({&window, nullptr, nullptr, nullptr, nullptr});
}

TEST_F(ProjectTest, onlyAnEditMarksAFileChangedAndASaveRewritesOnlyChangedFiles) {
  jProject* project = savedConsoleProject(dir + "p.zan");
  ASSERT_NE(project, nullptr);
  dropProject();
  project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan"));
  ASSERT_FALSE(project->isChanged());
  // The editor hands over the text the file already has: no edit.
  PendingEditor editor;
  setProjectServices({&window, &editor, nullptr, nullptr, nullptr});
  editor.texts[project->getSourceFileIDX(1)->NameInternal()] = project->getSourceFileIDX(1)->Source;
  project->getSourceFileIDX(1)->syncWithScintilla();
  EXPECT_FALSE(project->isChanged());
  const ino_t projectFile = inodeOf(dir + "p.zan");
  const ino_t module = inodeOf(dir + "Module1.jsrc");
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_EQ(inodeOf(dir + "p.zan"), projectFile) << "an unedited project file was rewritten";
  EXPECT_EQ(inodeOf(dir + "Module1.jsrc"), module) << "an unedited source was rewritten";
  // One edit rewrites its file and no other.
  editor.texts[project->getSourceFileIDX(1)->NameInternal()] = "' edited\r\n";
  project->getSourceFileIDX(1)->syncWithScintilla();
  EXPECT_TRUE(project->isChanged());
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_NE(inodeOf(dir + "Module1.jsrc"), module);
  EXPECT_EQ(inodeOf(dir + "p.zan"), projectFile);
  setProjectServices({&window, nullptr, nullptr, nullptr, nullptr});
}

TEST_F(ProjectTest, openingAProjectRemovesWhatAKilledSaveLeftBeside) {
  ASSERT_NE(savedConsoleProject(dir + "p.zan"), nullptr);
  dropProject();
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = dir + ".zt" + std::to_string(child) + "-a8Kq0Z";
  const std::string living = dir + ".zt1-zzzzzz";  // init still runs
  writeFile(dead, "half a module");
  writeFile(living, "a save under way in another process");
  ASSERT_TRUE(getProject()->loadProjectBySource(dir + "p.zan"));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(living));
}

// The 22nd field of a process's stat line: when it started (its name, the 2nd, ends at the last ')').
std::string startTimeOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  return field;
}

// A marker beside the project file stands for another IDE only while the process it names runs: on this
// host the number must still belong to a process started at that time since this boot; another host's
// process cannot be asked and counts as running. Only a standing marker is asked about; any other is
// replaced by this process's own, which goes with the project.
TEST_F(ProjectTest, aMarkerOfTheProjectCountsOnlyWhileItsProcessRuns) {
  ASSERT_NE(savedConsoleProject(dir + "p.zan"), nullptr);
  dropProject();
  const std::string marker = dir + ".p.zan.lock";
  EXPECT_FALSE(fs::exists(marker));
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const std::string boot = readFile("/proc/sys/kernel/random/boot_id").substr(0, 36);
  const pid_t other = ::getppid();
  auto markerOf = [&](const std::string& start, const std::string& bootId, const std::string& hostName) {
    return "Zantro\npid=" + std::to_string(other) + "\nstart=" + start + "\nboot=" + bootId + "\nhost=" +
           hostName + "\n";
  };
  struct Case {
    const char* what;
    std::string text;
    bool standing;
  };
  const Case cases[] = {
      {"a running process", markerOf(startTimeOf(other), boot, host), true},
      {"a process of another host", markerOf("1", boot, "elsewhere.example"), true},
      {"a number now used by a process started later", markerOf("1", boot, host), false},
      {"a process of an earlier boot", markerOf(startTimeOf(other), "00000000-0000-0000-0000-000000000000", host),
       false},
      {"no process named", "left over", false},
  };
  for (const Case& c : cases) {
    writeFile(marker, c.text);
    Answers ui(ID_NO);
    setUserInterface(&ui);
    EXPECT_EQ(getProject()->loadProjectBySource(dir + "p.zan"), !c.standing) << c.what;
    setUserInterface(nullptr);
    const auto asked = std::count_if(ui.questions.begin(), ui.questions.end(), [&](const std::string& q) {
      return q.find("open in another Zantro (process " + std::to_string(other)) != std::string::npos;
    });
    EXPECT_EQ(asked, c.standing ? 1 : 0) << c.what;
    if (c.standing) {
      EXPECT_NE(getProject()->lastLoadError().find("open in another Zantro"), std::string::npos) << c.what;
    }
    const std::string own = "pid=" + std::to_string(::getpid()) + "\n";
    EXPECT_EQ(readFile(marker).find(own) != std::string::npos, !c.standing) << c.what;
    dropProject();
    EXPECT_EQ(fs::exists(marker), c.standing) << c.what;
  }
}

// Answers the questions through the interface while it lives (also when a test ends early).
struct AnsweredBy {
  explicit AnsweredBy(IUserInterface* ui) { setUserInterface(ui); }
  ~AnsweredBy() { setUserInterface(nullptr); }
};

std::string allOf(const std::vector<std::string>& questions) {
  std::string all;
  for (const std::string& q : questions) all += "\n[" + q + "]";
  return all;
}

// A project of a classic program's files: the project file and one module in the Windows-1252 code page
// (é € ï “ ”), one module in UTF-8.
const char kClassicText[] = "Print \"\xE9 \x80 \xEF \x93\x94\"\r\n";
const char kClassicShown[] = "Print \"\u00e9 \u20ac \u00ef \u201c\u201d\"\r\n";

std::string classicSource(const std::string& name, const std::string& text) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + text +
         "]]></Source><Param Name=\"(Name)\" Value=\"" + name + "\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
         "</SourceFile>\n";
}

// A module not in UTF-8 is read in the classic code page, as the IDE says once when it opens it; it is
// not written while unedited, and an edit writes its characters in UTF-8, never as replacement characters.
// A command-line build reads the same text.
TEST_F(ProjectTest, aModuleInTheClassicCodePageKeepsItsCharacters) {
  writeFile(dir + "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Param Name=\"Author\" Value=\"Ren\xE9\"/>"
                           "<File Name=\"Old.jsrc\"/><File Name=\"New.jsrc\"/></Project>\n");
  writeFile(dir + "Old.jsrc", classicSource("Old", kClassicText));
  writeFile(dir + "New.jsrc", classicSource("New", "Print \"new\"\r\n"));
  const std::string oldBytes = readFile(dir + "Old.jsrc");
  const std::string projectBytes = readFile(dir + "p.zan");
  Answers ui(ID_OK);
  const AnsweredBy answering(&ui);
  jProject* project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan")) << project->lastLoadError();
  std::vector<std::string> told;
  for (const std::string& q : ui.questions) {
    if (q.find("Windows-1252") != std::string::npos) told.push_back(q);
  }
  ASSERT_EQ(told.size(), 1u) << allOf(ui.questions);
  for (const char* words : {"UTF-8", "p.zan", "Old.jsrc"}) EXPECT_NE(told[0].find(words), std::string::npos) << told[0];
  EXPECT_EQ(told[0].find("New.jsrc"), std::string::npos) << told[0];
  EXPECT_EQ(project->getSourceFile("Old")->Source, kClassicShown);
  EXPECT_EQ(project->getProperties().Value("Author"), "Ren\u00e9");

  // Another file edited and saved: the classic ones stay as they are, byte for byte.
  project->getSourceFile("New")->Source = "Print \"edited\"\r\n";
  project->getSourceFile("New")->setInternalChanged(true);
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_EQ(readFile(dir + "Old.jsrc"), oldBytes);
  EXPECT_EQ(readFile(dir + "p.zan"), projectBytes);
  // Edited, it is written in UTF-8 with every character.
  project->getSourceFile("Old")->Source += "' more\r\n";
  project->getSourceFile("Old")->setInternalChanged(true);
  ASSERT_TRUE(project->saveProject(false));
  const std::string written = readFile(dir + "Old.jsrc");
  EXPECT_NE(written.find(kClassicShown), std::string::npos) << written;
  EXPECT_EQ(written.find("\xEF\xBF\xBD"), std::string::npos) << written;

  // The build of the command line reads the text the IDE showed.
  dropProject();
  writeFile(dir + "Old.jsrc", oldBytes);
  session().bBuildMode = true;
  project = getProject();
  ASSERT_TRUE(project->loadProjectBySource(dir + "p.zan")) << project->lastLoadError();
  EXPECT_EQ(project->getSourceFile("Old")->Source, kClassicShown);
  dropProject();
}

// A module another program replaced by a link to a file outside the project: the save writes nothing
// through it, whatever the file there holds, and says where the link leads; the edit stays unsaved.
TEST_F(ProjectTest, aSaveWritesNothingThroughALinkLeadingOutOfTheProject) {
  jProject* project = savedConsoleProject(dir + "p/p.zan");
  ASSERT_NE(project, nullptr);
  jSourceFile* module = project->getSourceFileIDX(1);
  const std::string ours = readFile(dir + "p/Module1.jsrc");
  struct Case {
    const char* what;
    std::string outside;
  };
  const Case cases[] = {{"another text", "somebody else's file"}, {"the same text", ours}};
  for (const Case& c : cases) {
    writeFile(dir + "outside/file.txt", c.outside);
    fs::remove(dir + "p/Module1.jsrc");
    fs::create_symlink(dir + "outside/file.txt", dir + "p/Module1.jsrc");
    module->Source += "' edited\r\n";
    module->setInternalChanged(true);
    Answers ui(ID_YES);
    const AnsweredBy answering(&ui);
    EXPECT_FALSE(project->saveProject(false)) << c.what;
    EXPECT_EQ(readFile(dir + "outside/file.txt"), c.outside) << c.what;
    EXPECT_TRUE(fs::is_symlink(dir + "p/Module1.jsrc")) << c.what;
    EXPECT_TRUE(module->InternalChanged()) << c.what;
    ASSERT_EQ(ui.questions.size(), 1u) << c.what << allOf(ui.questions);
    EXPECT_NE(ui.questions[0].find("is a link to " + fs::weakly_canonical(dir + "outside/file.txt").string() +
                                   ", outside the project's folder"),
              std::string::npos)
        << ui.questions[0];
    fs::remove(dir + "p/Module1.jsrc");
  }
}

// The project file another program replaced by a link to a file outside the project: the save writes
// nothing through it (Yes to every question), whatever the file there holds, and says where it leads; the
// project stays unsaved. The sources, which are where they were, are saved.
TEST_F(ProjectTest, aSaveWritesNothingThroughAProjectFileLinkLeadingOutOfTheProject) {
  jProject* project = savedConsoleProject(dir + "p/p.zan");
  ASSERT_NE(project, nullptr);
  const std::string ours = readFile(dir + "p/p.zan");
  struct Case {
    const char* what;
    std::string outside;
  };
  const Case cases[] = {{"another text", "somebody else's file"}, {"the same text", ours}};
  for (const Case& c : cases) {
    writeFile(dir + "outside/p.zan", c.outside);
    fs::remove(dir + "p/p.zan");
    fs::create_symlink(dir + "outside/p.zan", dir + "p/p.zan");
    project->setName(std::string("Renamed") + (c.outside == ours ? "Same" : "Other"));
    Answers ui(ID_YES);
    const AnsweredBy answering(&ui);
    EXPECT_FALSE(project->saveProject(false)) << c.what;
    EXPECT_EQ(readFile(dir + "outside/p.zan"), c.outside) << c.what;
    EXPECT_TRUE(fs::is_symlink(dir + "p/p.zan")) << c.what;
    EXPECT_TRUE(project->isChanged()) << c.what;
    ASSERT_EQ(ui.questions.size(), 1u) << c.what << allOf(ui.questions);
    EXPECT_NE(ui.questions[0].find("is a link to " + fs::weakly_canonical(dir + "outside/p.zan").string() +
                                   ", outside the project's folder"),
              std::string::npos)
        << ui.questions[0];
    fs::remove(dir + "p/p.zan");
  }
  // Put back as a file of the project, it is written again.
  writeFile(dir + "p/p.zan", ours);
  ASSERT_TRUE(project->saveProject(false));
  EXPECT_NE(readFile(dir + "p/p.zan").find("RenamedSame"), std::string::npos);
}

// A file made read-only (by its mode; a super-user could write it all the same) is written over only when
// the user says so, and stays read-only; No keeps the file and the edit.
TEST_F(ProjectTest, aReadOnlyFileIsWrittenOverOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* what;
    const char* file;
    int answer;
  };
  const Case cases[] = {
      {"a module, No", "Module1.jsrc", ID_NO},
      {"a module, Yes", "Module1.jsrc", ID_YES},
      {"the project file, No", "p.zan", ID_NO},
      {"the project file, Yes", "p.zan", ID_YES},
  };
  for (const Case& c : cases) {
    dropProject();
    fs::remove_all(dir + "p");
    jProject* project = savedConsoleProject(dir + "p/p.zan");
    ASSERT_NE(project, nullptr);
    const std::string path = dir + "p/" + c.file;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = readFile(path);
    const bool module = std::string(c.file) == "Module1.jsrc";
    if (module) {
      project->getSourceFileIDX(1)->Source += "' edited\r\n";
      project->getSourceFileIDX(1)->setInternalChanged(true);
    } else {
      project->getProperties().setValue("Author", "Edited");
    }
    Answers ui(c.answer);
    const AnsweredBy answering(&ui);
    EXPECT_EQ(project->saveProject(false), c.answer == ID_YES) << c.what;
    ASSERT_EQ(ui.questions.size(), 1u) << c.what << allOf(ui.questions);
    EXPECT_NE(ui.questions[0].find(path + " is read-only"), std::string::npos) << ui.questions[0];
    EXPECT_EQ(readFile(path) == before, c.answer != ID_YES) << c.what;
    EXPECT_EQ(project->isChanged(), c.answer != ID_YES) << c.what;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
        << c.what;
  }
}

// Another program left the project file unreadable while it was open. Saving and leaving say so and
// offer to write the project over it; No and Cancel leave it as it is.
TEST_F(ProjectTest, aProjectFileLeftUnreadableIsSaidAndWrittenWhenTheUserSaysSo) {
  struct Case {
    const char* what;
    bool leaving;  // else a save
    int answer;
    bool written;
    bool closed;
  };
  const Case cases[] = {
      {"save, No", false, ID_NO, false, false},
      {"save, Yes", false, ID_YES, true, false},
      {"leaving, Cancel", true, ID_CANCEL, false, false},
      {"leaving, No", true, ID_NO, false, true},
      {"leaving, Yes", true, ID_YES, true, true},
  };
  const std::string broken = "<?xml version=\"1.0\"?>\n<Project><File Name=\"Modu";
  for (const Case& c : cases) {
    dropProject();
    fs::remove_all(dir + "p");
    jProject* project = savedConsoleProject(dir + "p/p.zan");
    ASSERT_NE(project, nullptr);
    writeFile(dir + "p/p.zan", broken);
    if (!c.leaving) {
      project->getSourceFileIDX(1)->Source += "' edited\r\n";
      project->getSourceFileIDX(1)->setInternalChanged(true);
    }
    Answers ui(c.answer);
    const AnsweredBy answering(&ui);
    const bool done = c.leaving ? closeProject() : project->saveProject(false);
    EXPECT_EQ(done, c.leaving ? c.closed : c.written) << c.what;
    ASSERT_EQ(ui.questions.size(), 1u) << c.what << allOf(ui.questions);
    EXPECT_NE(ui.questions[0].find("p.zan can no longer be read as a project (line 2"), std::string::npos)
        << ui.questions[0];
    EXPECT_EQ(readFile(dir + "p/p.zan") == broken, !c.written) << c.what;
    if (c.written) {
      dropProject();
      EXPECT_TRUE(getProject()->loadProjectBySource(dir + "p/p.zan")) << c.what;
    }
  }
}

}  // namespace
}  // namespace zantro::testing
