#include "ide/window/updatecheck.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <pugixml.hpp>

#include "classpath/classimport.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "ide/programpaths.h"
#include "ide/settings.h"
#include "ide/window/dialogs.h"
#include "ide/window/mainwindow.h"
#include "ide/window/updatewindow.h"
#include "project/project.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSecurityMessage = "Checksum Error. Zantro will cancel this update for security reasons!";
constexpr const char* kRetrieveMessage =
    "There was an error while retrieving the data from the server. Do you like to try it with your default "
    "Download-Manager?";

std::string childText(const pugi::xml_node& root, const char* name) { return root.child(name).text().get(); }

std::vector<unsigned char> decodeBase64(const std::string& text) {
  std::string clean;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
  }
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::vector<unsigned char> out(clean.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return {};
  size_t pad = 0;
  if (clean.size() >= 1 && clean.back() == '=') ++pad;
  if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// Only web addresses are opened for the server; anything else (a file, a program) is refused.
bool isWebAddress(const std::string& url) {
  QUrl parsed(QString::fromStdString(url));
  return parsed.isValid() && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

std::string fileSizeValue(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? std::string("FLERROR") : "FL" + std::to_string(size);
}

// The file name of a download address: its last path segment, reduced to a plain file name.
std::string downloadFileName(const std::string& url) {
  QString name = QUrl(QString::fromStdString(url)).fileName();
  std::string plain;
  for (QChar c : name) {
    if (c.isLetterOrNumber() || c == '.' || c == '-' || c == '_') plain += c.toLatin1() ? c.toLatin1() : '_';
  }
  while (!plain.empty() && plain.front() == '.') plain.erase(0, 1);
  return plain.empty() ? std::string("update.bin") : plain;
}

}  // namespace

std::optional<UpdateReply> parseUpdateReply(const std::string& text) {
  pugi::xml_document document;
  if (!document.load_string(text.c_str())) return std::nullopt;
  pugi::xml_node root = document.child("zantro");
  if (!root) return std::nullopt;
  UpdateReply reply;
  reply.state = root.attribute("state").value();
  reply.target = root.attribute("target").value();
  reply.version = childText(root, "version");
  reply.info = childText(root, "info");
  reply.checksum = childText(root, "checksum");
  reply.history = childText(root, "history");
  reply.download = childText(root, "download");
  reply.link = childText(root, "link");
  reply.signature = childText(root, "signature");
  return reply;
}

std::string percentEncode(const std::string& value) { return zantro::percentEncode(value); }

bool verifySignature(const std::vector<unsigned char>& data, const std::string& signatureBase64,
                     const std::string& publicKeyPem) {
  std::vector<unsigned char> signature = decodeBase64(signatureBase64);
  if (signature.empty()) return false;
  BIO* bio = BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size()));
  if (!bio) return false;
  EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!key) return false;
  bool ok = false;
  if (EVP_PKEY_id(key) == EVP_PKEY_ED25519) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1) {
      ok = EVP_DigestVerify(context, signature.data(), signature.size(), data.data(), data.size()) == 1;
    }
    EVP_MD_CTX_free(context);
  }
  EVP_PKEY_free(key);
  return ok;
}

bool replaceFileAtomically(const std::string& target, const std::vector<unsigned char>& bytes) {
  fs::path path(target);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  bool ok = written == bytes.size() && ::fsync(fd) == 0;
  fchmod(fd, 0644);
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

std::string fileMD5(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

UpdateCheck::UpdateCheck(MainWindow& window, cSettingsFile& settings, std::string server, std::string publicKeyPem)
    : window_(window), settings_(settings), server_(std::move(server)), publicKey_(std::move(publicKeyPem)) {
  afterUpdate = [this] {
    NewProjectDialog dialog(settings_, &window_);
    dialog.exec();
  };
  startInstaller = [](const std::string& path) {
    ::chmod(path.c_str(), 0700);
    return QProcess::startDetached(QString::fromStdString(path), {});
  };
  endProgram = [] { QApplication::exit(0); };
}

UpdateCheck::~UpdateCheck() { delete updateWindow_.data(); }

std::string UpdateCheck::requestUrl(bool manual, bool snapshot) const {
  const ProgramVersion& v = session().programVersion;
  utsname system{};
  uname(&system);
  QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->size() : QSize();
  std::vector<std::pair<const char*, std::string>> keys = {
      {"version", std::to_string(v.major) + "." + std::to_string(v.minor)},
      {"revision", std::to_string(v.revision)},
      {"language", langCurrent().LanguageName},
      {"oid", std::string(system.sysname) + "." + system.release},
      {"lib", fileSizeValue(session().sFrameworkJarPath)},
      {"screen", std::to_string(screen.width()) + "x" + std::to_string(screen.height())},
      {"java", session().sJavaVersion},
      {"auto", manual ? "f" : "y"},
      {"syslanguage", systemLanguageName()},
      {"action", "update"},
      {"snapshot", snapshot ? "y" : "n"},
      {"fmd", fileMD5(downloadPath_)},
      {"jmd", fileMD5(programPaths().ProgramFolder + "zantro")},
  };
  std::string url = server_ + "/version.php";
  char separator = '?';
  for (const auto& [key, value] : keys) {
    url += separator;
    url += key;
    url += '=';
    url += percentEncode(value);
    separator = '&';
  }
  return url;
}

std::string UpdateCheck::expandPlaceholders(const std::string& text) const {
  std::string result = replaceAll(replaceAll(text, "\r\n", "\n"), "\r", "\n");
  result = replaceAll(result, "\n", "\r\n");
  const ProgramPaths& paths = programPaths();
  result = replaceAll(result, "{app}", paths.ProgramFolder);
  result = replaceAll(result, "{downloadpath}", paths.DownloadFolder);
  result = replaceAll(result, "{framework}", session().sFrameworkJarPath);
  result = replaceAll(result, "{download}", downloadPath_);
  result = replaceAll(result, "{temp}", paths.TempFolder);
  return result;
}

std::optional<std::vector<unsigned char>> UpdateCheck::fetch(const std::string& url, UpdateWindow* progress) const {
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(QString::fromStdString(url))};
  request.setTransferTimeout(30000);
  QNetworkReply* reply = manager.get(request);
  if (progress) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, progress, [progress](qint64 received, qint64 total) {
      if (total > 0) progress->setProgress(double(received) / double(total));
    });
    progress->onClose = [reply] { reply->abort(); };
  }
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  std::optional<std::vector<unsigned char>> result;
  QByteArray body = reply->readAll();
  QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  bool complete = reply->error() == QNetworkReply::NoError && (!length.isValid() || length.toLongLong() == body.size());
  if (complete) result = std::vector<unsigned char>(body.begin(), body.end());
  if (progress) progress->onClose = nullptr;
  reply->deleteLater();
  return result;
}

void UpdateCheck::checkVersion(bool report, bool ask, bool manual, bool snapshot) {
  auto body = fetch(requestUrl(manual, snapshot));
  if (!body) return;
  auto reply = parseUpdateReply(std::string(body->begin(), body->end()));
  if (!reply) return;
  if (reply->state != "ok" && !closeProject()) return;
  if (reply->state == "obsolete") {
    updateFlow(*reply, report, ask);
  } else if (reply->state == "failed") {
    showMessage(reply->info, MB_ICONCRITICAL);
    endProgram();
  } else if (reply->state == "info") {
    showMessage(reply->info, MB_ICONINFORMATION);
  } else if (reply->state == "ok" && report) {
    showMessage(reply->info.empty() ? "No updates available!" : reply->info, MB_ICONINFORMATION, "Autoupdate");
  }
}

void UpdateCheck::updateFlow(const UpdateReply& reply, bool report, bool ask) {
  if (ask && showMessage(expandPlaceholders(reply.info), MB_YESNO | MB_ICONINFORMATION) != ID_YES) return;
  if (!reply.link.empty()) {
    if (isWebAddress(reply.link)) window_.openUrl(reply.link);
    return;
  }
  downloadPath_ = programPaths().DownloadFolder + downloadFileName(reply.download);
  window_.QMainWindow::setEnabled(false);
  if (!updateWindow_) updateWindow_ = new UpdateWindow(&window_);
  updateWindow_->setLanguage();
  updateWindow_->showOffer(reply.version, expandPlaceholders(reply.history), reply.download);
  updateWindow_->show();
  window_.MousePointerWait(true);
  updateWindow_->setProgress(0.001);
  std::optional<std::vector<unsigned char>> bytes;
  if (isWebAddress(reply.download)) bytes = fetch(reply.download, updateWindow_);
  window_.MousePointerWait(false);
  if (!bytes) {
    updateWindow_->hide();
    window_.QMainWindow::setEnabled(true);
    if (showMessage(kRetrieveMessage, MB_YESNO | MB_ICONQUESTION) == ID_YES && isWebAddress(reply.download)) {
      window_.openUrl(reply.download);
    }
    endSteps();
    return;
  }
  // Whatever the server says about the file, only the release key's signature makes it acceptable.
  if (!verifySignature(*bytes, reply.signature, publicKey_)) {
    showMessage(kSecurityMessage, MB_ICONEXCLAMATION, "Autoupdate");
    endSteps();
    return;
  }
  if (reply.target == "Framework") {
    closeProject();
    const std::string& jar = session().sFrameworkJarPath;
    if (!replaceFileAtomically(jar, *bytes)) {
      showMessage("Update failed - The Zantro Framework is write protected. Please update it manually, or close "
                  "the access to this file.",
                  MB_ICONCRITICAL);
    } else if (report) {
      showMessage("Update completed successfully!", MB_ICONINFORMATION, "Autoupdate");
    }
    endSteps();
    return;
  }
  // An installer: the verified file itself is started, with no arguments from the server.
  if (!replaceFileAtomically(downloadPath_, *bytes) || !startInstaller(downloadPath_)) {
    showMessage("Update failed - the installer could not be started.", MB_ICONCRITICAL);
    endSteps();
    return;
  }
  endProgram();
}

void UpdateCheck::endSteps() {
  // Classes read from the old framework jar must not outlive it: the next project reads them anew.
  jImport::instance().clearFrameworkClassCache();
  window_.QMainWindow::setEnabled(true);
  if (updateWindow_) updateWindow_->hide();
  if (afterUpdate) afterUpdate();
}

}  // namespace zantro::ide
