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

}  // namespace
}  // namespace zantro::testing
