#pragma once
// The jars of one process, each opened and its directory read once. A class library jar holds tens of
// thousands of entries and several parts of one run (the start-up check, every project's class path)
// want its directory and its files; they share one open archive here. A jar is known by its path, size
// and modification time, so a jar that was rewritten since is opened and read again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/zip.h"

namespace zantro::platform {

class zSharedJar {
public:
    // Every entry name in archive order (as zZipLib::entryNames answers them).
    const std::vector<std::string>& names() const { return myNames; }
    // The whole content of one entry; false with *error (zZipLib's text) when it cannot be read.
    bool readEntry(const std::string& entryName, std::vector<uint8_t>& out, std::string* error);

private:
    friend std::shared_ptr<zSharedJar> openSharedJar(const std::string& jar, std::string* error);
    std::mutex myLock;  // one archive, read by whichever class path asks
    zZipLib myZip;
    std::vector<std::string> myNames;
};

// The open jar, or nullptr with *error set (as zZipLib::lastError answers it) when it cannot be opened.
// Failures are not kept: a jar that appears later is opened then.
std::shared_ptr<zSharedJar> openSharedJar(const std::string& jar, std::string* error = nullptr);

// The entry names of openSharedJar's jar, or nullptr with *error set.
std::shared_ptr<const std::vector<std::string>> jarEntryNames(const std::string& jar, std::string* error = nullptr);

}  // namespace zantro::platform
