#include "platform/runtimejar.h"

#include "platform/jarindex.h"
#include "platform/namehash.h"
#include "platform/zip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zantro::platform {

namespace fs = std::filesystem;

namespace {

// Modules whose classes make up the library; Java SE's own modules are named "java.*".
bool isLibraryModule(const std::string& module) { return module.rfind("java.", 0) == 0; }

bool setError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string trimHome(std::string home) {
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

// JAVA_VERSION="17.0.15" of the JDK's release file; "" when it has none.
std::string releaseVersion(const fs::path& home) {
    std::ifstream in(home / "release");
    std::string line;
    const std::string key = "JAVA_VERSION=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (!v.empty() && v.front() == '"') v.erase(0, 1);
        size_t q = v.find('"');
        if (q != std::string::npos) v.erase(q);
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
        return v;
    }
    return "";
}

// The version as a file-name part: letters, digits, '.', '-' and '_' only.
std::string fileNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    return out.empty() ? "unknown" : out.substr(0, 40);
}

std::string uniqueSuffix() {
    std::random_device rd;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d-%08x", int(getpid()), unsigned(rd()));
    return buf;
}

bool isUsableJar(const fs::path& jar) {
    std::error_code ec;
    if (!fs::is_regular_file(jar, ec) || fs::file_size(jar, ec) == 0) return false;
    // The opened jar is kept for the class path, which reads this jar's directory next.
    std::shared_ptr<zSharedJar> opened = openSharedJar(jar.string());
    return opened && opened->tree().findFile("java/lang/Object.class") != zJarTree::kNone;
}

// A jmod is a zip behind a 4-byte header that begins with "JM".
bool hasJmodHeader(const fs::path& file) {
    char head[4] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(head, 4) && head[0] == 'J' && head[1] == 'M';
}

// The package ("a/b/") of a class file's path in a module; "" for a file outside any package.
std::string packageOfEntry(const std::string& path) {
    if (!path.ends_with(".class")) return {};
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool addFromJmods(const fs::path& jmods, zZipLib& out, std::set<std::string>& otherPackages, std::string* error) {
    std::vector<std::pair<fs::path, bool>> files;  // and whether it is a module of the library
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(jmods, ec)) {
        std::string name = e.path().filename().string();
        if (name.size() > 5 && name.ends_with(".jmod")) files.emplace_back(e.path(), isLibraryModule(name.substr(0, name.size() - 5)));
    }
    if (ec) return setError(error, "Cannot list " + jmods.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    const std::string prefix = "classes/";
    for (const auto& [file, library] : files) {
        if (!hasJmodHeader(file)) return setError(error, file.string() + " is no module file");
        zZipLib module;
        if (!module.openZip(file.string(), 4)) return setError(error, module.lastError());
        std::vector<uint8_t> data;
        for (const std::string& name : module.entryNames()) {
            if (name.rfind(prefix, 0) != 0 || name.back() == '/') continue;
            std::string target = name.substr(prefix.size());
            if (!library) {
                if (std::string package = packageOfEntry(target); !package.empty()) otherPackages.insert(package);
                continue;
            }
            if (target == "module-info.class" || out.containsAdded(target)) continue;
            if (!module.getZippedFile(name, data)) return setError(error, module.lastError());
            if (!out.addFileToZip(target, data, dosDateTimeNow())) return setError(error, out.lastError());
        }
    }
    return true;
}

// Runs a program without a shell; true when it exits with 0.
bool runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> readWhole(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
    ok = !in.bad();
    return data;
}

bool addFromImage(const fs::path& home, const fs::path& cache, zZipLib& out, std::set<std::string>& otherPackages,
                  std::string* error) {
    fs::path jimage = home / "bin" / "jimage";
    fs::path image = home / "lib" / "modules";
    fs::path work = cache / ("extract-" + uniqueSuffix());
    std::error_code ec;
    fs::create_directories(work, ec);
    if (ec) return setError(error, "Cannot create " + work.string() + ": " + ec.message());
    // Every module: the packages of the others are noted (a project's class cannot live in one of them).
    bool ok = runProgram({jimage.string(), "extract", "--dir", work.string(), image.string()});
    if (!ok) {
        fs::remove_all(work, ec);
        return setError(error, "jimage could not extract the classes of " + image.string());
    }
    // The image lays its files out as <module>/<path>.
    std::vector<fs::path> modules;
    for (const auto& e : fs::directory_iterator(work, ec)) modules.push_back(e.path());
    std::sort(modules.begin(), modules.end());
    for (const fs::path& module : modules) {
        if (!isLibraryModule(module.filename().string())) {
            for (const auto& e : fs::recursive_directory_iterator(module, ec)) {
                if (!e.is_regular_file()) continue;
                std::string package = packageOfEntry(fs::relative(e.path(), module).generic_string());
                if (!package.empty()) otherPackages.insert(package);
            }
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(module, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string target = fs::relative(file, module).generic_string();
            if (target == "module-info.class" || out.containsAdded(target)) continue;
            bool readOk = false;
            std::vector<uint8_t> data = readWhole(file, readOk);
            if (!readOk || !out.addFileToZip(target, data, dosDateTimeNow())) {
                fs::remove_all(work, ec);
                return setError(error, readOk ? out.lastError() : "Cannot read " + file.string());
            }
        }
    }
    fs::remove_all(work, ec);
    return true;
}

bool buildJar(const fs::path& home, const fs::path& cache, const fs::path& target, std::string* error) {
    fs::path temp = target;
    temp += ".tmp-" + uniqueSuffix();
    zZipLib out;
    // Stored uncompressed: the class path then reads the jar's directory and classes directly, which
    // costs every build far less than opening a deflated archive of this size.
    out.setCompressionLevel(0);
    if (!out.createZipFile(temp.string())) return setError(error, out.lastError());
    std::error_code ec;
    bool ok = false;
    std::set<std::string> otherPackages;
    if (fs::is_directory(home / "jmods", ec)) {
        ok = addFromJmods(home / "jmods", out, otherPackages, error);
    } else if (fs::is_regular_file(home / "lib" / "modules", ec) && fs::is_regular_file(home / "bin" / "jimage", ec)) {
        ok = addFromImage(home, cache, out, otherPackages, error);
    } else {
        setError(error, home.string() + " has neither lib/rt.jar, jmods nor a module image");
    }
    if (ok && !out.containsAdded("java/lang/Object.class")) ok = setError(error, home.string() + ": no java/lang/Object.class among its modules");
    bool closed = out.closeZipFile();
    if (ok && !closed) ok = setError(error, out.lastError());
    // The list goes beside the jar before the jar is in place: a jar in the cache has its list.
    if (ok) {
        std::string list;
        for (const std::string& package : otherPackages) list += package + "\n";
        fs::path listTemp = temp;
        listTemp += ".packages";
        std::ofstream file(listTemp, std::ios::binary | std::ios::trunc);
        file << list;
        file.close();
        fs::path listTarget = target;
        listTarget += ".packages";
        if (!file) ok = setError(error, "Cannot write " + listTemp.string());
        if (ok) fs::rename(listTemp, listTarget, ec);
        if (ok && ec) ok = setError(error, "Cannot create " + listTarget.string() + ": " + ec.message());
        if (!ok) fs::remove(listTemp, ec);
    }
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);  // atomic: a concurrent builder's jar is as good as ours
    if (ec) {
        fs::remove(temp, ec);
        if (!isUsableJar(target)) return setError(error, "Cannot create " + target.string());
    }
    return true;
}

}  // namespace

std::string runtimeJarCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return (fs::path(xdg) / "zantro").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".cache" / "zantro").string();
    // Without a home the cache lives in the temporary folder, which every user shares: the folder is the
    // user's own (by user id) and is used only while nobody else can write or replace it.
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return (temp / ("zantro-cache-" + std::to_string(::getuid()))).string();
}

namespace {

// The temporary-folder cache must be a real folder owned by this user that nobody else can write.
bool cacheFolderIsPrivate(const fs::path& cache, std::string* error) {
    if (std::getenv("HOME") && *std::getenv("HOME")) return true;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return true;
    ::mkdir(cache.c_str(), 0700);
    struct stat info {};
    if (::lstat(cache.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0) {
        return setError(error, "The cache folder " + cache.string() +
                                   " is not a private folder of this user; set HOME or XDG_CACHE_HOME.");
    }
    return true;
}

}  // namespace

std::string runtimeClassLibraryJar(const std::string& javaHome, std::string* error) {
    if (error) error->clear();
    std::string homeText = trimHome(javaHome);
    std::error_code ec;
    if (homeText.empty() || !fs::is_directory(homeText, ec)) {
        setError(error, "No Java installation at " + javaHome);
        return "";
    }
    fs::path home(homeText);
    for (const fs::path& rt : {home / "lib" / "rt.jar", home / "jre" / "lib" / "rt.jar"})
        if (fs::is_regular_file(rt, ec)) return rt.string();

    std::string version = releaseVersion(home);
    fs::path cache = runtimeJarCacheFolder();
    if (!cacheFolderIsPrivate(cache, error)) return "";
    fs::create_directories(cache, ec);
    char hash[16];
    // The layout ("stored") is part of the key: a jar cached by an older build is not taken for this one.
    // So is the list of the other modules' packages beside it.
    std::snprintf(hash, sizeof hash, "%08x", uint32_t(hashCodeSense(homeText + "\n" + version + "\nstored\npackages")));
    fs::path target = cache / ("runtime-" + fileNamePart(version) + "-" + hash + ".jar");
    if (isUsableJar(target)) return target.string();
    if (ec || ::access(cache.c_str(), W_OK) != 0) {
        setError(error, "The cache folder " + cache.string() + " cannot be written: " +
                            (ec ? ec.message() : std::string(std::strerror(errno))));
        return "";
    }
    if (!buildJar(home, cache, target, error)) return "";
    return target.string();
}

std::vector<std::string> otherModulePackages(const std::string& libraryJar) {
    std::vector<std::string> packages;
    std::ifstream in(libraryJar + ".packages");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) packages.push_back(line);
    }
    return packages;
}

}  // namespace zantro::platform
