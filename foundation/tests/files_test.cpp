/*
 * Exercises the file helpers against real files: path texts, existence, making and deleting
 * folders, whole-file reads and writes, log lines, and containment once links are resolved. Tests
 * that need files build them in a Folder of their own, so none depends on what another left
 * behind. Steps within a test do build on each other: later expectations often rely on files or
 * buffers that earlier lines set up.
 */
#include "foundation/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "test_support.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

// Owns its folder: the destructor removes the whole tree, also when a failed ASSERT leaves the
// test early. Don't copy one, as the first copy to go would delete the files under the other.
struct Folder {
  Folder() : dir(testing::freshTempFolder()) {}
  ~Folder() { fs::remove_all(dir); }
  std::string path(const std::string& rel) const { return (dir / rel).string(); }
  // Parent folders are made first because an ofstream doesn't create them. The stream is a
  // temporary, so it is closed and the text written out by the end of the statement; an existing
  // file is overwritten.
  void touch(const std::string& rel, const std::string& text = "x") const {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
  fs::path dir;
};

TEST(FoundationFiles, pathTextsWithEitherSeparator) {
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
    const char* parent;
  };
  // The odd rows fix the rules. The extension is what follows the last dot of the whole text, so
  // "c:\a.b\file" gives "b\file", and without a dot the whole text comes back. With mixed
  // separators "a/b\c.txt" has the name "c.txt" but the parent "a/", so parent plus name need not
  // rebuild the path.
  const Case cases[] = {
      {"c:/a/b.txt", "b.txt", "txt", "c:/a/"},
      {"c:\\a.b\\file", "file", "b\\file", "c:\\a.b\\"},
      {"a/b\\c.txt", "c.txt", "txt", "a/"},
      {"c:\\x\\y.txt", "y.txt", "txt", "c:\\x\\"},
      {"plain", "plain", "plain", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getFileName(c.path), c.name) << c.path;
    EXPECT_EQ(getFileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(getParentPath(c.path), c.parent) << c.path;
  }
  EXPECT_EQ(getFileBaseName("c:\\x\\Form1.frx"), "Form1");
  EXPECT_EQ(getFileBaseName("/p/Makefile"), "Makefile");
  EXPECT_EQ(getTempPath().back(), '/');
}

TEST(FoundationFiles, existenceTests) {
  Folder f;
  f.touch("a.txt");
  EXPECT_FALSE(folderExists(""));
  EXPECT_FALSE(folderExists("   "));
  EXPECT_TRUE(folderExists(f.dir.string()));
  // A file passes folderExists too; fileExists is the one that tells the two apart.
  EXPECT_TRUE(folderExists(f.path("a.txt")));
  EXPECT_TRUE(fileExists(f.path("a.txt")));
  EXPECT_FALSE(fileExists(f.dir.string() + "/"));
  EXPECT_FALSE(fileExists(f.dir.string()));
  EXPECT_FALSE(fileExists(""));
  // The star is literal here: a.txt exists, yet only fileExistsMatching finds it by pattern.
  EXPECT_FALSE(fileExists(f.path("*.txt")));
  EXPECT_TRUE(fileExistsMatching(f.dir.string(), "*.txt"));
  EXPECT_FALSE(fileExistsMatching(f.dir.string(), "*.class"));
}

TEST(FoundationFiles, foldersAreMadeOneByOneOrAsAPath) {
  Folder f;
  EXPECT_TRUE(makeFolder(""));
  // makeFolder makes one level only, and "x" is missing.
  EXPECT_FALSE(makeFolder(f.path("x/y")));
  EXPECT_TRUE(createFolderPath(f.path("a\\b\\c")));  // stored form with backslashes
  EXPECT_TRUE(fs::is_directory(f.dir / "a" / "b" / "c"));
  EXPECT_TRUE(removeFolder(f.path("a/b/c/")));
  EXPECT_FALSE(removeFolder(f.path("a")));  // not empty
  // Removing a folder that isn't there counts as success.
  EXPECT_TRUE(removeFolder(f.path("never")));
  f.touch("file");
  EXPECT_FALSE(makeFolder(f.path("file")));
  EXPECT_FALSE(createFolderPath(f.path("file")));
}

TEST(FoundationFiles, singleDeletesAreLiteralAndPatternDeletesAreExplicit) {
  Folder f;
  f.touch("A.class");
  f.touch("B.class");
  f.touch("*.class");  // a legal name on this system
  f.touch("keep.txt");
  // If the star were expanded here, A.class would go too and the next line would fail.
  EXPECT_TRUE(deleteFile(f.path("*.class")));
  EXPECT_TRUE(fs::exists(f.dir / "A.class"));
  EXPECT_TRUE(deleteFilesMatching(f.dir.string(), "*.class"));
  EXPECT_FALSE(fs::exists(f.dir / "B.class"));
  EXPECT_TRUE(fs::exists(f.dir / "keep.txt"));
  EXPECT_TRUE(deleteFile(f.path("missing")));
  deleteFile(f.dir.string());  // a folder with files in it stays
  EXPECT_TRUE(fs::exists(f.dir));
  fs::create_directory(f.dir / "empty");
  deleteFile(f.path("empty"));  // an empty folder goes
  EXPECT_FALSE(fs::exists(f.dir / "empty"));
}

TEST(FoundationFiles, clearingAndDeletingTrees) {
  Folder f;
  f.touch("out/a.class");
  f.touch("out/pkg/b.class");
  f.touch("out/.hidden");
  // The flag decides whether the folder itself goes: false only empties it, hidden files and
  // subfolders included.
  clearFolder(f.path("out"), false);
  EXPECT_TRUE(fs::is_directory(f.dir / "out"));
  EXPECT_TRUE(fs::is_empty(f.dir / "out"));
  f.touch("out/pkg/c.class");
  clearFolder(f.path("out"), true);
  EXPECT_FALSE(fs::exists(f.dir / "out"));
  f.touch("tree/x/y/z.txt");
  EXPECT_TRUE(deleteFolderTree(f.path("tree")));
  EXPECT_FALSE(fs::exists(f.dir / "tree"));
  // Nothing is expected of the result; the call only has to return without throwing.
  clearFolder("", true);
}

TEST(FoundationFiles, wholeFileWritesReplaceTheFileAndLeaveNoTemporaries) {
  Folder f;
  std::string target = f.path("sub/dir/out.bin");
  ASSERT_TRUE(writeFileBytes(target, {1, 2, 3, 4, 5}));
  // Shorter than the first write, so any of the five old bytes left over would show up in the
  // read.
  ASSERT_TRUE(writeFileBytes(target, {9}));
  std::vector<uint8_t> bytes{7, 7};
  ASSERT_TRUE(readFileBytes(target, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{9}));
  ASSERT_TRUE(replaceFileText(target, "text"));
  std::string text;
  ASSERT_TRUE(readFileText(target, text));
  EXPECT_EQ(text, "text");
  size_t entries = 0;
  // A temporary left beside the target would raise this count to 2.
  for (auto& e : fs::directory_iterator(f.dir / "sub" / "dir")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);

  f.touch("empty", "");
  ASSERT_TRUE(readFileBytes(f.path("empty"), bytes));
  // Reading an empty file succeeds but leaves the buffer as it was, still {9} from the read above.
  // Callers that reuse a buffer must clear it themselves.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{9}));
  std::string error;
  EXPECT_FALSE(readFileText(f.path("missing"), text, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(readFileBytes(f.path("missing"), bytes));
  // A file stands where the parent folder would be needed, so the write can't make it and fails.
  f.touch("blocker");
  EXPECT_FALSE(writeFileText(f.path("blocker/inside.txt"), "x", &error));
}

TEST(FoundationFiles, appendedLinesEndInCrLfAndFailuresAreReportedUnlessQuiet) {
  testing::RecordingUi ui;
  Folder f;
  std::string log = f.path("build.log");
  EXPECT_TRUE(appendLine("one", log));
  EXPECT_TRUE(appendLine("two", log));
  std::string text;
  readFileText(log, text);
  EXPECT_EQ(text, "one\r\ntwo\r\n");
  // Unlike the whole-file writes, appendLine doesn't make missing folders. The third argument
  // keeps the failure quiet, so the prompt count goes from 0 to 1 only with the call after it.
  EXPECT_FALSE(appendLine("lost", f.path("no/such/build.log"), true));
  EXPECT_TRUE(ui.prompts.empty());
  EXPECT_FALSE(appendLine("lost", f.path("no/such/build.log")));
  EXPECT_EQ(ui.prompts.size(), 1u);
}

TEST(FoundationFiles, insideAFolderTreeAfterEveryLinkIsResolved) {
  Folder f;
  f.touch("project/Main.jsrc");
  f.touch("project/sub/Deep.jsrc");
  f.touch("elsewhere/Secret.jsrc");
  fs::create_symlink(f.dir / "elsewhere" / "Secret.jsrc", f.dir / "project" / "Out.jsrc");
  fs::create_symlink(f.dir / "project" / "Main.jsrc", f.dir / "project" / "In.jsrc");
  fs::create_symlink(f.dir / "elsewhere", f.dir / "project" / "far");
  fs::create_directories(f.dir / "linked");
  fs::create_symlink(f.dir / "project", f.dir / "linked" / "project");
  const std::string project = f.path("project");
  // Holds std::string because the paths are built at run time; a const char* into those
  // temporaries would dangle.
  struct Case {
    std::string path;
    std::string folder;
    bool inside;
  };
  // Comparing the texts alone would accept project/Out.jsrc and project/../elsewhere/Secret.jsrc,
  // as both begin with the folder. The folder has to be resolved as well: linked/project leads to
  // project, and so does the path of Main.jsrc below it.
  const std::vector<Case> cases = {
      {f.path("project/Main.jsrc"), project, true},
      {f.path("project/Main.jsrc"), project + "/", true},
      {f.path("project/Missing.jsrc"), project + "/", true},       // a file still to be made
      {f.path("project/sub/Deep.jsrc"), project, true},
      {f.path("project/In.jsrc"), project, true},                  // a link that stays inside
      {f.path("project/Out.jsrc"), project, false},                // a link that leads out
      {f.path("project/Out.jsrc"), project + "/", false},
      {f.path("project/far/Secret.jsrc"), project, false},         // through a linked folder
      {f.path("project/../elsewhere/Secret.jsrc"), project, false},
      {f.path("project/.."), project, false},
      {f.path("linked/project/Main.jsrc"), f.path("linked/project/"), true},  // the folder itself is a link
      {f.path("linked/project/Out.jsrc"), f.path("linked/project"), false},
      {f.path("elsewhere/Secret.jsrc"), project, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isInsideFolderTree(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

}  // namespace
}  // namespace zantro
