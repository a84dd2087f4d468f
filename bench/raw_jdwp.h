#pragma once
// A plain JDWP client over a blocking socket: the yardstick the debugger benches measure against. It sends
// the commands a debugger front end needs for a breakpoint stop and a step, and nothing more.
#include <QHostAddress>
#include <QTcpServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jdwp/jdwp.h"

namespace zantro::bench {

using namespace zantro::jdwp;

inline int freePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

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
    return handshake();
  }
  // Takes the connection that the VM's agent made to a listening socket of the caller (its descriptor,
  // closed with the client) and shakes hands on it.
  bool adopt(int fd) {
    fd_ = fd;
    return handshake();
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

  // From the VM's start to a breakpoint on the line of the class's main method (every id 8 bytes wide, as
  // on the VMs at hand); the thread that stopped there, 0 when it did not.
  uint64_t runToLine(const std::string& className, int line) {
    command(1, 7, {});  // IDSizes
    event(EK_VM_START);
    std::string prepare = std::string(1, EK_CLASS_PREPARE) + std::string(1, SS_All) + numberToBytes(1, 4) +
                          std::string(1, MK_ClassMatch) + jdwpString(className);
    command(15, 1, prepare);
    command(1, 9, {});
    std::string prepared = event(EK_CLASS_PREPARE);
    // suspend policy, count, kind, request id, thread, tag, class id
    uint64_t classID = readNumber(prepared, 1 + 4 + 1 + 4 + 8 + 1, 8);
    // The readers look into the reply texts: those must outlive them.
    const std::string methods = command(2, 5, numberToBytes(classID, 8));
    ByteReader r(methods);
    uint32_t n = r.int32();
    uint64_t mainID = 0;
    for (uint32_t i = 0; i < n && !r.failed(); ++i) {
      uint64_t id = r.number(8);
      std::string name = r.string();
      r.string();
      r.int32();
      if (name == "main") mainID = id;
    }
    const std::string table = command(6, 1, numberToBytes(classID, 8) + numberToBytes(mainID, 8));
    ByteReader lines(table);
    lines.number(8);
    lines.number(8);
    uint32_t rows = lines.int32();
    uint64_t index = 0;
    bool found = false;
    for (uint32_t i = 0; i < rows && !lines.failed(); ++i) {
      uint64_t at = lines.number(8);
      if (static_cast<int>(lines.int32()) == line && !found) {
        index = at;
        found = true;
      }
    }
    if (!found) return 0;
    std::string bp = std::string(1, EK_BREAKPOINT) + std::string(1, SS_All) + numberToBytes(1, 4) +
                     std::string(1, MK_LocationOnly) + std::string(1, TT_CLASS) + numberToBytes(classID, 8) +
                     numberToBytes(mainID, 8) + numberToBytes(index, 8);
    command(15, 1, bp);
    command(1, 9, {});
    std::string hit = event(EK_BREAKPOINT);
    return hit.empty() ? 0 : readNumber(hit, 1 + 4 + 1 + 4, 8);
  }

  // One line step of the thread as a debugger makes it: the step request (with the class excludes) is
  // awaited, the resume and the clearing of the request are not.
  void step(uint64_t thread, int depth, const std::vector<std::string>& excludes) {
    std::string req = std::string(1, EK_SINGLE_STEP) + std::string(1, SS_All) + numberToBytes(1 + excludes.size(), 4) +
                      std::string(1, MK_Step) + numberToBytes(thread, 8) + numberToBytes(SS_LINE, 4) +
                      numberToBytes(static_cast<uint64_t>(depth), 4);
    for (const std::string& e : excludes) req += std::string(1, MK_ClassExclude) + jdwpString(e);
    std::string reply = command(15, 1, req);
    uint32_t requestID = static_cast<uint32_t>(readNumber(reply, 0, 4));
    post(1, 9, {});
    event(EK_SINGLE_STEP);
    post(15, 2, std::string(1, EK_SINGLE_STEP) + numberToBytes(requestID, 4));
  }

 private:
  bool handshake() {
    if (fd_ < 0) return false;
    // Small commands one behind the other: without this the second waits for the first one's ACK.
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    writeAll("JDWP-Handshake");
    return readExactly(14) == "JDWP-Handshake";
  }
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

}  // namespace zantro::bench
