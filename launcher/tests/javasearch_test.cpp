#include "launcher/stub/javasearch.h"
#include "launcher/stub/jarextract.h"
#include "testsupport.h"

#include <sys/stat.h>

namespace zantro::launcher {
namespace {

namespace fs = std::filesystem;
using testing::freshFolder;
using testing::writeBytes;

TEST(JavaVersions, acceptsByNumericPartsNotByText) {
  struct Case {
    const char* version;
    const char* minimum;
    bool acceptHigher;
    bool accepted;
  } cases[] = {
      {"17.0.15", "1.4", true, true},
      {"1.10", "1.4", true, true},  // 1.10 is newer than 1.4 even though it sorts below as text
      {"1.8.0_292", "11", true, false},
      {"1.8.0_292", "8", true, true},  // the old 1.N scheme is read as N
      {"17.0.2", "17.0.3", true, false},
      {"1.6.0_13", "1.6", false, true},  // same series
      {"1.7", "1.6", false, false},
      {"25", "", true, true},                       // no minimum asks for nothing
      {"", "1.4", true, false},                     // an unknown version satisfies no minimum
      {"99999999999999999999", "1.4", true, true},  // huge numbers are clamped, not wrapped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(versionAccepted(c.version, c.minimum, c.acceptHigher), c.accepted)
        << c.version << " against " << c.minimum << (c.acceptHigher ? " or higher" : "");
  }
}

class JavaSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    addHome("jdk-8", "1.8.0_292");
    addHome("jdk-11", "11.0.2");
    addHome("jdk-17", "17.0.1");
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fake installation: a release file and an executable bin/java that is never run.
  std::string addHome(const std::string& name, const std::string& version, bool withJava = true) {
    fs::path home = root_ / "jvm" / name;
    fs::create_directories(home / "bin");
    writeBytes(home / "release", "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"" + version + "\"\n");
    if (withJava) {
      writeBytes(home / "bin" / "java", "#!/bin/sh\nexit 3\n");
      chmod((home / "bin" / "java").c_str(), 0755);
    }
    return home.string();
  }
  std::string home(const std::string& name) const { return (root_ / "jvm" / name).string(); }

  fs::path root_;
};

TEST_F(JavaSearch, prefersJavaHomeThenPathThenTheHighestInstallation) {
  std::string jvm = (root_ / "jvm").string();
  struct Case {
    std::string javaHome;
    std::string path;
    std::string minimum;
    bool acceptHigher;
    std::string chosenHome;
  } cases[] = {
      {"", "", "1.4", true, home("jdk-17")},
      {home("jdk-8"), "", "1.4", true, home("jdk-8")},
      {"", "/nonexistent:" + home("jdk-11") + "/bin", "1.4", true, home("jdk-11")},
      {home("jdk-8"), home("jdk-11") + "/bin", "11", true, home("jdk-11")},  // JAVA_HOME too old
      {"", "", "11", false, home("jdk-11")},
      {"", "", "1.8", false, home("jdk-8")},
  };
  for (const Case& c : cases) {
    JavaSearchResult r = findJava({c.javaHome, c.path, jvm}, c.minimum, c.acceptHigher);
    ASSERT_EQ(r.status, JavaSearchStatus::Found) << c.javaHome << " | " << c.path << " | " << c.minimum;
    EXPECT_EQ(fs::path(r.javaExecutable).parent_path().parent_path().string(), c.chosenHome) << c.minimum;
  }
}

TEST_F(JavaSearch, tellsWhyNoJavaCanBeUsed) {
  std::string jvm = (root_ / "jvm").string();
  JavaSearchResult tooOld = findJava({"", "", jvm}, "99", true);
  EXPECT_EQ(tooOld.status, JavaSearchStatus::TooOld);
  EXPECT_EQ(tooOld.notes.size(), 3u);

  JavaSearchResult nothing = findJava({"/nonexistent", "/nonexistent", ""}, "1.4", true);
  EXPECT_EQ(nothing.status, JavaSearchStatus::NoJava);
  ASSERT_EQ(nothing.notes.size(), 1u);
  EXPECT_NE(nothing.notes[0].find("/nonexistent"), std::string::npos);

  std::string broken = addHome("broken", "21", false);
  JavaSearchResult unusable = findJava({broken, "", ""}, "1.4", true);
  EXPECT_EQ(unusable.status, JavaSearchStatus::Broken);
}

TEST(JarExtraction, findsTheAppendedJarBehindTheLauncher) {
  // A minimal zip: one local header and an end record whose directory offset counts from the zip's start.
  std::string zip = std::string("PK\x03\x04", 4) + std::string(26, '\0');
  std::string end = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  end[16] = static_cast<char>(zip.size());  // central directory (empty) right after the local header
  zip += end;
  std::string stub = "launcher code STARTOFJAR more launcher data";
  EXPECT_EQ(findJarStart(stub + zip, "STARTOFJAR"), stub.size());
  EXPECT_EQ(findJarStart(stub + "not a zip", "STARTOFJAR"), stub.find("STARTOFJAR") + 10);
  EXPECT_EQ(findJarStart("no marker here", "STARTOFJAR"), std::nullopt);
  EXPECT_EQ(findJarStart("ends with STARTOFJAR", "STARTOFJAR"), std::nullopt);
}

TEST(JarExtraction, aJarCutShortIsNoCompleteZip) {
  std::string zip = std::string("PK\x03\x04", 4) + std::string(26, '\0');
  std::string end = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  EXPECT_TRUE(isCompleteZip(zip + end));
  std::string commented = end;
  commented[20] = 3;  // a comment of three bytes follows the end record
  EXPECT_TRUE(isCompleteZip(zip + commented + "abc"));
  EXPECT_FALSE(isCompleteZip(zip + commented + "ab"));  // the comment cut short
  EXPECT_FALSE(isCompleteZip(zip + end.substr(0, 21)));  // the end record cut short
  EXPECT_FALSE(isCompleteZip(zip));                      // everything after the first entry lost
  EXPECT_FALSE(isCompleteZip(""));
}

TEST(JarExtraction, keepsOnlyAPlainFileNameOfTheConfiguredJarName) {
  EXPECT_EQ(safeJarFileName("Hello.exe.jar"), "Hello.exe.jar");
  EXPECT_EQ(safeJarFileName("../../etc/passwd"), "passwd");
  EXPECT_EQ(safeJarFileName("C:\\out\\Hello.jar"), "Hello.jar");
  EXPECT_EQ(safeJarFileName(".."), "program.jar");
  EXPECT_EQ(safeJarFileName(""), "program.jar");
  // Names Java could not open under the C locale, or too long for a file name, give way to the fixed one.
  EXPECT_EQ(safeJarFileName("party\xF0\x9F\x8E\x89.jar"), "program.jar");
  EXPECT_EQ(safeJarFileName(std::string(240, 'x') + ".jar"), "program.jar");
}

TEST(JarExtraction, triesFurtherPrivatePlacesAfterTheTemporaryFolder) {
  std::vector<std::string> bases = temporaryBases();
  ASSERT_GE(bases.size(), 2u);
  EXPECT_EQ(bases.front(), temporaryBase());
  EXPECT_NE(std::find(bases.begin(), bases.end(), "/var/tmp"), bases.end());
}

TEST(JarExtraction, writesIntoAFreshPrivateFolderAndRemovesIt) {
  fs::path base = freshFolder("extract");
  ExtractedJar jar;
  std::string error;
  ASSERT_TRUE(extractJar("xxJAR", 2, base.string(), "a.jar", jar, error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(jar.folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(testing::readBytes(jar.path), "JAR");
  ExtractedJar second;
  ASSERT_TRUE(extractJar("xxJAR", 2, base.string(), "a.jar", second, error));
  EXPECT_NE(second.folder, jar.folder);
  removeExtractedJar(jar);
  removeExtractedJar(second);
  EXPECT_TRUE(fs::is_empty(base));
  fs::remove_all(base);
}

TEST(JarExtraction, removesOnlyTheRunFoldersOfEndedLaunchers) {
  fs::path base = freshFolder("stale");
  fs::path outside = freshFolder("stale-outside");
  testing::writeBytes(outside / "keep.jar", "keep");
  const std::string mine = runFolderOwner(getpid());
  const std::string startedElsewhen = mine + "1";  // same number, another start: that launcher has ended
  struct Case {
    std::string name;
    bool link;
    bool removed;
  } cases[] = {
      {mine + "-aaaaaa", false, false},
      {startedElsewhen + "-bbbbbb", false, true},
      {"zantro-run-2147483000.5-cccccc", false, true},  // no such process
      {"zantro-run-dddddd", false, false},              // the name tells no launcher
      {startedElsewhen + "-eeeeee", true, false},        // a link is no folder of ours: left alone
  };
  for (const Case& c : cases) {
    if (c.link) {
      fs::create_directory_symlink(outside, base / c.name);
    } else {
      fs::create_directory(base / c.name);
      testing::writeBytes(base / c.name / "a.jar", "jar");
    }
  }
  removeStaleRunFolders(base.string());
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(fs::symlink_status(base / c.name)), !c.removed) << c.name;
  }
  EXPECT_EQ(testing::readBytes(outside / "keep.jar"), "keep");
  fs::remove_all(base);
  fs::remove_all(outside);
}

}  // namespace
}  // namespace zantro::launcher
