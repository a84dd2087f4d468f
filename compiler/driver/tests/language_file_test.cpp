// The English language file is the fallback of every other language: every key the code can show must
// have its item there, in the section the lookup reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "compiler/driver/compilemessages.h"
#include "project/texts.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

const std::string kEnglishFile = std::string(ZANTRO_SOURCE_DIR) + "/foundation/lang/english.xml";

// The item names of one section, with any name that occurs twice reported.
std::set<std::string> sectionKeys(const pugi::xml_document& doc, const char* section) {
  std::set<std::string> keys;
  for (pugi::xml_node item : doc.child("Zantro").child(section).children("Item")) {
    std::string name = item.attribute("Name").value();
    EXPECT_TRUE(keys.insert(name).second) << section << " holds " << name << " twice";
    EXPECT_FALSE(std::string(item.attribute("value").value()).empty()) << section << "/" << name << " is empty";
  }
  return keys;
}

struct EnglishFile : ::testing::Test {
  void SetUp() override {
    pugi::xml_parse_result parsed = doc.load_file(kEnglishFile.c_str());
    ASSERT_TRUE(parsed) << kEnglishFile << ": " << parsed.description();
  }
  pugi::xml_document doc;
};

TEST_F(EnglishFile, holdsEveryKeyOfTheBuiltInTextTables) {
  struct Table {
    const char* section;
    std::vector<std::string> keys;
  };
  const Table tables[] = {
      {"CompilerMessages", defaultCompilerMessageKeys()},
      {"Messages", projectMessageKeys()},
      // Messages shown with a text of their own only when the language has none.
      {"Messages", {"COMPILER_ERROR"}},
  };
  for (const Table& table : tables) {
    ASSERT_FALSE(table.keys.empty()) << table.section;
    std::set<std::string> present = sectionKeys(doc, table.section);
    for (const std::string& key : table.keys) EXPECT_TRUE(present.count(key)) << table.section << " lacks " << key;
  }
}

// The first group of every match of the pattern in the program's sources, tests excepted.
std::set<std::string> keysInSources(const std::regex& keyPattern) {
  static const char* const kFolders[] = {"platform", "foundation", "classfile", "classpath", "project", "compiler",
                                         "designer", "framework", "launcher", "ide"};
  std::set<std::string> keys;
  for (const char* folder : kFolders) {
    fs::path root = fs::path(ZANTRO_SOURCE_DIR) / folder;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
      if (ec) break;
      if (it->is_directory() && it->path().filename() == "tests") {
        it.disable_recursion_pending();
        continue;
      }
      std::string ext = it->path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(it->path());
      std::stringstream text;
      text << in.rdbuf();
      std::string body = text.str();
      for (std::sregex_iterator m(body.begin(), body.end(), keyPattern), last; m != last; ++m) keys.insert((*m)[1]);
    }
  }
  return keys;
}

TEST_F(EnglishFile, holdsEveryMessageKeyTheSourcesShow) {
  struct Use {
    const char* section;
    const char* pattern;  // group 1 is the key
    const char* sample;   // a key the sources surely use, so a broken scan cannot pass
  };
  const Use uses[] = {
      {"CompilerMessages", "\"([A-Z]+::[A-Z_]+)\"", "GLOBAL::EXPECTED_IDENTIFIER"},
      {"Messages", "(?:getMessage|MessageText|reportWriteFailure)\\(\"([A-Z][A-Z_]+)\"", "PROJECT_NOTFOUND"},
  };
  for (const Use& use : uses) {
    std::set<std::string> used = keysInSources(std::regex(use.pattern));
    EXPECT_TRUE(used.count(use.sample)) << use.pattern;
    std::set<std::string> present = sectionKeys(doc, use.section);
    for (const std::string& key : used) EXPECT_TRUE(present.count(key)) << use.section << " lacks " << key;
  }
}

}  // namespace
}  // namespace zantro
