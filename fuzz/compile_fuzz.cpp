// The whole compile of one source file: any text as the code module of a console project is declared,
// translated and written, or fails with a compile error, and never crashes the compiler. The project is
// opened once; each input replaces the module's text, as an edit in the IDE does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/build_session.h"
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
  theCompiler().compile(*getProject(), fuzz::scratchFolder() + "out", FW_WRITE_CLASS, true, false);
  std::remove((fuzz::scratchFolder() + "build.log").c_str());
  return 0;
}
