#include "platform/jarindex.h"

#include "platform/zip.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace zantro::platform {

namespace fs = std::filesystem;

namespace {

struct JarStamp {
    uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const JarStamp&) const = default;
};

struct JarIndex {
    JarStamp stamp;
    std::shared_ptr<const std::vector<std::string>> names;
};

std::mutex& indexLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, JarIndex>& indexes() {
    static std::map<std::string, JarIndex> known;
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

std::shared_ptr<const std::vector<std::string>> jarEntryNames(const std::string& jar, std::string* error) {
    // Stamped before reading: a jar rewritten while it is read gets a new stamp and is read again.
    JarStamp stamp;
    bool stamped = stampOf(jar, stamp);
    if (stamped) {
        std::lock_guard<std::mutex> guard(indexLock());
        auto it = indexes().find(jar);
        if (it != indexes().end() && it->second.stamp == stamp) return it->second.names;
    }
    zZipLib zip;
    if (!zip.openZip(jar)) {
        if (error) *error = zip.lastError();
        return nullptr;
    }
    auto names = std::make_shared<const std::vector<std::string>>(zip.entryNames());
    if (stamped) {
        std::lock_guard<std::mutex> guard(indexLock());
        indexes()[jar] = JarIndex{stamp, names};
    }
    return names;
}

}  // namespace zantro::platform
