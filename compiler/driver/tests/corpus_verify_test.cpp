// The whole program corpus of the compiler (compiler/<part>/tests/programs/*.bas, the format the program
// runner reads) built by the real command-line build, with the checks that hold for every input:
//   - a build that succeeds writes only class files the JVM accepts: every one of them is loaded, linked
//     and verified by `java -Xverify:all`, and none is newer than class-file version 50; this holds for
//     every runtime level a project can ask for, since the level picks the class-file version;
//   - a build that fails writes no class file and leaves what was in the output folder as it was.
// Whether a program prints the right thing is the program runner's business, not this test's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

using zantro::corpus::readText;
using zantro::corpus::SourceSection;
using CorpusProgram = zantro::corpus::Program;

// Every class file below the folder, as a class name ("a.b.C").
std::vector<std::string> classNamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".class") continue;
    std::string rel = fs::relative(entry.path(), folder).replace_extension().generic_string();
    std::replace(rel.begin(), rel.end(), '/', '.');
    names.push_back(rel);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Loads and initialises (so links and verifies) each class named on the command line; prints one line per
// class the JVM refused and exits 1 when there was one. A failing static initialiser is no refusal (nor is
// one that showed its error).
constexpr const char* kLoaderSource = R"(
public class LoadEveryClass {
    public static void main(String[] names) {
        int refused = 0;
        for (String name : names) {
            try {
                Class.forName(name, true, LoadEveryClass.class.getClassLoader());
            } catch (ExceptionInInitializerError e) {
                // runs, but its initialiser threw: the class itself was accepted
            } catch (Throwable e) {
                System.out.println("REFUSED " + name + ": " + e);
                refused++;
            }
        }
        // halt, not exit: a class whose start showed an error has the run end with status 1 when it ends.
        System.out.flush();
        Runtime.getRuntime().halt(refused == 0 ? 0 : 1);
    }
}
)";

// The runtime levels whose class-file versions the build writes (48, 49 and 50).
const std::vector<std::string> kRuntimeLevels = {"1.4", "1.5", "1.6"};

int classFileVersionOf(const std::string& level) { return level == "1.4" ? 48 : level == "1.5" ? 49 : 50; }

class CorpusVerify : public ::testing::TestWithParam<std::tuple<fs::path, std::string>> {
 protected:
  static void SetUpTestSuite() {
    loaderFolder_ = fs::temp_directory_path() / ("zantro-corpus-loader-" + std::to_string(::getpid()));
    fs::create_directories(loaderFolder_);
    std::ofstream(loaderFolder_ / "LoadEveryClass.java") << kLoaderSource;
    loaderReady_ = runCommandTo("javac -d " + shellQuoted(loaderFolder_.string()) + " " +
                                    shellQuoted((loaderFolder_ / "LoadEveryClass.java").string()),
                                loaderFolder_ / "javac.out") == 0;
  }
  static void TearDownTestSuite() { fs::remove_all(loaderFolder_); }

  static inline fs::path loaderFolder_;
  static inline bool loaderReady_ = false;
};

}  // namespace

TEST_P(CorpusVerify, writesOnlyVerifiableClassesAndNothingOnFailure) {
  const std::string programDir = ZANTRO_PROGRAM_DIR;
  if (!fs::exists(programDir + "/zantro")) GTEST_SKIP() << "the program is not built: " << programDir << "/zantro";
  ASSERT_TRUE(loaderReady_) << readText(loaderFolder_ / "javac.out");
  const auto& [file, level] = GetParam();
  CorpusProgram program = zantro::corpus::readProgram(file);
  fs::path work = fs::temp_directory_path() / ("zantro-corpus-" + zantro::corpus::testName(file) + "-" + level + "-" +
                                               std::to_string(::getpid()));
  fs::remove_all(work);
  zantro::corpus::writeProject(program.sources, work / "project", "corpus.zan", "Corpus", true, level);
  fs::path out = work / "out";
  fs::create_directories(out);
  // Output of an earlier build, which a failing build must leave alone.
  const std::string earlier = "earlier output";
  if (program.mustFail) std::ofstream(out / "Earlier.class", std::ios::binary) << earlier;

  int status = runCommandTo(shellQuoted(programDir + "/zantro") + " " +
                                shellQuoted("-projectpath=" + (work / "project" / "corpus.zan").string()) + " " +
                                shellQuoted("-d=" + out.string()),
                            work / "build.out");
  std::string log = readText(out / "build.log") + readText(work / "build.out");
  std::vector<std::string> classes = classNamesIn(out);

  if (program.mustFail) {
    EXPECT_NE(status, 0) << "a program with a compile error built";
  }
  if (status != 0) {
    std::vector<std::string> expected;
    if (program.mustFail) expected.push_back("Earlier");
    EXPECT_EQ(classes, expected) << "a failed build changed the class files of the output folder\n" << log;
    if (program.mustFail) {
      EXPECT_EQ(readText(out / "Earlier.class"), earlier);
    }
    fs::remove_all(work);
    return;
  }

  ASSERT_FALSE(classes.empty()) << "a build that succeeded wrote no class file\n" << log;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(out, ec)) {
    if (entry.path().extension() != ".class") continue;
    std::string bytes = readText(entry.path());
    ASSERT_GE(bytes.size(), 8u) << entry.path();
    int major = (static_cast<unsigned char>(bytes[6]) << 8) | static_cast<unsigned char>(bytes[7]);
    EXPECT_LE(major, 50) << entry.path();
    // Code that needs a newer runtime raises the level, never lowers it.
    EXPECT_GE(major, classFileVersionOf(level)) << entry.path();
  }
  std::string command = "java -Xverify:all -cp " +
                        shellQuoted(out.string() + ":" + programDir + "/Zantro.jar:" + loaderFolder_.string()) +
                        " LoadEveryClass";
  for (const std::string& name : classes) command += " " + shellQuoted(name);
  int loaded = runCommandTo(command, work / "load.out");
  EXPECT_EQ(loaded, 0) << readText(work / "load.out");
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusVerify,
                         ::testing::Combine(::testing::ValuesIn(zantro::corpus::programFiles()),
                                            ::testing::ValuesIn(kRuntimeLevels)),
                         [](const ::testing::TestParamInfo<std::tuple<fs::path, std::string>>& info) {
                           std::string level = std::get<1>(info.param);
                           std::replace(level.begin(), level.end(), '.', '_');
                           return zantro::corpus::testName(std::get<0>(info.param)) + "_jre" + level;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusVerify);
