#include "foundation/messages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "foundation/session.h"
#include "foundation/ui.h"
#include "test_support.h"

namespace zantro {
namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(FoundationMessages, buildModeAppendsOneDatedLineAndAnswersOk) {
  testing::SessionGuard guard;
  testing::RecordingUi ui;
  auto dir = testing::freshTempFolder();
  session().bBuildMode = true;
  session().sBuildLogPath = (dir / "build.log").string();

  EXPECT_EQ(showMessage("ERROR ZANTRO (9-1)\r\nHashKey failed!", MB_ICONCRITICAL), ID_OK);
  EXPECT_EQ(showMessage("Overwrite?", MB_YESNO | MB_ICONQUESTION), ID_OK);

  std::string log = readAll(dir / "build.log");
  std::regex expected(
      "\\d{4}-\\d{2}-\\d{2} ERROR ZANTRO \\(9-1\\) => HashKey failed!\r\n"
      "\\d{4}-\\d{2}-\\d{2} Overwrite\\?\r\n");
  EXPECT_TRUE(std::regex_match(log, expected)) << log;
  EXPECT_TRUE(ui.prompts.empty());
  std::filesystem::remove_all(dir);
}

TEST(FoundationMessages, logLinesDropLineFeedsAndWriteCarriageReturnsAsArrows) {
  std::string line = buildLogLine("a\nb\rc\r\nd");
  ASSERT_GT(line.size(), 11u);
  EXPECT_EQ(line.substr(10), " ab => c => d");
  std::time_t now = std::time(nullptr);
  char year[8];
  std::strftime(year, sizeof year, "%Y", std::localtime(&now));
  EXPECT_EQ(line.substr(0, 4), year);
}

TEST(FoundationMessages, outsideBuildModeTheUserInterfaceAnswers) {
  testing::SessionGuard guard;
  testing::RecordingUi ui;
  session().bBuildMode = false;
  ui.answer = ID_NO;
  EXPECT_EQ(showMessage("Save?", MB_YESNO), ID_NO);
  reportError(25, 1, "boom");
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[1], "ERROR ZANTRO (25-1)\r\nboom");
  EXPECT_EQ(ui.styles[1], MB_ICONCRITICAL);
}

TEST(FoundationMessages, anUnwritableLogLosesTheLineButStillAnswersOk) {
  testing::SessionGuard guard;
  session().bBuildMode = true;
  session().sBuildLogPath = "/nonexistent-folder-zantro/build.log";
  EXPECT_EQ(showMessage("lost"), ID_OK);
}

}  // namespace
}  // namespace zantro

namespace zantro {
namespace {

TEST(JavaParamList, namesTheParameterTypesOfADescriptor) {
  struct Case { const char* descriptor; const char* names; } cases[] = {
      {"()V", ""},
      {"(I)V", "int"},
      {"(Ljava/lang/String;I)Ljava/lang/String;", "java.lang.String, int"},
      {"([[J[Ljava/util/Map$Entry;Z)V", "long[][], java.util.Map$Entry[], boolean"},
      {"(BCDFSJ)V", "byte, char, double, float, short, long"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(javaParamList(c.descriptor), c.names) << c.descriptor;
}

// The path of a member on the documentation site: what a configured site is asked for.
TEST(ClassDocumentation, pathsArePercentEncodedAndUnknownClassesOpenNothing) {
  struct Case {
    const char *cls, *member, *sig, *path;
  } cases[] = {
      {"java/lang/String", "length", "()I", "/doc/java/lang/String(length(()I))"},
      {"VB/Form", "Show", "", "/doc/VB/Form(Show)"},
      {"vba/Strings", "Left$", "", "/doc/vba/Strings(Left)"},
      {"java/util/Map", "get", "(Ljava/lang/Object;)Ljava/lang/Object;",
       "/doc/java/util/Map(get((Ljava/lang/Object%3B)Ljava/lang/Object%3B))"},
      {"VB/Form", "a b&c=\"'", "", "/doc/VB/Form(a%20b%26c%3D%22%27)"},
      {"sun/x/Y;rm -rf", "", "", "/doc/sun/x/Y%3Brm%20-rf(())"},
      {"VB/VBVariant", "x", "", ""},
      {"com/acme/Thing", "x", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(classDocumentationPath(c.cls, c.member, c.sig), c.path) << c.cls;
}

TEST(ClassDocumentation, aConfiguredSiteIsAskedForThePathAsItStands) {
  ::setenv("ZANTRO_DOCUMENTATION_SITE", "https://docs.example.org/", 1);
  EXPECT_EQ(classDocumentationUrl("VB/Form", "Show", ""), "https://docs.example.org/doc/VB/Form(Show)");
  EXPECT_EQ(classDocumentationUrl("java/lang/String", "length", "()I"),
            "https://docs.example.org/doc/java/lang/String(length(()I))");
  EXPECT_EQ(classDocumentationUrl("com/acme/Thing", "x", ""), "");
  ::unsetenv("ZANTRO_DOCUMENTATION_SITE");
}

// Without a configured site the Java class library links to its API pages; names read from jars may hold
// anything a class file allows, and none may change the address's shape.
TEST(ClassDocumentation, theJavaClassLibraryLinksToItsApiPages) {
  struct Case {
    const char *cls, *member, *sig, *url;
  } cases[] = {
      {"java/lang/String", "", "", "java/lang/String.html"},
      {"JAVAX/swing/JFrame", "set$Title", "(Ljava/lang/String;)V", "JAVAX/swing/JFrame.html#setTitle-java.lang.String-"},
      {"java/util/Map$Entry", "get$Key", "()Ljava/lang/Object;", "java/util/Map.Entry.html#getKey--"},
      {"java/lang/String", "index Of", "(Ljava/lang/String;I)I", "java/lang/String.html#index%20Of-java.lang.String-int-"},
      {"java/a b/C#D", "m?x=1", "()V", "java/a%20b/C%23D.html#m%3Fx%3D1--"},
      {"java/p/100%", "%41", "()V", "java/p/100%25.html#%2541--"},
      {"java/p/Gr\xC3\xBC\xC3\x9F" "e", "\xC3\xA4", "()V", "java/p/Gr%C3%BC%C3%9Fe.html#%C3%A4--"},
      {"java/p/X", "m", "([Ljava/util/Map$Entry;)V", "java/p/X.html#m-java.util.MapEntry%5B%5D-"},
      {"sun/x/Y;rm -rf", "", "", "sun/x/Y%3Brm%20-rf.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classDocumentationUrl(c.cls, c.member, c.sig), std::string("https://docs.oracle.com/javase/8/docs/api/") + c.url)
        << c.cls;
  }
  EXPECT_EQ(classDocumentationUrl("VBA/VBVariant", "", ""), "");
  EXPECT_EQ(classDocumentationUrl("com/acme/Thing", "", ""), "");
}

// The framework's pages are in the program folder: a member's own page when the build wrote one, else
// its class's page.
TEST(ClassDocumentation, theFrameworkLinksToAMembersPageWhenThereIsOne) {
  namespace fs = std::filesystem;
  const std::string saved = session().sProgramPath;
  const fs::path program = fs::temp_directory_path() / ("zantro_doc_" + std::to_string(::getpid()));
  fs::create_directories(program / "doc" / "VB");
  std::ofstream(program / "doc" / "VB" / "Form(Show).html") << "<html></html>";
  session().sProgramPath = program.string() + "/";
  const std::string doc = "file://" + program.string() + "/doc/";
  EXPECT_EQ(classDocumentationUrl("VB/Form", "Show", ""), doc + "VB/Form(Show).html");
  EXPECT_EQ(classDocumentationUrl("VB/Form", "$Show", "()V"), doc + "VB/Form(Show).html");
  EXPECT_EQ(classDocumentationUrl("VB/Form", "Hide", ""), doc + "VB/Form.html");
  EXPECT_EQ(classDocumentationUrl("VB/Form", "", ""), doc + "VB/Form.html");
  EXPECT_EQ(classDocumentationUrl("VB/Form$Part", "x y", ""), doc + "VB/Form.Part.html");
  session().sProgramPath = saved;
  fs::remove_all(program);
}

}  // namespace
}  // namespace zantro
