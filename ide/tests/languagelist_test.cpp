// The language list of the language menu and the start-up's handler of unexpected errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "foundation/language.h"
#include "foundation/session.h"
#include "ide/languagelist.h"
#include "ide/unexpectederror.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder for language files of its own making. The session, the current language
// and the language list belong to the whole process, so TearDown has to put back the session
// fields and the language that the tests change.
class LanguageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart; a folder left by an
    // earlier process with the same id is removed first.
    dir = fs::temp_directory_path() / ("zantro_lang_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.xml");  // a folder named like a language file is no language
  }
  void TearDown() override {
    fs::remove_all(dir);
    zantro::session().bBuildMode = false;
    zantro::session().sBuildLogPath.clear();
    // Later tests of this program read the program's own texts.
    zantro::langCurrent().loadLanguage(std::string(ZANTRO_PROGRAM_DIR) + "/lang/english.xml", false);
  }
  // The name is what the list shows and selects by. The greeting differs from file to file, so
  // getMessage("HELLO") tells which one is current.
  void language(const std::string& file, const std::string& name, const std::string& greeting) {
    std::ofstream(dir / file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Zantro><Information>"
                                 "<Item Name=\"Name\" value=\"" << name << "\"/></Information><Messages>"
                                 "<Item Name=\"HELLO\" value=\"" << greeting << "\"/></Messages></Zantro>";
  }
  fs::path dir;
};

TEST_F(LanguageFolder, listsEveryLanguageFileAndMakesTheNamedOneCurrent) {
  // The files are written in another order than the list must have: sorted by path, deutsch.xml
  // comes first and gets index 0.
  language("english.xml", "English", "Hello");
  language("deutsch.xml", "Deutsch", "Hallo");
  language("francais.xml", "Francais", "Bonjour");
  std::ofstream(dir / "notes.txt") << "not a language";
  zantro::ide::loadLanguageList(dir.string() + "/", "Deutsch");
  const zantro::ide::LanguageList& list = zantro::ide::languageList();
  // An assertion, because the lines below index the records and must not run on a shorter list.
  ASSERT_EQ(list.records.size(), 3u);
  EXPECT_EQ(list.records[0].Name, "Deutsch");
  EXPECT_EQ(list.records[1].Name, "English");
  EXPECT_EQ(list.records[2].Name, "Francais");
  EXPECT_EQ(list.records[0].Path, (dir / "deutsch.xml").string());
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(zantro::langCurrent().getMessage("HELLO"), "Hallo");

  // No file carries the name (letter case counts): the list is filled, the current language stays.
  zantro::ide::loadLanguageList(dir.string() + "/", "english");
  // Still three and not six: each load starts from an empty list.
  EXPECT_EQ(zantro::ide::languageList().records.size(), 3u);
  EXPECT_EQ(zantro::ide::languageList().selected, -1);
  EXPECT_EQ(zantro::langCurrent().getMessage("HELLO"), "Hallo");
}

TEST_F(LanguageFolder, anEscapedErrorIsLoggedAsTheStartUpErrorAndEndsTheProgram) {
  zantro::session().bBuildMode = true;
  zantro::session().sBuildLogPath = (dir / "build.log").string();
  // A null line means that nothing may be logged, as for the body that returns 3 normally. The
  // memory error is logged with number 7 and other exceptions with 51; a thrown int carries no
  // text, so "unknown error" takes its place.
  const struct {
    std::function<int()> body;
    int status;
    const char* line;
  } cases[] = {
      {[] { return 3; }, 3, nullptr},
      {[]() -> int { throw std::bad_alloc(); }, zantro::ide::kExitUnexpectedError, "ERROR ZANTRO (38-1) => 7 - "},
      {[]() -> int { throw std::runtime_error("broken"); }, zantro::ide::kExitUnexpectedError,
       "ERROR ZANTRO (38-1) => 51 - broken"},
      {[]() -> int { throw 5; }, zantro::ide::kExitUnexpectedError, "ERROR ZANTRO (38-1) => 51 - unknown error"},
  };
  for (const auto& c : cases) {
    // Each case must read its own log. Where none is written, the file cannot be opened and the
    // text read stays empty, which is what the first case expects.
    fs::remove(dir / "build.log");
    testing::internal::CaptureStderr();
    EXPECT_EQ(zantro::ide::runGuarded(c.body), c.status);
    const std::string err = testing::internal::GetCapturedStderr();
    std::ifstream in(dir / "build.log");
    std::stringstream log;
    log << in.rdbuf();
    if (c.line) EXPECT_NE(log.str().find(c.line), std::string::npos) << log.str();
    else EXPECT_EQ(log.str(), "");
    // Standard error has the log's line once.
    if (c.line) EXPECT_EQ(err.find("ERROR ZANTRO"), err.rfind("ERROR ZANTRO")) << err;
    if (c.line) EXPECT_NE(err.find(c.line), std::string::npos) << err;
  }
}

}  // namespace
