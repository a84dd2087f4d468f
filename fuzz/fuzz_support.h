#pragma once
// What every fuzz target shares: a user interface that answers every message box at once and shows
// nothing, and a private scratch folder for targets whose code under test reads files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/ui.h"

namespace zantro::fuzz {

class SilentUi : public IUserInterface {
public:
    int messageBox(std::string_view, int, std::string_view) override { return ID_OK; }
    void setEmptyText(std::string_view) override {}
    void setSplashText(std::string_view) override {}
    void printStatusBar(std::string_view) override {}
    void setSettingsChanged() override {}
    bool isEditorLocked() override { return false; }
    void applyLanguage() override {}
};

// Installs the silent interface once for the process.
inline void installSilentUi() {
    static SilentUi ui;
    setUserInterface(&ui);
}

// A folder of this process (ending in "/"), made on first use; /dev/shm when there is one, so the
// files written per input cost no disk.
inline const std::string& scratchFolder() {
    // Never destroyed: the exit handler that removes the folder still reads it.
    static const std::string* folder = [] {
        std::string pattern = "/dev/shm/zantro-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            pattern = "/tmp/zantro-fuzz-XXXXXX";
            if (!mkdtemp(pattern.data())) std::abort();
        }
        auto* path = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

// Writes bytes to a file of the scratch folder and answers its path.
inline std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratchFolder() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

}  // namespace zantro::fuzz
