#pragma once
// Helpers shared by the foundation tests: a fresh temp folder and a user interface that records messages.
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/ui.h"

namespace zantro::testing {

inline std::filesystem::path freshTempFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("zantro-found-" + createGUID());
  std::filesystem::create_directories(dir);
  return dir;
}

// Records every message box; answers with a chosen button.
class RecordingUi : public HeadlessUserInterface {
 public:
  RecordingUi() { setUserInterface(this); }
  ~RecordingUi() override { setUserInterface(nullptr); }
  int messageBox(std::string_view prompt, int style, std::string_view title) override {
    prompts.emplace_back(prompt);
    styles.push_back(style);
    return answer;
  }
  std::vector<std::string> prompts;
  std::vector<int> styles;
  int answer = ID_OK;
};

// Restores the session's build-mode values after a test.
class SessionGuard {
 public:
  SessionGuard() : saved_(session()) {}
  ~SessionGuard() { session() = saved_; }

 private:
  Session saved_;
};

}  // namespace zantro::testing
