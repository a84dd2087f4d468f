// Two versions of a class as the running program's class replacement compares them: classes compiled by
// javac, a real peer whose constant pool moves when a literal changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "classpath/classimport.h"
#include "debugger/classchange.h"

namespace zantro::debugger {
namespace {

namespace fs = std::filesystem;

const char* kBase =
    "public class Shop {\n"
    "  static int count;\n"
    "  static String label() { return \"price\"; }\n"
    "  static String line(int n) { count = count + n; return label() + \": \" + count + \" at \" + 2.5; }\n"
    "}\n";

// Shop.class of each source, compiled by javac (all at once, each into a folder of its own); "" for a
// source that does not compile.
std::vector<std::string> compiled(const std::vector<std::string>& sources) {
  const fs::path root = fs::temp_directory_path() / ("classchange-" + std::to_string(::getpid()));
  std::string command;
  for (size_t i = 0; i < sources.size(); ++i) {
    const fs::path dir = root / std::to_string(i);
    fs::create_directories(dir);
    std::ofstream(dir / "Shop.java") << sources[i];
    command += std::string(ZANTRO_JAVAC) + " -g --release 8 -d '" + dir.string() + "' '" + (dir / "Shop.java").string() +
               "' & ";
  }
  std::system((command + "wait").c_str());
  std::vector<std::string> classes;
  for (size_t i = 0; i < sources.size(); ++i) {
    std::ifstream in(root / std::to_string(i) / "Shop.class", std::ios::binary);
    classes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(root);
  return classes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

std::vector<uint8_t> code(const std::string& classBytes, const std::string& method) {
  auto outline = jImport::readOutline(std::vector<uint8_t>(classBytes.begin(), classBytes.end()));
  if (!outline) return {};
  for (const ClassOutline::Method& m : outline->methods)
    if (m.name == method) return m.code;
  return {};
}

TEST(ClassVersions, codeThatNamesItsConstantsByOtherSlotsIsUnchangedAndNewMembersNeedARestart) {
  struct Case {
    const char* what;
    std::string source;
    bool inPlace;
    std::vector<std::string> changed;
  } cases[] = {
      // A call made new in the first method moves the constants of the second one to other slots.
      {"call added", replaced(kBase, "\"price\"", "\"price\".trim()"), true, {"label()Ljava/lang/String;"}},
      {"literal", replaced(kBase, "\"price\"", "\"the price of it\""), true, {"label()Ljava/lang/String;"}},
      {"arithmetic", replaced(kBase, "count + n", "count + 2 * n"), true, {"line(I)Ljava/lang/String;"}},
      {"line breaks only", replaced(kBase, "static String line", "\n\n  static String line"), true, {}},
      {"method added", replaced(kBase, "  static String label", "  static void extra() {}\n  static String label"), false, {}},
      {"field added", replaced(kBase, "static int count;", "static int count; static int more;"), false, {}},
      {"modifier changed", replaced(kBase, "static String label", "public static String label"), false, {}},
  };
  std::vector<std::string> sources{kBase};
  for (const Case& c : cases) sources.push_back(c.source);
  const std::vector<std::string> classes = compiled(sources);
  const std::string& base = classes[0];
  ASSERT_FALSE(base.empty()) << "javac failed";
  const ClassReplacement same = compareClassVersions(base, base);
  EXPECT_TRUE(same.inPlace);
  EXPECT_TRUE(same.changedMethods.empty());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string& next = classes[i + 1];
    ASSERT_FALSE(next.empty()) << c.source;
    const ClassReplacement r = compareClassVersions(base, next);
    EXPECT_EQ(r.inPlace, c.inPlace);
    if (c.inPlace) {
      EXPECT_EQ(r.changedMethods, c.changed);
    }
  }
  // The case the comparison is for: the second method's bytes differ, its code does not.
  EXPECT_NE(code(base, "line"), code(classes[1], "line"));
  // Bytes that are no class file, or a file cut short anywhere, never replace in place.
  EXPECT_FALSE(compareClassVersions(base, "not a class file").inPlace);
  for (size_t cut = 0; cut < base.size(); cut += 5) EXPECT_FALSE(compareClassVersions(base, base.substr(0, cut)).inPlace) << cut;
}

}  // namespace
}  // namespace zantro::debugger
