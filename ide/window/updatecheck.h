#pragma once
// The update check: asks the update server whether a newer version exists and, when one is offered,
// downloads it. A download counts only when its Ed25519 signature (the reply's "signature" element,
// base64) verifies against the public key built into the program; the framework jar is then replaced
// atomically, and an installer is started as the downloaded file itself, never as a command the server
// names.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "ide/window/updatewindow.h"

namespace zantro::ide {

class MainWindow;
class cSettingsFile;

inline constexpr const char* kUpdateServer = "https://update.zantro.org";
// The release key's public half; its private half signs releases and never leaves the release machine.
inline constexpr const char* kUpdatePublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEAmw0zxWd/sUyhotCLylm+LtcUT2exLyGna4jlH3GVZDc=\n"
    "-----END PUBLIC KEY-----\n";

struct UpdateReply {
  std::string state, target, version, info, checksum, history, download, link, signature;
};

// The reply document's values ("" for a missing node); nullopt when the text is no "zantro" document.
std::optional<UpdateReply> parseUpdateReply(const std::string& text);
// RFC 3986 percent-encoding of a query value (everything but unreserved characters).
std::string percentEncode(const std::string& value);
// True when the base64 signature is a valid Ed25519 signature of data under the PEM public key.
bool verifySignature(const std::vector<unsigned char>& data, const std::string& signatureBase64,
                     const std::string& publicKeyPem);
// Writes the bytes to a new file in the target's folder and renames it over the target, so the target is
// either the old file or the whole new one. False (the target untouched) on any failure.
bool replaceFileAtomically(const std::string& target, const std::vector<unsigned char>& bytes);
// The MD5 digest of a file in lower-case hex; "" for a missing or empty file.
std::string fileMD5(const std::string& path);

class UpdateCheck {
 public:
  UpdateCheck(MainWindow& window, cSettingsFile& settings, std::string server = kUpdateServer,
              std::string publicKeyPem = kUpdatePublicKey);
  ~UpdateCheck();

  // report: say "no update" and the outcome; ask: ask before downloading; manual: the user asked;
  // snapshot: ask for the latest snapshot.
  void checkVersion(bool report, bool ask, bool manual, bool snapshot);
  std::string requestUrl(bool manual, bool snapshot) const;
  std::string expandPlaceholders(const std::string& text) const;

  // The end steps show the new-and-open-project dialog; tests replace it.
  std::function<void()> afterUpdate;
  // Starts an accepted installer (argument vector, no shell); tests replace it.
  std::function<bool(const std::string& path)> startInstaller;
  // Ends the program after an installer started or the server declared this version failed.
  std::function<void()> endProgram;
  // The update window of the last offer (nullptr before the first one).
  UpdateWindow* updateWindow() const { return updateWindow_; }

 private:
  // GET of a URL, its body handed to `take` piece by piece as it arrives; false on a network error, a body
  // over `limit` bytes or shorter or longer than its Content-Length, a piece `take` refuses, or the
  // program told to quit while it waits. The update window, when given, shows the progress and may cancel
  // the transfer.
  bool fetch(const std::string& url, long long limit, const std::function<bool(const char*, size_t)>& take,
             UpdateWindow* progress = nullptr) const;
  void updateFlow(const UpdateReply& reply, bool report, bool ask);
  void endSteps();

  MainWindow& window_;
  cSettingsFile& settings_;
  std::string server_;
  std::string publicKey_;
  std::string downloadPath_;
  // A child of the main window, which may go first.
  QPointer<UpdateWindow> updateWindow_;
};

}  // namespace zantro::ide
