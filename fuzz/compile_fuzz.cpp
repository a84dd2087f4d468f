// The whole compile of one source file: any text as the code module of a console project is declared,
// translated and written, or fails with a compile error, and never crashes the compiler. The project is
// opened once; each input replaces the module's text, as an edit in the IDE does. A build that succeeds
// must leave only class files that keep the rules the JVM's loader checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/build_session.h"
#include "foundation/files.h"
#include "fuzz/class_rules.h"
#include "fuzz/fuzz_support.h"

using namespace zantro;

namespace {

constexpr const char* kProject =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Param Name=\"(Name)\" Value=\"Fuzz\"/>"
    "<Param Name=\"Startup\" Value=\"Console\"/><Param Name=\"Compile\" Value=\"Debug\"/>"
    "<File Name=\"Main.jsrc\"/></Project>\n";
constexpr const char* kModule =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[Public Sub main(ByJava args() as "
    "String)\r\nEnd Sub\r\n]]></Source><Param Name=\"(Name)\" Value=\"Main\"/><Param Name=\"(SuperClass)\" "
    "Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
    "<Param Name=\"(Access)\" Value=\"Public\"/></SourceFile>\n";

jSourceFile* gMain = nullptr;

void writeText(const std::string& name, const std::string& text) {
  fuzz::writeScratchFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void prepare() {
  fuzz::installSilentUi();
  const std::string& dir = fuzz::scratchFolder();
  std::string error;
  if (!bench::startBuildSession(ZANTRO_PROGRAM_DIR, dir + "build.log", &error)) {
    std::fprintf(stderr, "fuzz_compile: %s\n", error.c_str());
    std::abort();
  }
  writeText("Main.jsrc", kModule);
  writeText("fuzz.zan", kProject);
  jProject* project = getProject();
  if (!project || !project->loadProjectBySource(dir + "fuzz.zan") || !(gMain = project->getSourceFile("Main"))) {
    std::fprintf(stderr, "fuzz_compile: the project does not open\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (prepare(), true);
  (void)ready;
  gMain->Source.assign(reinterpret_cast<const char*>(data), size);
  gMain->setNotInCache(true);
  const std::string out = fuzz::scratchFolder() + "out";
  if (theCompiler().compile(*getProject(), out, FW_WRITE_CLASS, true, false)) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out, ec)) {
      if (entry.path().extension() != ".class") continue;
      std::vector<uint8_t> bytes;
      readFileBytes(entry.path().string(), bytes);
      std::string problem = fuzz::ClassFileRules(bytes).problem();
      if (problem.empty()) continue;
      std::fprintf(stderr, "fuzz_compile: the build succeeded with %s: %s\n", entry.path().c_str(), problem.c_str());
      std::abort();
    }
  }
  std::remove((fuzz::scratchFolder() + "build.log").c_str());
  return 0;
}
