/*
 * Runs one update round: checkVersion sends the program's version and environment to the server,
 * parses the XML reply and acts on its state. An offer goes on to updateFlow, which streams the
 * body through fetch into a PrivateDownload, verifies the signature over the open file and only
 * then copies it over the framework jar or renames it for startInstaller. fetch waits in a nested
 * event loop, so events are still handled, and a shutdown can begin, in the middle of a check.
 * Download attempts that leave the program running end in endSteps, which enables the main window
 * again.
 */
#include "ide/window/updatecheck.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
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
#include "ide/window/dialogs.h"
#include "ide/window/mainwindow.h"
#include "ide/window/shown_text.h"
#include "ide/window/updatewindow.h"
#include "project/project.h"
#include "shell/programpaths.h"
#include "shell/settings.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

// Shown when verifyDescriptorSignature refuses the download; the reply's checksum element plays no
// part in that decision.
constexpr const char* kSecurityMessage = "Checksum Error. Zantro will cancel this update for security reasons!";
// Shown after every failed fetch, including one the user cancelled with the close button. Yes
// hands the address to the browser.
constexpr const char* kRetrieveMessage =
    "There was an error while retrieving the data from the server. Do you like to try it with your default "
    "Download-Manager?";

std::string childText(const pugi::xml_node& root, const char* name) { return root.child(name).text().get(); }

// What the server may send. A reply is a small document; a value over its bound is either a text for a
// person (cut, like any shown text) or a value the program acts on (a state, an address, a signature),
// which is refused whole rather than cut into another one.
constexpr qint64 kReplyLimit = 1024 * 1024;
constexpr size_t kShownReplyText = 4096;
constexpr size_t kHistoryText = 65536;
constexpr size_t kWordLimit = 64;
constexpr size_t kAddressLimit = 2048;
// An Ed25519 signature is 64 bytes, which is 88 base64 characters, so the bound leaves room for
// line breaks and indentation in the element.
constexpr size_t kSignatureLimit = 256;
// A download larger than this is no release of ours.
constexpr qint64 kDownloadLimit = qint64(4) * 1024 * 1024 * 1024;
// The body is handed on in pieces of this size and never gathered whole.
constexpr qint64 kReadPiece = 256 * 1024;

// A value of exactly `limit` bytes passes; one byte more gives "". A 65-character state therefore
// reaches checkVersion empty and matches none of its branches.
std::string within(std::string value, size_t limit) { return value.size() > limit ? std::string() : value; }

std::vector<unsigned char> decodeBase64(const std::string& text) {
  std::string clean;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
  }
  // EVP_DecodeBlock works on whole groups of four characters, hence the white space is dropped
  // first and an odd length is refused. An empty result means "no signature" to verifySignatureOf.
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::vector<unsigned char> out(clean.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here. For a signature of
  // 88 characters ending in "==", n is 66 and pad is 2, which leaves the 64 bytes Ed25519 needs;
  // with the extra two the check would fail.
  size_t pad = 0;
  if (clean.size() >= 1 && clean.back() == '=') ++pad;
  if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// Only web addresses are opened for the server; anything else (a file, a program) is refused.
bool isWebAddress(const std::string& url) {
  QUrl parsed(QString::fromStdString(url));
  // QUrl lower-cases the scheme while parsing, so "HTTPS:" passes as well.
  return parsed.isValid() && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

// Gives the size in bytes behind an "FL" prefix, such as "FL2048", and "FLERROR" when the size
// can't be read, so the request has a value in either case.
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
    // Characters outside the allowed set are dropped and letters with no Latin-1 form become '_'.
    // A last segment of "setup%201.2.run" is decoded to "setup 1.2.run" and comes out as
    // "setup1.2.run". Slashes never pass, so the result stays inside the download folder.
    if (c.isLetterOrNumber() || c == '.' || c == '-' || c == '_') plain += c.toLatin1() ? c.toLatin1() : '_';
  }
  while (!plain.empty() && plain.front() == '.') plain.erase(0, 1);
  // Leading dots are gone by now, so a name such as ".." ends up empty and takes the fixed name
  // instead.
  return plain.empty() ? std::string("update.bin") : plain;
}

}  // namespace

std::optional<UpdateReply> parseUpdateReply(const std::string& text) {
  pugi::xml_document document;
  // A parse error and a different root element both give nullopt, which checkVersion treats as no
  // answer at all.
  if (!document.load_string(text.c_str())) return std::nullopt;
  pugi::xml_node root = document.child("zantro");
  if (!root) return std::nullopt;
  UpdateReply reply;
  reply.state = within(root.attribute("state").value(), kWordLimit);
  reply.target = within(root.attribute("target").value(), kWordLimit);
  reply.version = boundedText(childText(root, "version"), kWordLimit);
  reply.info = boundedText(childText(root, "info"), kShownReplyText);
  reply.checksum = within(childText(root, "checksum"), kWordLimit);
  reply.history = boundedText(childText(root, "history"), kHistoryText);
  reply.download = within(childText(root, "download"), kAddressLimit);
  reply.link = within(childText(root, "link"), kAddressLimit);
  reply.signature = within(childText(root, "signature"), kSignatureLimit);
  return reply;
}

// The zantro:: qualifier is needed: an unqualified call would find this function first and recurse
// without end.
std::string percentEncode(const std::string& value) { return zantro::percentEncode(value); }

namespace {

bool verifySignatureOf(const unsigned char* data, size_t size, const std::string& signatureBase64,
                       const std::string& publicKeyPem) {
  std::vector<unsigned char> signature = decodeBase64(signatureBase64);
  if (signature.empty()) return false;
  // The BIO reads from publicKeyPem's own memory without a copy, so the string must stay alive
  // until BIO_free.
  BIO* bio = BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size()));
  if (!bio) return false;
  EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!key) return false;
  bool ok = false;
  // A PEM key of another type parses without error but is refused here, so the algorithm is fixed
  // by this code and not by the key text.
  if (EVP_PKEY_id(key) == EVP_PKEY_ED25519) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 hashes internally; OpenSSL rejects an explicit one. For
    // the same reason the one-shot EVP_DigestVerify is used and not the update calls. It returns 0
    // for a mismatch and may return a negative value on an error, hence the comparison with 1.
    if (context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1) {
      ok = EVP_DigestVerify(context, signature.data(), signature.size(), data, size) == 1;
    }
    EVP_MD_CTX_free(context);
  }
  EVP_PKEY_free(key);
  return ok;
}

// Ed25519 signs the message whole: the file is mapped rather than read, so the disk, not memory, holds it.
bool verifyDescriptorSignature(int fd, const std::string& signatureBase64, const std::string& publicKeyPem) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const size_t size = static_cast<size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file is checked as an empty message without a
  // mapping.
  if (size == 0) return verifySignatureOf(nullptr, 0, signatureBase64, publicKeyPem);
  // The mapping starts at offset 0 whatever the descriptor's position, so no seek is needed after
  // the download was written through the same descriptor.
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return false;
  bool ok = verifySignatureOf(static_cast<const unsigned char*>(mapped), size, signatureBase64, publicKeyPem);
  ::munmap(mapped, size);
  return ok;
}

// A single write may take only part of the data, so the loop advances by what was accepted: with
// 100 bytes given and 60 taken, the next round offers 40. An interrupted call is repeated; a
// result of 0 counts as failure, since repeating it could loop forever.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Fills a new file in the target's folder through `fill` and renames it over the target, so the target is
// either the old file or the whole new one.
bool replaceFileWith(const std::string& target, mode_t mode, const std::function<bool(int fd)>& fill) {
  fs::path path(target);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // The temporary file lies next to the target because rename can't cross file systems. mkstemp
  // overwrites the X characters in place, which is why the pattern is copied to a writable,
  // NUL-terminated buffer.
  std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  // The content is flushed before the rename, or a crash could leave the target's name on an
  // incomplete file. fchmod widens the 0600 that mkstemp sets.
  bool ok = fill(fd) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
  // close stands first so that it runs after a failed fill too, and its own error still counts as
  // a failure.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

// A download on its way: a private file (mode 0600, a name nobody can guess) in the download folder that
// takes the body piece by piece and goes when the download is refused.
class PrivateDownload {
 public:
  PrivateDownload() = default;
  // A copy would close the same descriptor and unlink the same path a second time.
  PrivateDownload(const PrivateDownload&) = delete;
  PrivateDownload& operator=(const PrivateDownload&) = delete;
  ~PrivateDownload() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  bool open(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string pattern = (fs::path(folder) / ".download.XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) return false;
    // The path is stored only after mkstemp succeeded, so the destructor removes nothing that this
    // object didn't create.
    path_ = name.data();
    return true;
  }
  bool write(const char* data, size_t size) { return fd_ >= 0 && writeAll(fd_, data, size); }
  int fd() const { return fd_; }
  // Copies the verified content (from the open file, not from its name) over the target.
  bool copyOver(const std::string& target) const {
    return replaceFileWith(target, 0644, [this](int out) {
      char buffer[65536];
      off_t offset = 0;
      for (;;) {
        // pread keeps its own offset and leaves the descriptor's position alone; that position
        // stands at the end after the download, where a plain read would return nothing.
        ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(out, buffer, static_cast<size_t>(n))) return false;
        offset += n;
      }
    });
  }
  // Makes the file the target of its own folder, runnable by its owner only.
  bool keepAs(const std::string& target) {
    if (fd_ < 0 || ::fsync(fd_) != 0 || ::fchmod(fd_, 0700) != 0) return false;
    if (std::rename(path_.c_str(), target.c_str()) != 0) return false;
    // With the path cleared the destructor no longer unlinks the file. After a failed rename the
    // path is kept and the file still goes.
    path_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace

bool verifySignature(const std::vector<unsigned char>& data, const std::string& signatureBase64,
                     const std::string& publicKeyPem) {
  return verifySignatureOf(data.data(), data.size(), signatureBase64, publicKeyPem);
}

bool replaceFileAtomically(const std::string& target, const std::vector<unsigned char>& bytes) {
  return replaceFileWith(target, 0644, [&bytes](int fd) {
    return writeAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  });
}

// Reads the whole file into memory. The digest is only reported to the server in requestUrl; it
// doesn't decide whether a download is accepted.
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
    // High half first, then the low one: byte 0x3F becomes "3f", and the 16 bytes of an MD5 become
    // 32 characters.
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

// The main window may have destroyed its child already; the QPointer is then null and the delete
// does nothing.
UpdateCheck::~UpdateCheck() { delete updateWindow_.data(); }

std::string UpdateCheck::requestUrl(bool manual, bool snapshot) const {
  const ProgramVersion& v = session().programVersion;
  utsname system{};
  uname(&system);
  // Without a screen the default QSize is used, whose sides are -1, so the value sent is "-1x-1".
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
  // The keys are plain literals and go in as they are, while each value is encoded, so an '&' or
  // '=' inside a value can't start another parameter. The result has the form
  // "?version=1.2&revision=3&...".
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
  // All line ends are first brought to "\n" and then to "\r\n". Replacing "\n" directly would turn
  // an existing "\r\n" into "\r\r\n".
  std::string result = replaceAll(replaceAll(text, "\r\n", "\n"), "\r", "\n");
  result = replaceAll(result, "\n", "\r\n");
  const ProgramPaths& paths = programPaths();
  // The replacements run one after another, so a placeholder inside an inserted path would be
  // expanded by a later step. The closing brace keeps "{download}" from matching "{downloadpath}".
  result = replaceAll(result, "{app}", paths.ProgramFolder);
  result = replaceAll(result, "{downloadpath}", paths.DownloadFolder);
  result = replaceAll(result, "{framework}", session().sFrameworkJarPath);
  result = replaceAll(result, "{download}", downloadPath_);
  result = replaceAll(result, "{temp}", paths.TempFolder);
  return result;
}

bool UpdateCheck::fetch(const std::string& url, long long limit, const std::function<bool(const char*, size_t)>& take,
                        UpdateWindow* progress) const {
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(QString::fromStdString(url))};
  // In milliseconds: the transfer is aborted when no bytes move for 30 seconds, so a silent server
  // can't hold the loop forever.
  request.setTransferTimeout(30000);
  QNetworkReply* reply = manager.get(request);
  // The network layer holds no more than this much of the body; the rest waits in the connection.
  reply->setReadBufferSize(kReadPiece);
  qint64 received = 0;
  bool taken = true;
  auto drain = [&] {
    while (taken && reply->bytesAvailable() > 0) {
      QByteArray piece = reply->read(kReadPiece);
      received += piece.size();
      // The limit is tested before the piece is handed on: a body of exactly `limit` bytes passes,
      // and the piece that exceeds it never reaches `take`.
      if (received > limit || !take(piece.constData(), static_cast<size_t>(piece.size()))) taken = false;
    }
    // `taken` is already false here, so a drain entered again through a signal that abort emits
    // does nothing.
    if (!taken && !reply->isFinished()) reply->abort();
  };
  QVariant declared;
  if (progress) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, progress, [progress](qint64 got, qint64 total) {
      if (total > 0) progress->setProgress(double(got) / double(total));
    });
    progress->onClose = [reply] { reply->abort(); };
  }
  // Declared after the locals that the lambdas below capture by reference, and used as their
  // context object: it is destroyed first, which cuts the connections while those locals still
  // exist.
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // Refuses an oversized body from its header, before the body is transferred. A server that
    // sends no length is still held to the limit by drain.
    if (declared.isValid() && declared.toLongLong() > limit) {
      taken = false;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&window_, &MainWindow::shutdownStarted, &loop, &QEventLoop::quit);
  // A quit sent before exec has no effect, so a reply that is already finished or a shutdown
  // already under way must skip the loop, or it would wait for a signal that has passed.
  if (!reply->isFinished() && !window_.shuttingDown()) loop.exec();
  // The loop also ends when the user leaves the program while it waits (Exit during the start-up check).
  bool finished = reply->isFinished();
  if (!finished) reply->abort();
  // Bytes can still be buffered when the finished signal ends the loop; without this last call the
  // end of the body would be lost.
  drain();
  declared = reply->header(QNetworkRequest::ContentLengthHeader);
  // All conditions are needed: a reply that declared 1000 bytes and delivered 600 is incomplete
  // even when no network error is reported.
  bool complete = finished && taken && reply->error() == QNetworkReply::NoError &&
                  (!declared.isValid() || declared.toLongLong() == received);
  // onClose captures the reply, so it must be cleared before the delete; a later click on the
  // close button would otherwise use a dead pointer.
  if (progress) progress->onClose = nullptr;
  delete reply;
  return complete;
}

void UpdateCheck::checkVersion(bool report, bool ask, bool manual, bool snapshot) {
  std::string body;
  bool fetched = fetch(requestUrl(manual, snapshot), kReplyLimit, [&body](const char* data, size_t size) {
    body.append(data, size);
    return true;
  });
  // The shutdown test comes after fetch because the program may have begun to quit inside its
  // event loop. A failed fetch ends the check without a message.
  if (!fetched || window_.shuttingDown()) return;
  auto reply = parseUpdateReply(body);
  if (!reply) return;
  // Every state but "ok" needs the project closed first; when closeProject returns false the reply
  // is dropped and nothing is shown or downloaded.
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
  // A link takes precedence over a download: the page opens in the browser and the flow ends here,
  // also when the address is refused.
  if (!reply.link.empty()) {
    if (isWebAddress(reply.link)) window_.openUrl(reply.link);
    return;
  }
  // The folder is joined as plain text and so must end in "/". This stands before showOffer
  // because the history may contain "{download}", which expands to this path.
  downloadPath_ = programPaths().DownloadFolder + downloadFileName(reply.download);
  window_.QMainWindow::setEnabled(false);
  if (!updateWindow_) updateWindow_ = new UpdateWindow(&window_);
  updateWindow_->setLanguage();
  updateWindow_->showOffer(reply.version, expandPlaceholders(reply.history), reply.download);
  updateWindow_->show();
  window_.MousePointerWait(true);
  updateWindow_->setProgress(0.001);
  // The body goes to the disk as it arrives and is checked there: memory holds one piece at a time.
  PrivateDownload download;
  // The order matters: the address is checked before a file is made, and the file exists before
  // fetch writes to it. A failure at any step leads to the same branch below.
  bool fetched = isWebAddress(reply.download) && download.open(programPaths().DownloadFolder) &&
                 fetch(reply.download, kDownloadLimit,
                       [&download](const char* data, size_t size) { return download.write(data, size); },
                       updateWindow_);
  window_.MousePointerWait(false);
  if (!fetched) {
    updateWindow_->hide();
    window_.QMainWindow::setEnabled(true);
    if (showMessage(kRetrieveMessage, MB_YESNO | MB_ICONQUESTION) == ID_YES && isWebAddress(reply.download)) {
      window_.openUrl(reply.download);
    }
    endSteps();
    return;
  }
  // Whatever the server says about the file, only the release key's signature makes it acceptable.
  if (!verifyDescriptorSignature(download.fd(), reply.signature, publicKey_)) {
    showMessage(kSecurityMessage, MB_ICONEXCLAMATION, "Autoupdate");
    endSteps();
    return;
  }
  if (reply.target == "Framework") {
    closeProject();
    if (!download.copyOver(session().sFrameworkJarPath)) {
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
  if (!download.keepAs(downloadPath_) || !startInstaller(downloadPath_)) {
    showMessage("Update failed - the installer could not be started.", MB_ICONCRITICAL);
    endSteps();
    return;
  }
  endProgram();
}

// The common end of a download attempt that doesn't end the program. afterUpdate comes last
// because its default runs a dialog that blocks until closed, and the main window must be enabled
// and the update window hidden by then.
void UpdateCheck::endSteps() {
  // Classes read from the old framework jar must not outlive it: the next project reads them anew.
  jImport::instance().clearFrameworkClassCache();
  window_.QMainWindow::setEnabled(true);
  if (updateWindow_) updateWindow_->hide();
  if (afterUpdate) afterUpdate();
}

}  // namespace zantro::ide
