// The update check against a small HTTP server on 127.0.0.1, with a test key pair.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>

#include "ide/window/commandtable.h"
#include "ide/window/tests/gui_fixture.h"
#include "ide/window/updatecheck.h"
#include "ide/window/updatewindow.h"
#include "shell/programpaths.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "classpath/classimport.h"
#include "compiler/driver/compiler.h"
#include "ide/window/shell.h"

namespace zantro::ide::test {
namespace {

// Runs the update check against an HTTP server inside the test process, with downloads signed by a
// key pair made anew for each test. Typically a test puts a version reply and a download into the
// server's pages, sets the answer for the boxes, calls checkVersion, and then looks at the jar,
// the boxes shown, the requests received and the hooks called. Server and check share one thread,
// so the server answers only while the check lets the event loop run. SetUp points the
// process-wide jar path and download folder into the test's own folder, and TearDown puts them
// back.
struct KeyPair {
  std::string publicPem;
  EVP_PKEY* key = nullptr;
  KeyPair() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer and the text has no terminating null, so it is
    // copied by length before BIO_free releases it.
    long size = BIO_get_mem_data(bio, &data);
    publicPem.assign(data, static_cast<size_t>(size));
    BIO_free(bio);
  }
  ~KeyPair() { EVP_PKEY_free(key); }
  // Gives the Ed25519 signature of the data as one line of base64, the form offer puts into the
  // reply's signature element.
  std::string sign(const std::string& data) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so the digest argument has to be null, and the data must go
    // through the one-shot EVP_DigestSign rather than in pieces.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
    size_t length = 0;
    // With no output buffer this call only reports the signature's length; the second call signs.
    EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    std::vector<unsigned char> signature(length);
    EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(context);
    // Every 3 bytes begun become 4 characters, and EVP_EncodeBlock adds a null: a 64-byte
    // signature needs 4 * 22 + 1 = 89 bytes here and is cut back to 88 by the resize below.
    std::string base64(4 * ((length + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), signature.data(), static_cast<int>(length));
    base64.resize(static_cast<size_t>(n));
    return base64;
  }
};

// Serves fixed bodies by path; a body may claim a longer Content-Length than it sends (a cut transfer).
class TinyServer : public QTcpServer {
 public:
  struct Page {
    std::string body;
    // A negative value announces the true size, body times repeat; any other value is sent as it
    // stands, whatever the body's size.
    long declaredLength = -1;
    size_t repeat = 1;   // the body sent this many times, a piece whenever the socket has room
    bool hold = false;   // the request is taken and never answered
  };
  std::map<std::string, Page> pages;
  // The targets in order of arrival, each with its query, so tests can count the requests and look
  // at their parameters.
  std::vector<std::string> requests;

  TinyServer() {
    app();  // the server's socket needs the application's event loop
    // Port 0 lets the system pick a free port, which base() reads back, so tests running side by
    // side do not collide.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) {
        auto answer = [this, socket] {
          // Peeking leaves a partly received request in the socket until its closing empty line is
          // there. It also makes extra calls harmless: once readAll has taken the request, the
          // next call finds no end of header and returns.
          if (!socket->peek(65536).contains("\r\n\r\n")) return;
          QByteArray request = socket->readAll();
          std::string line = request.left(request.indexOf('\r')).toStdString();
          // Cuts the target out of the request line: in "GET /a?b=1 HTTP/1.1" the last space is at
          // 10, so 6 characters from position 4 give "/a?b=1". The page is then looked up without
          // the query.
          std::string target = line.substr(4, line.rfind(' ') - 4);
          requests.push_back(target);
          std::string path = target.substr(0, target.find('?'));
          auto found = pages.find(path);
          // The request is already recorded at this point, so a test can see that a held request
          // arrived although its socket stays open and silent.
          if (found != pages.end() && found->second.hold) return;
          std::string body = found == pages.end() ? "" : found->second.body;
          size_t repeat = found == pages.end() ? 1 : found->second.repeat;
          long length = found == pages.end() || found->second.declaredLength < 0
                            ? static_cast<long>(body.size() * repeat)
                            : found->second.declaredLength;
          std::string head = std::string(found == pages.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                             "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
          if (repeat == 1) {
            // disconnectFromHost closes only after the queued bytes are written, so the client
            // gets the whole body. If the head announced more than that, the close is what cuts
            // the transfer short.
            socket->write(QByteArray::fromStdString(head + body));
            socket->disconnectFromHost();
            return;
          }
          socket->write(QByteArray::fromStdString(head));
          // The counter is shared because connect stores a copy of the lambda: the direct call
          // below and the calls from bytesWritten must count down the same number.
          auto left = std::make_shared<size_t>(repeat);
          auto more = [socket, piece = QByteArray::fromStdString(body), left] {
            // Stops queuing once four pieces wait in the socket. The server's buffers belong to
            // the same process whose memory the large download test measures, so queuing all the
            // pieces at once would spoil that figure.
            while (*left > 0 && socket->bytesToWrite() < 4 * piece.size()) {
              socket->write(piece);
              --*left;
            }
            if (*left == 0 && socket->bytesToWrite() == 0) socket->disconnectFromHost();
          };
          connect(socket, &QTcpSocket::bytesWritten, socket, more);
          more();
        };
        connect(socket, &QTcpSocket::readyRead, socket, answer);
        answer();  // the request may have arrived before the connection was taken
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(serverPort()); }
};

class UpdateTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    savedJar_ = session().sFrameworkJarPath;
    jar_ = folder_ / "fw" / "Zantro.jar";
    writeFile(jar_, "old framework");
    // The update writes to the jar the session names, so this must be the test's file before a
    // check runs.
    session().sFrameworkJarPath = jar_.string();
    // The test's own download folder: tests running beside it download into theirs, not into the one
    // folder every process of the system's temporary folder shares.
    savedDownloads_ = programPaths().DownloadFolder;
    programPaths().DownloadFolder = (folder_ / "download").string() + "/";
    check_ = std::make_unique<UpdateCheck>(*window_, settings_, server_.base(), keys_.publicPem);
    check_->afterUpdate = [] {};
    // Counts the calls instead of ending the process, which would take the test run with it.
    check_->endProgram = [this] { ended_++; };
  }
  void TearDown() override {
    session().sFrameworkJarPath = savedJar_;
    // The check was built on *window_ and the settings, so it goes before the base class tears its
    // fixture down.
    check_.reset();
    programPaths().DownloadFolder = savedDownloads_;
    WindowTest::TearDown();
  }
  // Sets up an obsolete framework as the version reply, with the given signature, and the page its
  // download address leads to. Signature and page are independent, so a test can pair a signature
  // with bytes it does not fit.
  void offer(const std::string& signature, const TinyServer::Page& download) {
    server_.pages["/version.php"] = {"<zantro state=\"obsolete\" target=\"Framework\"><version>9.9</version><info>New!</info>"
                                     "<history>9.9: faster\r\nInstalled in {app}</history>"
                                     "<download>" + server_.base() + "/Zantro.jar</download><signature>" + signature +
                                     "</signature></zantro>"};
    server_.pages["/Zantro.jar"] = download;
  }

  KeyPair keys_;
  TinyServer server_;
  std::string savedJar_;
  std::string savedDownloads_;
  fs::path jar_;
  std::unique_ptr<UpdateCheck> check_;
  int ended_ = 0;
};

TEST_F(UpdateTest, aSignedFrameworkReplacesTheOldJarShowingTheOfferInTheUpdateWindow) {
  const std::string fresh(5000, 'n');
  // A project read framework classes from the old jar.
  session().sFrameworkJarPath = savedJar_;
  writeFile(folder_ / "p" / "P.zan", projectXml("P", {"Module1.jsrc"}));
  writeFile(folder_ / "p" / "Module1.jsrc", sourceXml("Module1", "Module", "Public Sub main(ByJava args() as String)\r\n  MsgBox \"x\"\r\nEnd Sub\r\n"));
  ASSERT_TRUE(openProject(folder_ / "p" / "P.zan"));
  // Compiling fills the framework class cache. The check for a non-empty cache below gives the
  // later check for an empty one its meaning.
  theCompiler().compile(*getProject(), window_->ExecutionPath(), FW_WRITE_CLASS, false, true);
  // Back to the test's jar before the update runs; otherwise the update would replace the
  // framework the session really uses.
  session().sFrameworkJarPath = jar_.string();
  ASSERT_GT(jImport::instance().frameworkClassCache().size(), 0u);
  offer(keys_.sign(fresh), {fresh});
  answer_ = ID_YES;
  check_->checkVersion(true, true, true, false);
  // One request for the version reply and one for the jar.
  EXPECT_EQ(server_.requests.size(), 2u);
  EXPECT_EQ(readFile(jar_), fresh);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), "Update completed successfully!");
  // The update window showed the offer with its history and the whole download, and is hidden again.
  UpdateWindow* shown = check_->updateWindow();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->version()->text().toStdString(), "9.9");
  EXPECT_EQ(shown->history()->toPlainText().toStdString(), "9.9: faster\nInstalled in " + programPaths().ProgramFolder);
  EXPECT_EQ(shown->download()->text().toStdString(), server_.base() + "/Zantro.jar");
  EXPECT_EQ(shown->percent()->text().toStdString(), "100.00 %");
  EXPECT_EQ(shown->topic()->text().toStdString(), "An update for Zantro is available.");
  EXPECT_FALSE(shown->isVisible());
  EXPECT_TRUE(window_->isEnabled());
  // Classes read from the old jar are forgotten.
  EXPECT_EQ(jImport::instance().frameworkClassCache().size(), 0u);
  // Nothing but the jar is left in its folder (the download went through a temporary file there).
  int files = 0;
  for (const auto& entry : fs::directory_iterator(jar_.parent_path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(UpdateTest, aWrongSignatureOrACutDownloadKeepsTheOldJar) {
  const std::string fresh(5000, 'n');
  struct Case {
    const char* what;
    std::string signature;
    TinyServer::Page download;
    const char* message;
  };
  const std::string security = "Checksum Error. Zantro will cancel this update for security reasons!";
  // The last two cases send the same 3000 of 5000 bytes. "cut body" announces 3000, so the
  // transfer completes and the signature fails; "short of its length" announces 5000, so the
  // transfer itself fails and the Download-Manager question comes instead.
  const Case cases[] = {
      {"signature of other bytes", keys_.sign("something else"), {fresh}, security.c_str()},
      {"no signature", "", {fresh}, security.c_str()},
      {"cut body", keys_.sign(fresh), {fresh.substr(0, 3000)}, security.c_str()},
      {"short of its length", keys_.sign(fresh), {fresh.substr(0, 3000), 5000},
       "There was an error while retrieving the data from the server. Do you like to try it with your default "
       "Download-Manager?"},
  };
  for (const Case& c : cases) {
    offer(c.signature, c.download);
    // The hook below tells the first box from later ones by the size of this list, so each case
    // has to start with it empty.
    messages_.clear();
    answer_ = ID_YES;
    window_->messageHook = [this](std::string_view prompt, int, std::string_view) {
      messages_.emplace_back(prompt);
      // Yes accepts the offered update; No answers whatever follows, such as the question about
      // the Download-Manager.
      return messages_.size() == 1 ? int(ID_YES) : int(ID_NO);
    };
    check_->checkVersion(true, true, true, false);
    EXPECT_EQ(readFile(jar_), "old framework") << c.what;
    ASSERT_FALSE(messages_.empty()) << c.what;
    EXPECT_EQ(messages_.back(), c.message) << c.what;
  }
}

TEST_F(UpdateTest, anInstallerIsTheVerifiedFileItselfNeverTheServersCommand) {
  const std::string installer = "#!/bin/sh\nexit 0\n";
  // The reply tries to steer the check with a "/../" in the address and a shell command to
  // execute. The expectations below want only the plain file name, inside the download folder, to
  // reach startInstaller.
  server_.pages["/version.php"] = {"<zantro state=\"obsolete\" target=\"Setup\"><info>New!</info><download>" + server_.base() +
                                   "/../setup.sh</download><execute>/bin/sh</execute><executeparam>-c 'rm -rf {app}'"
                                   "</executeparam><signature>" + keys_.sign(installer) + "</signature></zantro>"};
  server_.pages["/setup.sh"] = {installer};
  std::vector<std::string> started;
  check_->startInstaller = [&started](const std::string& path) {
    started.push_back(path);
    return true;
  };
  answer_ = ID_YES;
  check_->checkVersion(true, true, true, false);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(fs::path(started[0]).filename(), "setup.sh");
  EXPECT_EQ(fs::path(started[0]).parent_path().string() + "/", programPaths().DownloadFolder);
  EXPECT_EQ(readFile(started[0]), installer);
  EXPECT_EQ(ended_, 1);
  fs::remove(started[0]);
  // An installer that fails its signature is neither written nor started.
  server_.pages["/setup.sh"] = {"#!/bin/sh\nexit 1\n"};
  started.clear();
  check_->checkVersion(true, true, true, false);
  EXPECT_TRUE(started.empty());
  // Still the 1 from the first round: the refused installer did not end the program.
  EXPECT_EQ(ended_, 1);
}

TEST_F(UpdateTest, theRequestEncodesItsValuesAndAnOkReplyReportsOnlyWhenAsked) {
  server_.pages["/version.php"] = {"<zantro state=\"ok\"/>"};
  check_->checkVersion(false, true, false, false);
  EXPECT_TRUE(messages_.empty());
  check_->checkVersion(true, true, true, true);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "No updates available!");
  ASSERT_EQ(server_.requests.size(), 2u);
  // The ampersands on both sides pin the whole value, so "auto=yes" would not match.
  EXPECT_NE(server_.requests[0].find("&auto=y&"), std::string::npos);
  EXPECT_NE(server_.requests[1].find("&auto=f&"), std::string::npos);
  EXPECT_NE(server_.requests[1].find("&snapshot=y&"), std::string::npos);
  // The accented letter is encoded as its two UTF-8 bytes, C3 and A9.
  EXPECT_EQ(percentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(UpdateTest, everyTextOfTheReplyIsBoundedAndAnOversizedReplyIsRefused) {
  const std::string huge(200000, 'x');
  const std::string address = "http://example.org/" + huge;
  auto reply = parseUpdateReply("<zantro state=\"info\" target=\"" + huge + "\"><version>" + huge + "</version><info>" +
                                huge + "</info><history>" + huge + "</history><checksum>" + huge + "</checksum><download>" +
                                address + "</download><link>" + address + "</link><signature>" + huge +
                                "</signature></zantro>");
  ASSERT_TRUE(reply);
  struct Value {
    const char* what;
    const std::string& value;
    size_t most;
  };
  // Each text goes in with at least 200000 characters. Info may keep at most 12288 bytes, history
  // 196608 and version 192; a bound of 0 means the value has to come back empty rather than
  // shortened.
  const Value values[] = {
      {"info", reply->info, 4096 * 3}, {"history", reply->history, 65536 * 3}, {"version", reply->version, 64 * 3},
      {"target", reply->target, 0},    {"checksum", reply->checksum, 0},       {"download", reply->download, 0},
      {"link", reply->link, 0},        {"signature", reply->signature, 0},
  };
  for (const Value& v : values) EXPECT_LE(v.value.size(), v.most) << v.what;
  EXPECT_EQ(reply->state, "info");

  // A reply that is no small document is not read to its end, and nothing of it is shown.
  server_.pages["/version.php"] = {"<zantro state=\"info\"><info>" + std::string(2 * 1024 * 1024, 'y') + "</info></zantro>"};
  check_->checkVersion(true, true, true, false);
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(messages_.empty()) << messages_.front().size();
}

// The process's private memory (the file pages a verification maps are the disk's, not counted).
long anonymousKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The prefix is 8 characters long; stol skips the blanks after it and stops before the unit.
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
  }
  return -1;
}

TEST_F(UpdateTest, aLargeDownloadGoesToADiskFileAndIsVerifiedThereNotInMemory) {
  const std::string piece(1024 * 1024, 'z');
  const size_t megabytes = 96;
  std::string signature;
  {
    // The whole content exists only inside this block, to be signed, and is freed before the
    // starting figure is taken.
    std::string whole;
    whole.reserve(piece.size() * megabytes);
    for (size_t i = 0; i < megabytes; ++i) whole += piece;
    signature = keys_.sign(whole);
  }
  // The length of -1 makes the server announce the true size, 96 pieces of 1 MiB or 100663296
  // bytes.
  offer(signature, {piece, -1, megabytes});
  answer_ = ID_YES;
  // The private memory, looked at again and again while the download runs.
  const long before = anonymousKilobytes();
  long peak = before;
  QTimer sampler;
  // The timer fires during checkVersion because the check runs the event loop while it waits. The
  // final reading below covers growth after the last tick.
  QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak, anonymousKilobytes()); });
  sampler.start(2);
  check_->checkVersion(true, true, true, false);
  sampler.stop();
  const long grown = std::max(peak, anonymousKilobytes()) - before;
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), "Update completed successfully!");
  EXPECT_EQ(fs::file_size(jar_), piece.size() * megabytes);
  // The limit is 32 MiB, a third of the download, so holding the whole file in memory would exceed
  // it.
  EXPECT_LT(grown, 32 * 1024) << "the download took " << grown / 1024 << " MB of memory";
  // Nothing of the download is left beside the release it became.
  for (const auto& entry : fs::directory_iterator(programPaths().DownloadFolder)) {
    EXPECT_NE(entry.path().filename().string().rfind(".download.", 0), 0u) << entry.path();
  }
}

TEST_F(UpdateTest, exitChosenWhileTheStartUpCheckWaitsEndsTheStartUp) {
  // The last value holds the request, so the check is still waiting when Exit is chosen.
  server_.pages["/version.php"] = {"", -1, 1, true};
  writeFile(folder_ / "p" / "P.zan", projectXml("P", {"Module1.jsrc"}));
  writeFile(folder_ / "p" / "Module1.jsrc", sourceXml("Module1", "Module", "Public Sub main()\r\nEnd Sub\r\n"));
  // The request must have arrived before Exit is chosen: wait for it inside the check.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, window_.get(), [this, &poll] {
    if (server_.requests.empty()) return;
    // Stopped before Exit runs, so that later ticks do not choose it again.
    poll.stop();
    window_->execute(CMD_EXIT);
  });
  poll.start(20);
  // False tells the caller that the start-up ended: the project named here must not be opened, and
  // the shutdown has run once.
  EXPECT_FALSE(finishStartUp(*window_, settings_, check_.get(), (folder_ / "p" / "P.zan").string()));
  EXPECT_EQ(shutdowns_, 1);
  EXPECT_FALSE(isProjectLoaded());
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace zantro::ide::test
