#include "platform/jarindex.h"

#include <filesystem>
#include <map>

namespace zantro::platform {

namespace fs = std::filesystem;

namespace {

struct JarStamp {
    uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const JarStamp&) const = default;
};

struct KnownJar {
    JarStamp stamp;
    std::shared_ptr<zSharedJar> jar;
};

std::mutex& knownLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, KnownJar>& knownJars() {
    static std::map<std::string, KnownJar> known;
    return known;
}

bool stampOf(const std::string& jar, JarStamp& stamp) {
    std::error_code ec;
    stamp.size = fs::file_size(jar, ec);
    if (ec) return false;
    stamp.modified = fs::last_write_time(jar, ec);
    return !ec;
}

}  // namespace

bool zSharedJar::readEntry(const std::string& entryName, std::vector<uint8_t>& out, std::string* error) {
    std::lock_guard<std::mutex> guard(myLock);
    if (myZip.getZippedFile(entryName, out)) return true;
    if (error) *error = myZip.lastError();
    return false;
}

std::shared_ptr<zSharedJar> openSharedJar(const std::string& jar, std::string* error) {
    // Stamped before opening: a jar rewritten while it is read gets a new stamp and is read again.
    JarStamp stamp;
    bool stamped = stampOf(jar, stamp);
    if (stamped) {
        std::lock_guard<std::mutex> guard(knownLock());
        auto it = knownJars().find(jar);
        if (it != knownJars().end() && it->second.stamp == stamp) return it->second.jar;
    }
    auto opened = std::make_shared<zSharedJar>();
    if (!opened->myZip.openZip(jar)) {
        if (error) *error = opened->myZip.lastError();
        return nullptr;
    }
    opened->myNames = opened->myZip.entryNames();
    if (stamped) {
        std::lock_guard<std::mutex> guard(knownLock());
        knownJars()[jar] = KnownJar{stamp, opened};
    }
    return opened;
}

std::shared_ptr<const std::vector<std::string>> jarEntryNames(const std::string& jar, std::string* error) {
    std::shared_ptr<zSharedJar> opened = openSharedJar(jar, error);
    if (!opened) return nullptr;
    return std::shared_ptr<const std::vector<std::string>>(opened, &opened->names());
}

}  // namespace zantro::platform
