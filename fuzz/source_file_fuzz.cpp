// The source-file loader: any bytes as a ".jsrc" file load or fail with a message, alone and as a
// one-file project.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/session.h"
#include "fuzz/fuzz_support.h"
#include "project/project.h"
#include "project/source_file.h"

using namespace zantro;

namespace {

// Points the session at files inside the scratch folder. Nothing here writes missing-rt.jar, so
// the loader runs with a library path that names no file.
void prepare() {
    fuzz::installSilentUi();
    const std::string& dir = fuzz::scratchFolder();
    session().sRuntimeLibPath = dir + "missing-rt.jar";
    session().bBuildMode = false;
    session().sBuildLogPath = dir + "build.log";
}

void readBack(jSourceFile& file) {
    (void)file.Name();
    (void)file.PackageName();
    (void)file.SuperClass();
    (void)file.Typ();
    (void)file.Access();
    (void)file.getFilename();
    (void)file.Source.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression makes prepare() the initialiser of a static, so it runs on the first
    // input only and later inputs reuse the same session.
    static bool ready = (prepare(), true);
    (void)ready;
    std::string path = fuzz::writeScratchFile("Fuzz.jsrc", data, size);
    {
        jSourceFile file;
        std::string error;
        // The fields are read back only after a successful load; a failed one just leaves its
        // message in error.
        if (file.load(path, &error)) readBack(file);
    }
    jProject* project = getProject();
    if (!project) return 0;
    if (project->loadProjectBySource(path)) {
        // Source files are numbered from 1, so the count itself is a valid index; a null entry is
        // skipped.
        for (int i = 1; i <= project->getSourceFileCount(); ++i) {
            if (jSourceFile* file = project->getSourceFileIDX(i)) readBack(*file);
        }
    }
    // Reached after a failed load too, so no input leaves its project behind for the next.
    dropProject();
    return 0;
}
