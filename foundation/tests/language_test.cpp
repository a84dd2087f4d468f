#include "foundation/language.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/files.h"
#include "test_support.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

struct LanguageFolder {
  LanguageFolder() : dir(testing::freshTempFolder()) {}
  ~LanguageFolder() { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& xml) {
    std::ofstream(dir / name) << xml;
    return (dir / name).string();
  }
  fs::path dir;
};

const char* const kGerman = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Zantro>
  <Information><Item Name="Name" value="Deutsch"/><Item Name="Codepage" value="0"/></Information>
  <Messages>
    <Item Name="PROJECT_NOTFOUND" value="Projekt %1 fehlt (%1, %2)"/>
    <Item Name="A&quot;]" value="quoted"/>
  </Messages>
  <MainForm><Item Name="mnuFile" value="Save{crlf}{amp}Close"/></MainForm>
</Zantro>)xml";

TEST(FoundationLanguage, textsPlaceholdersAndFallbacks) {
  testing::RecordingUi ui;
  LanguageFolder folder;
  cABCLanuageClass lang;
  EXPECT_EQ(lang.getValue("MainForm", "mnuFile", ""), "mnuFile");
  ASSERT_TRUE(lang.loadLanguage(folder.write("german.xml", kGerman), false));
  EXPECT_EQ(lang.LanguageName, "Deutsch");
  EXPECT_EQ(lang.getValue("MainForm", "mnuFile", ""), "Save\r\n&Close");
  EXPECT_EQ(lang.getValue("MainForm", "mnuEdit", "Importing..."), "Importing...");
  EXPECT_EQ(lang.getValue("MainForm", "mnuEdit", ""), "mnuEdit");
  EXPECT_EQ(lang.getValue("Messages", "A\"]", ""), "quoted");
  EXPECT_EQ(lang.getMessage("PROJECT_NOTFOUND", "x.zan", ""), "Projekt x.zan fehlt (x.zan, )");
  EXPECT_EQ(lang.getMessage(""), "INTERNAL ERROR - INVALID LANGUAGEFILE!");
  EXPECT_EQ(lang.getCompilerMessage("GLOBAL::NOPE"), "GLOBAL::NOPE");
  EXPECT_TRUE(ui.prompts.empty());
}

TEST(FoundationLanguage, fileWithoutANameItemIsNamedName) {
  LanguageFolder folder;
  cABCLanuageClass lang;
  EXPECT_TRUE(lang.loadLanguage(folder.write("x.xml", "<Zantro><Information/></Zantro>"), false));
  EXPECT_EQ(lang.LanguageName, "Name");
}

TEST(FoundationLanguage, fontTakesCodepageAndFaceOnlyWhenGiven) {
  LanguageFolder folder;
  cABCLanuageClass lang;
  lang.loadLanguage(folder.write("german.xml", kGerman), false);
  LanguageFont font{238, "Sans"};
  font = lang.getFontWithCharset(font);
  EXPECT_EQ(font.charset, 0);
  EXPECT_EQ(font.faceName, "Sans");
  lang.loadLanguage(folder.write("bare.xml", "<Zantro/>"), false);
  font = lang.getFontWithCharset(LanguageFont{238, "Sans"});
  EXPECT_EQ(font.charset, 238);
  EXPECT_EQ(font.faceName, "Sans");
}

TEST(FoundationLanguage, brokenFileReportsAndFallsBackToEnglish) {
  testing::RecordingUi ui;
  LanguageFolder folder;
  folder.write("english.xml", "<Zantro><Information><Item Name=\"Name\" value=\"English\"/></Information></Zantro>");
  std::string broken = folder.write("broken.xml", "<Zantro>\n<Information>\n</Zantro>");
  cABCLanuageClass lang;
  EXPECT_FALSE(lang.loadLanguage(broken, false));
  EXPECT_EQ(lang.LanguageName, "English");
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].rfind("Load '" + broken + "' failed!\r\n\r\nLine: 3\r\nCode: ", 0), 0u) << ui.prompts[0];
  EXPECT_NE(ui.prompts[0].find("\r\nDesc: "), std::string::npos);
  EXPECT_EQ(ui.styles[0], MB_ICONEXCLAMATION);

  // A broken english.xml is reported once and not retried.
  std::string english = folder.write("english.xml", "<Zantro>");
  EXPECT_FALSE(lang.loadLanguage(english, false));
  EXPECT_EQ(ui.prompts.size(), 2u);
}

TEST(FoundationLanguage, shippedEnglishFileLoads) {
  cABCLanuageClass lang;
  ASSERT_TRUE(lang.loadLanguage(std::string(ZANTRO_SOURCE_DIR) + "/foundation/lang/english.xml", false));
  EXPECT_EQ(lang.LanguageName, "English");
  EXPECT_NE(lang.getMessage("PROJECT_NOTFOUND", "x"), "PROJECT_NOTFOUND");
}

}  // namespace
}  // namespace zantro
