// The debugger client's round trip against raw JDWP on the same JVM: a breakpoint stop and two steps
// over, repeated. The raw side is a plain blocking socket client sending the same commands in the same
// way (step request with the same class excludes and awaited; resume and clear not); the client side is JDWPHandler and JXMachine as the
// IDE drives them. Prints the time per round trip of each and their ratio.
//
//   zantro_jdwp_bench <java> <class folder> [round trips]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "jdwp/jdwp.h"
#include "transport/connection.h"

using namespace zantro::jdwp;

namespace {

constexpr int kBreakLine = 6;
const std::vector<std::string> kExcludes = {"java.*", "javax.*", "sun.*", "com.sun.*", "VBA.*", "Form", "jdk.*"};

int freePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

std::string agentParams(int port, const std::string& classes) {
  return "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:" + std::to_string(port) +
         " -cp " + classes + " Loop";
}

// ---- raw JDWP over a blocking socket ----

class RawClient {
 public:
  bool connectTo(int port) {
    for (int i = 0; i < 200; ++i) {
      fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) break;
      ::close(fd_);
      fd_ = -1;
      usleep(20000);
    }
    if (fd_ < 0) return false;
    // Small commands one behind the other: without this the second waits for the first one's ACK.
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    writeAll("JDWP-Handshake");
    return readExactly(14) == "JDWP-Handshake";
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Sends a command without waiting for its reply (which is skipped when it comes); its id.
  uint32_t post(uint8_t set, uint8_t cmd, const std::string& data) {
    uint32_t id = ++nextId_;
    writeAll(numberToBytes(data.size() + 11, 4) + numberToBytes(id, 4) + std::string(1, '\0') +
             std::string(1, static_cast<char>(set)) + std::string(1, static_cast<char>(cmd)) + data);
    return id;
  }
  // Sends a command and returns the data of its reply; events that come first are kept.
  std::string command(uint8_t set, uint8_t cmd, const std::string& data) {
    uint32_t id = post(set, cmd, data);
    for (;;) {
      std::string p = readPacket();
      if (p.empty()) return {};
      if (static_cast<uint8_t>(p[8]) == 0x80 && readNumber(p, 4, 4) == id) return p.substr(11);
      events_.push_back(p.substr(11));
    }
  }
  // The data of the next event command whose first event has the kind.
  std::string event(uint8_t kind) {
    for (;;) {
      std::string e;
      if (!events_.empty()) {
        e = events_.front();
        events_.erase(events_.begin());
      } else {
        std::string p = readPacket();
        if (p.empty()) return {};
        if (static_cast<uint8_t>(p[8]) == 0x80) continue;
        e = p.substr(11);
      }
      if (e.size() > 5 && static_cast<uint8_t>(e[5]) == kind) return e;
    }
  }

 private:
  void writeAll(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      ssize_t n = ::send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  std::string readExactly(size_t n) {
    std::string s(n, '\0');
    size_t got = 0;
    while (got < n) {
      ssize_t r = ::recv(fd_, s.data() + got, n - got, 0);
      if (r <= 0) return {};
      got += static_cast<size_t>(r);
    }
    return s;
  }
  std::string readPacket() {
    std::string head = readExactly(11);
    if (head.empty()) return {};
    uint64_t len = readNumber(head, 0, 4);
    if (len < 11) return {};
    return head + readExactly(len - 11);
  }
  int fd_ = -1;
  uint32_t nextId_ = 0;
  std::vector<std::string> events_;
};

std::string excludeModifiers() {
  std::string s;
  for (const std::string& e : kExcludes) s += std::string(1, MK_ClassExclude) + jdwpString(e);
  return s;
}

double rawRoundTrip(const std::string& java, const std::string& classes, int rounds) {
  int port = freePort();
  zantro::Connection process;
  process.createProcess(QString::fromStdString(java), QString::fromStdString(agentParams(port, classes)), false, false);
  RawClient c;
  if (!c.connectTo(port)) return -1;
  c.command(1, 7, {});  // IDSizes: every width is 8 on these VMs
  c.event(EK_VM_START);
  std::string prepare = std::string(1, EK_CLASS_PREPARE) + std::string(1, SS_All) + numberToBytes(1, 4) +
                        std::string(1, MK_ClassMatch) + jdwpString("Loop");
  c.command(15, 1, prepare);
  c.command(1, 9, {});
  std::string prepared = c.event(EK_CLASS_PREPARE);
  // suspend policy, count, kind, request id, thread, tag, class id
  uint64_t classID = readNumber(prepared, 1 + 4 + 1 + 4 + 8 + 1, 8);
  std::string methods = c.command(2, 5, numberToBytes(classID, 8));
  ByteReader r(methods);
  uint32_t n = r.int32();
  uint64_t mainID = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t id = r.number(8);
    std::string name = r.string();
    r.string();
    r.int32();
    if (name == "main") mainID = id;
  }
  ByteReader lines(c.command(6, 1, numberToBytes(classID, 8) + numberToBytes(mainID, 8)));
  lines.number(8);
  lines.number(8);
  uint32_t rows = lines.int32();
  uint64_t index = 0;
  for (uint32_t i = 0; i < rows; ++i) {
    uint64_t at = lines.number(8);
    if (static_cast<int>(lines.int32()) == kBreakLine) index = at;
  }
  std::string bp = std::string(1, EK_BREAKPOINT) + std::string(1, SS_All) + numberToBytes(1, 4) +
                   std::string(1, MK_LocationOnly) + std::string(1, TT_CLASS) + numberToBytes(classID, 8) +
                   numberToBytes(mainID, 8) + numberToBytes(index, 8);
  c.command(15, 1, bp);
  c.command(1, 9, {});
  std::string hit = c.event(EK_BREAKPOINT);
  uint64_t thread = readNumber(hit, 1 + 4 + 1 + 4, 8);
  auto step = [&] {
    std::string req = std::string(1, EK_SINGLE_STEP) + std::string(1, SS_All) +
                      numberToBytes(1 + kExcludes.size(), 4) + std::string(1, MK_Step) + numberToBytes(thread, 8) +
                      numberToBytes(SS_LINE, 4) + numberToBytes(SD_OVER, 4) + excludeModifiers();
    std::string reply = c.command(15, 1, req);
    uint32_t requestID = static_cast<uint32_t>(readNumber(reply, 0, 4));
    c.post(1, 9, {});
    c.event(EK_SINGLE_STEP);
    c.post(15, 2, std::string(1, EK_SINGLE_STEP) + numberToBytes(requestID, 4));
  };
  // As the IDE's client does: the step request is awaited, resume and clear are not.
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) {
    step();
    step();
    c.post(1, 9, {});
    c.event(EK_BREAKPOINT);
  }
  double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / rounds;
  c.command(1, 10, numberToBytes(0, 4));
  process.closeProcess();
  return ms;
}

// ---- the client ----

// Runs the event loop until the machine has reported `count` stops and stands suspended.
void waitForStops(JXMachine& m, int& stops, int count) {
  QEventLoop loop;
  auto check = [&] {
    if (stops >= count && m.JVMState() == VMSuspend) loop.quit();
  };
  QObject::connect(&m, &JXMachine::VMStateChanged, &loop, check);
  QObject::connect(&m, &JXMachine::Breakpoint, &loop, check, Qt::QueuedConnection);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (stops < count || m.JVMState() != VMSuspend) loop.exec();
}

double clientRoundTrip(const std::string& java, const std::string& classes, int rounds) {
  int port = freePort();
  JDWPHandler h;
  JXMachine& m = h.myJVM();
  m.setTargetClassName({"Loop"});
  m.setExcludeClassName({kExcludes.begin(), kExcludes.end() - 1});
  m.addBreakpoint("Loop", kBreakLine);
  int stops = 0;
  QObject::connect(&m, &JXMachine::Breakpoint, [&stops] { ++stops; });
  if (!h.startVM(java, agentParams(port, classes), "", false, false, 1000, "127.0.0.1", std::to_string(port), true))
    return -1;
  waitForStops(m, stops, 1);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) {
    m.ResumeVMStepByStep(false, 0, SD_OVER);
    waitForStops(m, stops, 3 * i + 2);
    m.ResumeVMStepByStep(false, 0, SD_OVER);
    waitForStops(m, stops, 3 * i + 3);
    m.ResumeVM();
    waitForStops(m, stops, 3 * i + 4);
  }
  if (stops != 3 * rounds + 1) return -1;
  double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / rounds;
  h.exitProcess();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_jdwp_bench <java> <class folder> [round trips]\n");
    return 2;
  }
  int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
  // A warm-up of each side first, so that both measure a VM whose JDWP paths are compiled.
  rawRoundTrip(argv[1], argv[2], 20);
  double raw = rawRoundTrip(argv[1], argv[2], rounds);
  clientRoundTrip(argv[1], argv[2], 20);
  double client = clientRoundTrip(argv[1], argv[2], rounds);
  if (raw <= 0 || client <= 0) {
    std::fprintf(stderr, "a run failed (raw %.3f, client %.3f)\n", raw, client);
    return 1;
  }
  std::printf("breakpoint -> step -> step, %d round trips\n", rounds);
  std::printf("  raw JDWP socket client: %8.3f ms per round trip\n", raw);
  std::printf("  debugger client:        %8.3f ms per round trip\n", client);
  std::printf("  ratio client / raw:     %8.2f (goal: at most 2)\n", client / raw);
  return 0;
}
