#pragma once
// Shared helpers of the class-file tests: fresh folders, running the real JDK tools, byte texts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zantro::testing {

// A new empty folder under the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Runs a shell command; answers its exit code and fills out with stdout and stderr.
int run(const std::string& command, std::string& out);
// "CA FE BA BE" for the bytes.
std::string hex(const std::vector<uint8_t>& bytes);
std::string hex(const uint8_t* bytes, size_t count);

}  // namespace zantro::testing
