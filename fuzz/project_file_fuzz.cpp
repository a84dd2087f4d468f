// The project-file loader: any bytes as a ".zan" file open as a project or fail with a message. Beside
// the file lie one good source file and one class folder, so inputs that name them reach the code that
// loads sources and builds the class path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/propbag.h"
#include "foundation/session.h"
#include "fuzz/fuzz_support.h"
#include "project/project.h"

using namespace zantro;

namespace {

constexpr const char* kModule =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[\r\nPublic Sub main()\r\n"
    "End Sub\r\n]]></Source><Param Name=\"(Name)\" Value=\"Module1\"/><Param Name=\"(Type)\" "
    "Value=\"Module\"/></SourceFile>";

void prepare() {
    fuzz::installSilentUi();
    const std::string& dir = fuzz::scratchFolder();
    session().sRuntimeLibPath = dir + "missing-rt.jar";
    session().bBuildMode = false;
    session().sBuildLogPath = dir + "build.log";
    std::string module(kModule);
    fuzz::writeScratchFile("Module1.jsrc", reinterpret_cast<const uint8_t*>(module.data()), module.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (prepare(), true);
    (void)ready;
    std::string path = fuzz::writeScratchFile("p.zan", data, size);
    jProject* project = getProject();
    if (!project) return 0;
    if (project->loadProjectBySource(path)) {
        for (int i = 1; i <= project->getSourceFileCount(); ++i) {
            jSourceFile* file = project->getSourceFileIDX(i);
            if (!file) continue;
            (void)file->Name();
            (void)file->PackageName();
            (void)file->Typ();
            (void)file->Access();
        }
        (void)project->Name();
        (void)project->getProperties().Value("JRE (minimum)");
        (void)project->classPathEntries();
        (void)project->implementsEntries();
        (void)project->resourceFolder();
    }
    dropProject();
    return 0;
}
