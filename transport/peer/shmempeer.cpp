// Test peer for the shared-memory transport: plays the virtual machine's side of the listener block,
// the attach handshake and the two rings, with a few scripted behaviours, and in bridge mode relays
// every packet to a real virtual machine's JDWP socket (converting between the two framings).
//
//   zantro_shmem_peer <listener> echo | idle | no-accept | bad-offsets | bad-length <n> | bridge <port>
//
// Prints "LISTENING" once the listener block is published. Removes its named objects when it ends
// normally or by SIGTERM; it ends by itself when the debugger's process ends.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "transport/namedobjects.h"
#include "transport/ring.h"
#include "transport/shmemlayout.h"

using namespace zantro::transport;
using namespace zantro::transport::shmem;

namespace {

std::vector<std::string> createdNames;
// Plain arrays filled in advance, so that the signal handler can remove the files without
// allocating memory; unlink itself may be called from a handler.
char cleanupPaths[16][128];
int cleanupCount = 0;

void remember(const std::string& name) {
  createdNames.push_back(name);
  // Names beyond the sixteenth are not recorded. A full run registers 11: the listener block and
  // its three helpers, the link block, and three objects for each of the two streams.
  if (cleanupCount < 16) std::snprintf(cleanupPaths[cleanupCount++], 128, "%s", namedObjectPath(name).c_str());
}

void removeAll() {
  for (int i = 0; i < cleanupCount; ++i) ::unlink(cleanupPaths[i]);
}

// Ends with _exit, because exit would run handlers and flush stdio, which is not allowed inside a
// signal handler.
void onTerm(int) {
  removeAll();
  ::_exit(0);
}

// Removes the names itself, since destroying the objects would only close them. Status 2 keeps
// such failures apart from the usage error, which returns 1.
[[noreturn]] void die(const char* what, int error) {
  std::fprintf(stderr, "shmem peer: %s: %s\n", what, std::strerror(error));
  removeAll();
  std::exit(2);
}

// Clearing the field and copying at most kNameField - 1 bytes guarantees a closing NUL; a longer
// name is cut.
void copyName(char* field, const std::string& name) {
  std::memset(field, 0, kNameField);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), kNameField - 1));
}

struct PeerStream {
  StreamBlock* block = nullptr;
  NamedMutex mutex;
  NamedEvent hasData;
  NamedEvent hasSpace;
};

void createStream(PeerStream& s, StreamBlock* block, const std::string& base) {
  s.block = block;
  const std::string names[3] = {base + "m", base + "d", base + "s"};
  // Names are remembered before the objects are created, so a SIGTERM between the two steps leaves
  // no file behind.
  for (const auto& n : names) remember(n);
  if (int e = s.mutex.create(names[0])) die("stream mutex", e);
  if (int e = s.hasData.create(names[1])) die("stream event", e);
  if (int e = s.hasSpace.create(names[2])) die("stream event", e);
  copyName(block->mutexName, names[0]);
  copyName(block->hasDataEventName, names[1]);
  copyName(block->hasSpaceEventName, names[2]);
  block->readOffset = 0;
  block->writeOffset = 0;
  block->isFull = 0;
}

// The virtual machine's view of a stream: it reads what the debugger writes and the other way round.
class PeerPort : public StreamPort {
 public:
  PeerPort(PeerStream& s, int debugger, bool reading) : s_(s), debugger_(debugger), reading_(reading) {}
  // Abandoned counts as success because the mutex is held in that case too and has to be unlocked
  // like any other.
  bool lock() override { return s_.mutex.lock() != NamedMutex::Lock::Failed; }
  void unlock() override { s_.mutex.unlock(); }
  // A reader waits for data and a writer for space; signalPeer uses the opposite event. There is
  // no time limit, but the debugger's pidfd is watched, so the wait returns false when that
  // process ends.
  bool waitForPeer() override {
    return waitForEvent(reading_ ? s_.hasData : s_.hasSpace, debugger_, -1, -1) == WaitResult::Event;
  }
  void signalPeer() override { (reading_ ? s_.hasSpace : s_.hasData).signal(); }
  bool linkOpen() override { return true; }

 private:
  // Held by reference: the stream must outlive the port.
  PeerStream& s_;
  int debugger_;
  bool reading_;
};

// The top byte is converted before the shift, because as a plain int a value of 0x80 or more would
// be shifted into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void putLe32(uint8_t* p, uint32_t v) {
  // The lowest byte goes first: 0x12345678 is stored as 78 56 34 12, and putBe32 stores it as 12
  // 34 56 78.
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void putBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

// Shared-memory framing (id, flags, command set and command or error code, data length, all
// little-endian) to the socket framing of the wire protocol (big-endian, whole length first).
std::vector<uint8_t> toSocketFraming(const std::vector<uint8_t>& p) {
  // The caller must pass a complete packet of 11 + dataLength bytes. The socket length counts the
  // header as well, so 5 data bytes give a length field of 16.
  const uint32_t dataLength = le32(&p[7]);
  std::vector<uint8_t> out(11 + dataLength);
  putBe32(&out[0], 11 + dataLength);
  putBe32(&out[4], le32(&p[0]));
  out[8] = p[4];
  // Flag 0x80 marks a reply, whose two bytes form one error code and must be swapped: 70 00
  // becomes 00 70. In a command they are two separate values and keep their order.
  if (p[4] & 0x80) {
    const uint16_t error = uint16_t(p[5] | p[6] << 8);
    out[9] = uint8_t(error >> 8);
    out[10] = uint8_t(error);
  } else {
    out[9] = p[5];
    out[10] = p[6];
  }
  // Pointer arithmetic instead of &p[11], since a packet without data has only 11 elements and no
  // element 11.
  std::memcpy(out.data() + 11, p.data() + 11, dataLength);
  return out;
}

std::vector<uint8_t> toSharedFraming(const std::vector<uint8_t>& p) {
  // Needs at least 11 bytes, or the subtraction would wrap; the bridge loop checks the length
  // before it calls this.
  const uint32_t dataLength = static_cast<uint32_t>(p.size() - 11);
  std::vector<uint8_t> out(p.size());
  putLe32(&out[0], be32(&p[4]));
  out[4] = p[8];
  if (p[8] & 0x80) {
    const uint16_t error = uint16_t(p[9] << 8 | p[10]);
    out[5] = uint8_t(error);
    out[6] = uint8_t(error >> 8);
  } else {
    out[5] = p[9];
    out[6] = p[10];
  }
  putLe32(&out[7], dataLength);
  std::memcpy(out.data() + 11, p.data() + 11, dataLength);
  return out;
}

bool readAll(int fd, uint8_t* p, size_t n) {
  while (n > 0) {
    // TCP may deliver fewer bytes than asked for, so the loop goes on until n are there; 0 means
    // that the other side closed the connection.
    ssize_t got = ::recv(fd, p, n, 0);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool sendAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the process
    // before its named objects are removed.
    ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

int connectToJvm(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) die("connect to the virtual machine", errno);
  static const char handshake[] = "JDWP-Handshake";
  uint8_t reply[kHandshakeSize];
  // The array also holds a closing NUL, so the size comes from kHandshakeSize and not from sizeof,
  // which would send one byte too many.
  if (!sendAll(fd, reinterpret_cast<const uint8_t*>(handshake), kHandshakeSize) ||
      !readAll(fd, reply, kHandshakeSize) || std::memcmp(reply, handshake, kHandshakeSize) != 0)
    die("handshake with the virtual machine", EPROTO);
  return fd;
}

// Instead of pausing forever: a peer whose debugger is gone has nothing left to do.
void waitForEnd(int process) {
  // A pidfd becomes readable when its process ends; the loop only repeats a poll that a signal
  // interrupted.
  pollfd p{process, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <listener> <mode> [argument]\n", argv[0]);
    return 1;
  }
  const std::string listenerName = argv[1];
  const std::string mode = argv[2];
  const long argument = argc > 3 ? std::strtol(argv[3], nullptr, 0) : 0;
  // Installed before the first object is created, so that an early signal also cleans up.
  std::signal(SIGTERM, onTerm);
  std::signal(SIGINT, onTerm);

  NamedMapping listenerMapping;
  remember(listenerName);
  if (int e = listenerMapping.create(listenerName, sizeof(ListenerBlock))) die("listener block", e);
  auto* listener = static_cast<ListenerBlock*>(listenerMapping.data());
  NamedMutex listenerMutex;
  NamedEvent acceptEvent, attachEvent;
  const std::string lm = listenerName + "-lm", ae = listenerName + "-ae", at = listenerName + "-at";
  remember(lm);
  remember(ae);
  remember(at);
  if (int e = listenerMutex.create(lm)) die("listener mutex", e);
  if (int e = acceptEvent.create(ae)) die("accept event", e);
  if (int e = attachEvent.create(at)) die("attach event", e);
  copyName(listener->mutexName, lm);
  copyName(listener->acceptEventName, ae);
  copyName(listener->attachEventName, at);
  listener->acceptingPid = static_cast<uint64_t>(::getpid());
  // The mode not-listening differs only here: it publishes a complete block with the flag at 0,
  // and an attach that comes anyway is handled like idle.
  listener->isListening = mode == "not-listening" ? 0 : 1;
  std::printf("LISTENING\n");
  // Flushed at once, because stdout is buffered when it goes to a pipe and whoever waits for the
  // line would not see it.
  std::fflush(stdout);

  // No debugger process is known yet that could be watched, so a limit of 60 seconds ends the wait
  // instead.
  if (waitForEvent(attachEvent, -1, -1, 60000) != WaitResult::Event) die("no attach", ETIMEDOUT);
  // Read only after the attach event, so the debugger has to store its pid before it signals.
  const pid_t debuggerPid = static_cast<pid_t>(listener->attachingPid);
  if (mode == "no-accept") {
    waitForEnd(static_cast<int>(::syscall(SYS_pidfd_open, debuggerPid, 0)));
    removeAll();
    return 0;
  }
  // For the listener "jvm" and the pid 4711 the link block is named "jvm.4711".
  const std::string linkName = listenerName + "." + std::to_string(debuggerPid);
  NamedMapping linkMapping;
  remember(linkName);
  if (int e = linkMapping.create(linkName, sizeof(LinkBlock))) die("link block", e);
  auto* link = static_cast<LinkBlock*>(linkMapping.data());
  PeerStream toDebugger, toVm;
  createStream(toDebugger, &link->toDebugger, listenerName + "-0");
  createStream(toVm, &link->toVirtualMachine, listenerName + "-1");
  int debugger = static_cast<int>(::syscall(SYS_pidfd_open, debuggerPid, 0));
  if (debugger < 0) die("debugger process", errno);
  // Signalled only when the link block, both streams and the names in them are complete, because
  // the debugger may open them as soon as it wakes.
  acceptEvent.signal();

  int jvm = mode == "bridge" ? connectToJvm(static_cast<int>(argument)) : -1;
  // Each port has one direction: in takes what the debugger wrote to toVm, out fills toDebugger.
  PeerPort in(toVm, debugger, true);
  PeerPort out(toDebugger, debugger, false);
  uint8_t handshake[kHandshakeSize];
  if (!streamRead(*toVm.block, in, handshake, kHandshakeSize) || std::memcmp(handshake, "JDWP-Handshake", 14) != 0)
    die("handshake", EPROTO);
  if (!streamWrite(*toDebugger.block, out, handshake, kHandshakeSize)) die("handshake reply", EPIPE);

  std::vector<uint8_t> packet;
  // A hostile peer acts only after the debugger has sent one packet, so the handshake reply is
  // known to have been delivered first.
  if (mode.rfind("bad-", 0) == 0 && readPacket(*toVm.block, in, packet) != PacketStatus::Complete) die("trigger", EPIPE);
  if (mode == "echo") {
    while (readPacket(*toVm.block, in, packet) == PacketStatus::Complete)
      if (!streamWrite(*toDebugger.block, out, packet.data(), packet.size())) break;
  } else if (mode == "bad-offsets") {
    // The offsets are changed under the mutex and then announced with hasData, so the debugger
    // wakes and meets them as if after an ordinary write.
    toDebugger.mutex.lock();
    toDebugger.block->readOffset = 7000;
    toDebugger.block->writeOffset = static_cast<int32_t>(argument);
    toDebugger.mutex.unlock();
    toDebugger.hasData.signal();
    waitForEnd(debugger);
  } else if (mode == "bad-length") {
    // A reply header with id 1 and error code 0. Bytes 7 to 10 receive the length from the command
    // line, and no data follows, whatever that length says.
    uint8_t header[kHeaderSize] = {1, 0, 0, 0, 0x80, 0, 0};
    putLe32(header + 7, static_cast<uint32_t>(argument));
    streamWrite(*toDebugger.block, out, header, kHeaderSize);
    waitForEnd(debugger);
  } else if (mode == "bridge") {
    // Each direction blocks in its own reads, so each needs its own thread. After the handshake
    // only this thread writes to toDebugger, while the main thread reads toVm.
    std::thread fromJvm([&] {
      std::vector<uint8_t> p;
      PeerPort writer(toDebugger, debugger, false);
      for (;;) {
        uint8_t head[4];
        if (!readAll(jvm, head, 4)) break;
        const uint32_t length = be32(head);
        // The length includes the 11 header bytes, so 11 is a packet without data and anything
        // less is malformed. The upper bound is checked before resize, so that a bad length cannot
        // demand a huge buffer.
        if (length < 11 || length > static_cast<uint32_t>(kMaxPacketData)) break;
        p.resize(length);
        std::memcpy(p.data(), head, 4);
        if (!readAll(jvm, p.data() + 4, length - 4)) break;
        std::vector<uint8_t> shared = toSharedFraming(p);
        if (!streamWrite(*toDebugger.block, writer, shared.data(), shared.size())) break;
      }
      ::shutdown(jvm, SHUT_RDWR);
    });
    while (readPacket(*toVm.block, in, packet) == PacketStatus::Complete) {
      std::vector<uint8_t> wire = toSocketFraming(packet);
      if (!sendAll(jvm, wire.data(), wire.size())) break;
    }
    ::shutdown(jvm, SHUT_RDWR);
    // The shutdown wakes the thread if it is blocked in recv. It must have ended before main
    // returns, because it uses main's local objects by reference, and a thread object destroyed
    // unjoined would terminate the program.
    fromJvm.join();
  } else {
    // idle: the test ends this process while the debugger waits in a read.
    waitForEnd(debugger);
  }
  removeAll();
  return 0;
}
