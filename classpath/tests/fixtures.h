#pragma once
// Helpers of the class-path tests: fresh folders, files, real jars made by `jar cf`, classes by javac.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace zantro::testing {

namespace fs = std::filesystem;

inline fs::path freshFolder() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("zantro-cp-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

struct TempFolder {
    fs::path dir = freshFolder();
    ~TempFolder() { fs::remove_all(dir); }
    std::string operator/(const std::string& rest) const { return (dir / rest).string(); }
};

inline int run(const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()); }

inline void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

// Compiles the sources (paths relative to dir) into dir with debug information.
inline bool javac(const fs::path& dir, const std::string& files, const std::string& options = "-g") {
    return run("cd " + shellQuoted(dir.string()) + " && javac " + options + " -d . " + files) == 0;
}

// A jar of the given files (relative to dir), made by the JDK's jar tool.
inline bool jarOf(const fs::path& dir, const std::string& jar, const std::string& files) {
    return run("cd " + shellQuoted(dir.string()) + " && jar cf " + shellQuoted(jar) + " " + files) == 0;
}

inline std::string programDir() {
    const char* env = std::getenv("ZANTRO_PROGRAM_DIR");
    return env && *env ? env : ZANTRO_PROGRAM_DIR;
}

}  // namespace zantro::testing
