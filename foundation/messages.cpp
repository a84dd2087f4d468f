#include "foundation/messages.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/session.h"

namespace zantro {

Session& session() {
  static Session theSession;
  return theSession;
}

namespace {

IUserInterface* installedUi = nullptr;
std::vector<std::string>* capturedMessages = nullptr;
bool logHeld = false;
std::vector<std::string> heldLogLines;

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[48];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return date;
}

}  // namespace

IUserInterface& userInterface() {
  static HeadlessUserInterface headless;
  return installedUi ? *installedUi : headless;
}

void setUserInterface(IUserInterface* ui) { installedUi = ui; }

void setMessageCapture(std::vector<std::string>* captured) { capturedMessages = captured; }

std::vector<std::string>* messageCapture() { return capturedMessages; }

void appendVisibly(std::string& text, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 0x20 && byte != 0x7f) || c == '\t') {
    text += c;
    return;
  }
  static const char kHex[] = "0123456789ABCDEF";
  text += "\\x";
  text += kHex[byte >> 4];
  text += kHex[byte & 15];
}

void appendLogText(std::string& text, std::string_view message) {
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\n') continue;
    if (c == '\r') {
      text += " => ";
      continue;
    }
    // A C1 control character is C2 80 to C2 9F in UTF-8.
    const auto next = i + 1 < message.size() ? static_cast<unsigned char>(message[i + 1]) : 0;
    if (static_cast<unsigned char>(c) == 0xC2 && next >= 0x80 && next <= 0x9F) {
      text += "\\x";
      text += kHex[next >> 4];
      text += kHex[next & 15];
      ++i;
      continue;
    }
    appendVisibly(text, c);
  }
}

std::string buildLogLine(std::string_view prompt) {
  std::string text;
  text.reserve(prompt.size() + 8);
  appendLogText(text, prompt);
  return today() + " " + text;
}

namespace {

// Appends one line to the session's build log; false when it could not be written.
bool appendLogLine(const std::string& line) {
  const std::string& path = session().sBuildLogPath;
  // Quiet: a failure reported through the message routine would only try to write this log again.
  const std::string file = toDiskPath(path);
  std::error_code ec;
  const bool there = std::filesystem::exists(file, ec);
  std::string reason;
  if (appendLine(line, path, true, &reason)) return true;
  // A full disk makes the file but takes none of its line: no empty log is left behind.
  if (!there && std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
    std::filesystem::remove(file, ec);
  }
  // Standard error still carries every line; it says once why the log has not got them.
  static std::string reportedFor;
  if (reportedFor != path) {
    reportedFor = path;
    std::fprintf(stderr, "%s\n", buildLogLine("The build log '" + reportedFor + "' cannot be written: " + reason).c_str());
  }
  return false;
}

}  // namespace

bool writeBuildLog(std::string_view prompt) {
  if (capturedMessages) {
    capturedMessages->emplace_back(prompt);
    return true;
  }
  if (logHeld) {
    heldLogLines.push_back(buildLogLine(prompt));
    return true;
  }
  return appendLogLine(buildLogLine(prompt));
}

void holdBuildLog() { logHeld = true; }

void releaseBuildLog(bool write) {
  if (!logHeld) return;
  logHeld = false;
  std::vector<std::string> lines;
  lines.swap(heldLogLines);
  std::string& path = session().sBuildLogPath;
  if (!write) {
    path.clear();
    return;
  }
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Each line as it was held, with the date it was said.
  for (const std::string& line : lines) {
    if (!appendLogLine(line)) break;
  }
}

int HeadlessUserInterface::messageBox(std::string_view prompt, int style, std::string_view title) {
  if (!session().sBuildLogPath.empty() && writeBuildLog(prompt)) return ID_OK;
  std::fprintf(stderr, "%s\n", buildLogLine(prompt).c_str());
  return ID_OK;
}

void HeadlessUserInterface::setEmptyText(std::string_view text) {
  // A worker's progress is not the build's: only the build itself logs where it is.
  if (capturedMessages) return;
  if (session().bBuildMode && !text.empty()) writeBuildLog("STATE: " + std::string(text));
}

int showMessage(std::string_view prompt, int style, std::string_view title) {
  if (capturedMessages) {
    capturedMessages->emplace_back(prompt);
    return ID_OK;
  }
  if (session().bBuildMode) {
    // Each line goes to standard error at once, whatever happens to the log file: a build whose output
    // folder cannot be written still tells why, and builds sharing one log print only their own lines.
    if (!session().sBuildLogPath.empty()) writeBuildLog(prompt);
    std::fprintf(stderr, "%s\n", buildLogLine(prompt).c_str());
    std::fflush(stderr);
    return ID_OK;
  }
  std::string_view shownTitle = title.empty() ? std::string_view(session().programTitle) : title;
  return userInterface().messageBox(prompt, style, shownTitle);
}

void reportError(int module, int place, std::string_view description) {
  showMessage("ERROR ZANTRO (" + std::to_string(module) + "-" + std::to_string(place) + ")\r\n" +
                  std::string(description),
              MB_ICONCRITICAL);
}

}  // namespace zantro
