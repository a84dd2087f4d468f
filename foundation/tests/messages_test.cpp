#include "foundation/messages.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "foundation/session.h"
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

TEST(FoundationUi, documentationPagesExistOnlyForLibraryAndFrameworkClasses) {
  EXPECT_EQ(classDocumentationUrl("java/lang/String", "", ""),
            "https://docs.oracle.com/javase/8/docs/api/java/lang/String.html");
  EXPECT_EQ(classDocumentationUrl("JAVAX/swing/JFrame", "set$Title", "java.lang.String"),
            "https://docs.oracle.com/javase/8/docs/api/JAVAX/swing/JFrame.html#setTitle-java.lang.String-");
  EXPECT_NE(classDocumentationUrl("VB/Form", "", "").find("doc/VB/Form.html"), std::string::npos);
  EXPECT_EQ(classDocumentationUrl("VBA/VBVariant", "", ""), "");
  EXPECT_EQ(classDocumentationUrl("com/acme/Thing", "", ""), "");
}

TEST(FoundationUi, everyPartOfADocumentationAddressIsPercentEncoded) {
  // Names read from jars may hold anything a class file allows; none may change the address's shape.
  struct Case {
    const char *cls, *member, *params, *url;
  } cases[] = {
      {"java/util/Map$Entry", "get$Key", "", "java/util/Map.Entry.html#getKey--"},
      {"java/lang/String", "index Of", "java.lang.String, int", "java/lang/String.html#index%20Of-java.lang.String-int-"},
      {"java/a b/C#D", "m?x=1", "", "java/a%20b/C%23D.html#m%3Fx%3D1--"},
      {"java/p/100%", "%41", "", "java/p/100%25.html#%2541--"},
      {"java/p/Gr\xC3\xBC\xC3\x9F" "e", "\xC3\xA4", "", "java/p/Gr%C3%BC%C3%9Fe.html#%C3%A4--"},
      {"java/p/X", "m", "java.util.Map$Entry[]", "java/p/X.html#m-java.util.MapEntry%5B%5D-"},
      {"sun/x/Y;rm -rf", "", "", "sun/x/Y%3Brm%20-rf.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classDocumentationUrl(c.cls, c.member, c.params),
              std::string("https://docs.oracle.com/javase/8/docs/api/") + c.url)
        << c.cls;
  }
  const std::string framework = classDocumentationUrl("VB/Form$1", "Show", "");
  EXPECT_NE(framework.find("/doc/VB/Form%241.html#Show--"), std::string::npos) << framework;
  EXPECT_EQ(framework.find(' '), std::string::npos) << framework;
}

}  // namespace
}  // namespace zantro
