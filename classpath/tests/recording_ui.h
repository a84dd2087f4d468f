#pragma once
// A user interface that records what the core shows, installed for the life of one test.
#include <string>
#include <vector>

#include "foundation/ui.h"

namespace zantro::testing {

class RecordingUi : public IUserInterface {
public:
    RecordingUi() { setUserInterface(this); }
    ~RecordingUi() override { setUserInterface(nullptr); }
    std::vector<std::string> messages;
    std::vector<std::string> emptyTexts;
    int messageBox(std::string_view prompt, int, std::string_view) override {
        messages.emplace_back(prompt);
        return ID_OK;
    }
    void setEmptyText(std::string_view text) override { emptyTexts.emplace_back(text); }
    void setSplashText(std::string_view) override {}
    void printStatusBar(std::string_view) override {}
    void setSettingsChanged() override {}
    bool isEditorLocked() override { return false; }
    void applyLanguage() override {}
};

}  // namespace zantro::testing
