/*
 * Gives tests a scratch folder tied to an object's lifetime, captured output from a blocking shell
 * command, and bytes as readable text.
 */
#include "testsupport.h"

#include <array>
#include <cstdio>
#include <random>

namespace zantro::testing {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("zantro-classfile-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, so a folder that cannot be
    // removed is left behind quietly.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

int run(const std::string& command, std::string& out) {
    out.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code and answers -1, like a pipe that failed to
    // open.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string hex(const uint8_t* bytes, size_t count) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

std::string hex(const std::vector<uint8_t>& bytes) { return hex(bytes.data(), bytes.size()); }

}  // namespace zantro::testing
