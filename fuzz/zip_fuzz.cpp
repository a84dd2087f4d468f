// The zip layer: any bytes as a jar open or fail; every entry of an archive that opens reads whole or
// fails, and a jar on the class path gives a class tree whose files read back and copy into a new jar.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "classpath/classpathentry.h"
#include "fuzz/fuzz_support.h"
#include "platform/zip.h"

using namespace zantro;

namespace {

void readEveryEntry(const std::string& path) {
    platform::zZipLib zip;
    if (!zip.openZip(path)) return;
    zip.setToFirstFolder();
    std::vector<uint8_t> bytes;
    for (std::string name = zip.getNextFolder(); !name.empty(); name = zip.getNextFolder()) {
        (void)zip.hasEntry(name);
        zip.getZippedFile(name, bytes);
    }
    zip.getZippedFile("META-INF/MANIFEST.MF", bytes);
    zip.closeZipFile();
}

void readAsClassPath(const std::string& path) {
    zClasspath entry;
    if (!entry.setClasspathAsJar(path)) return;
    std::vector<uint8_t> bytes;
    int read = 0;
    for (const std::string& file : entry.getFirstItem()->getClassListFromNode("")) {
        std::string relative = file.empty() || file[0] != '/' ? file : file.substr(1);
        (void)entry.isClassDefined(relative);
        if (read++ < 16) entry.getClass(relative, bytes);
    }
    platform::zZipLib out;
    if (out.createZipFile(fuzz::scratchFolder() + "out.jar")) {
        std::string error;
        entry.writeToZip(out, &error);
        out.closeZipFile();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (fuzz::installSilentUi(), true);
    (void)ready;
    std::string path = fuzz::writeScratchFile("in.jar", data, size);
    readEveryEntry(path);
    readAsClassPath(path);
    return 0;
}
