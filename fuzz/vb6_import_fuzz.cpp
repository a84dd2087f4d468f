// The Visual Basic 6 import: any bytes as a project description, a form file and its side file convert
// into a project (or fail with a message) and never crash. The input is the ".vbp" text, then after a
// line "--frm--" the text of F.frm, then after a line "--frx--" the bytes of F.frx. The side file's
// records are also read directly at an offset taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/build_session.h"
#include "fuzz/fuzz_support.h"
#include "project/project.h"
#include "vb6import/vb6import.h"

using namespace zantro;

namespace {

void prepare() {
  fuzz::installSilentUi();
  std::string error;
  if (!bench::startBuildSession(ZANTRO_PROGRAM_DIR, fuzz::scratchFolder() + "build.log", &error)) {
    std::fprintf(stderr, "fuzz_vb6_import: %s\n", error.c_str());
    std::abort();
  }
}

// The part of the input before the marker line, and the rest after it.
std::string_view cut(std::string_view& rest, std::string_view marker) {
  size_t at = rest.find(marker);
  std::string_view head = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + marker.size());
  return head;
}

void write(const std::string& name, std::string_view bytes) {
  fuzz::writeScratchFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (prepare(), true);
  (void)ready;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view vbp = cut(rest, "\n--frm--\n");
  std::string_view frm = cut(rest, "\n--frx--\n");
  std::string_view frx = rest;
  write("P.vbp", vbp);
  write("F.frm", frm);
  write("F.frx", frx);

  std::vector<uint8_t> side(frx.begin(), frx.end());
  uint64_t offset = 0;
  for (size_t i = 0; i < 8 && i < frx.size(); ++i) offset = offset << 8 | static_cast<uint8_t>(frx[i]);
  for (uint64_t at : {offset, offset & 0xFFFF, uint64_t{0}}) {
    (void)readFrxText(side, at);
    (void)frxPictureExtension(readFrxPicture(side, at).bytes);
    (void)readFrxList(side, at);
  }

  jProject* project = getProject();
  if (project && project->loadProjectBySource(fuzz::scratchFolder() + "P.vbp")) {
    for (const auto& resource : project->getResources()) {
      // Pictures go into a private folder per import: it goes with the input.
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(resource->FullPathName()).parent_path(), ignored);
    }
  }
  dropProject();
  std::remove((fuzz::scratchFolder() + "build.log").c_str());
  return 0;
}
