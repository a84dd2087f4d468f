#include "transport/socketlink.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "transport/connection.h"
#include "transport/linkevents.h"

namespace zantro::transport {
namespace {

// A send that the socket cannot take at once waits this long for room before it gives up.
constexpr int kSendStallMs = 10000;

// The inode and owner of the IPv4 TCP socket with this local and remote end, from the kernel's table.
bool findSocket(const sockaddr_in& local, const sockaddr_in& remote, unsigned long& inode, uid_t& uid) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    unsigned localIp = 0, localPort = 0, remoteIp = 0, remotePort = 0, state = 0, lineUid = 0;
    unsigned long lineInode = 0;
    // sl local rem st queues timer retransmits uid timeout inode
    if (std::sscanf(line.c_str(), " %*d: %8X:%4X %8X:%4X %2X %*X:%*X %*X:%*X %*X %u %*d %lu", &localIp, &localPort,
                    &remoteIp, &remotePort, &state, &lineUid, &lineInode) != 7)
      continue;
    if (localIp != local.sin_addr.s_addr || localPort != ntohs(local.sin_port) ||
        remoteIp != remote.sin_addr.s_addr || remotePort != ntohs(remote.sin_port))
      continue;
    inode = lineInode;
    uid = static_cast<uid_t>(lineUid);
    return true;
  }
  return false;
}

// Whether the process holds the socket of that inode among its descriptors.
bool processHoldsSocket(long long pid, unsigned long inode) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  DIR* fds = ::opendir(folder.c_str());
  if (!fds) return false;
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  bool found = false;
  char target[64];
  while (dirent* entry = ::readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    ssize_t n = ::readlinkat(::dirfd(fds), entry->d_name, target, sizeof target);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == wanted) {
      found = true;
      break;
    }
  }
  ::closedir(fds);
  return found;
}

}  // namespace

bool peerIsOwnProcess(int fd, long long pid) {
  if (pid <= 0) return false;
  sockaddr_in mine{}, peer{};
  socklen_t length = sizeof mine;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &length) != 0 || mine.sin_family != AF_INET) return false;
  length = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) return false;
  // The peer's socket is the one whose local end is our remote end, and the other way round.
  unsigned long inode = 0;
  uid_t owner = 0;
  if (!findSocket(peer, mine, inode, owner) || inode == 0) return false;
  return owner == ::geteuid() && processHoldsSocket(pid, inode);
}

SocketLink& socketLink() {
  static SocketLink link;
  return link;
}

SocketLink::~SocketLink() {
  target_ = nullptr;
  close();
}

void SocketLink::setError(const char* format, int code) { error_ = QString::asprintf(format, code); }

bool SocketLink::connect(const QString& host, int port, Connection* target) {
  // A link still open (connecting or connected) is closed rather than leaked.
  close();
  target_ = target;
  if (!target) {
    setError("ERROR (select): %d\n", EINVAL);
    return false;
  }
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    setError("ERROR (select): %d\n", errno);
    return false;
  }
  // JDWP is request and reply in small packets: without this a command sent right behind another waits
  // for the peer's delayed acknowledgement.
  int noDelay = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (port < 0 || port > 65535 || ::inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr) != 1) {
    setError("ERROR (connect): %d\n", EINVAL);
    close();
    return false;
  }
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
    setError("ERROR (connect): %d\n", errno);
    close();
    return false;
  }
  readNotifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Read));
  readNotifier_->setEnabled(false);
  QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
  writeNotifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Write));
  QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] { onWritable(); });
  return true;
}

int SocketLink::listen(Connection* target, std::function<long long()> expectedPid) {
  close();
  target_ = target;
  if (!target) {
    setError("ERROR (listen): %d\n", EINVAL);
    return 0;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    setError("ERROR (listen): %d\n", errno);
    return 0;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 8) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    setError("ERROR (listen): %d\n", errno);
    close();
    return 0;
  }
  expectedPid_ = std::move(expectedPid);
  listenNotifier_.reset(new QSocketNotifier(listenFd_, QSocketNotifier::Read));
  QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated, [this] { onIncoming(); });
  return ntohs(address.sin_port);
}

void SocketLink::onIncoming() {
  for (;;) {
    if (listenFd_ < 0) return;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // nothing more waiting (or a connection that went away meanwhile)
    // Anyone on this machine can reach a port of 127.0.0.1: a connection from another user or another
    // process must never get the debugged program's session.
    if (!expectedPid_ || !peerIsOwnProcess(fd, expectedPid_())) {
      ::close(fd);
      continue;
    }
    takeConnected(fd);
    return;
  }
}

void SocketLink::takeConnected(int fd) {
  listenNotifier_.reset();
  ::close(listenFd_);
  listenFd_ = -1;
  expectedPid_ = nullptr;
  fd_ = fd;
  int noDelay = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  connected_ = true;
  readNotifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Read));
  QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
  if (target_) emit target_->connected();
}

void SocketLink::onWritable() {
  // Writable the first time means the connect has finished, one way or the other.
  writeNotifier_->setEnabled(false);
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0) {
    close();
    return;
  }
  connected_ = true;
  readNotifier_->setEnabled(true);
  if (target_) emit target_->connected();
}

void SocketLink::onReadable() {
  if (fd_ < 0) return;
  ssize_t n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
  if (n > 0) {
    if (target_) emit target_->receive(QByteArray(buffer_.constData(), n));
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  close();  // the peer closed the link, or it broke
}

bool SocketLink::send(const QByteArray& bytes) {
  if (fd_ < 0 || !connected_) return false;
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    ssize_t n = ::send(fd_, data, left, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      left -= n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The rest of a packet must follow the first part, or the peer's framing is lost.
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, kSendStallMs) > 0) continue;
      errno = ETIMEDOUT;
    }
    setError("ERROR (select): %d\n", errno);
    return false;
  }
  return true;
}

void SocketLink::close() {
  readNotifier_.reset();
  writeNotifier_.reset();
  listenNotifier_.reset();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  expectedPid_ = nullptr;
  if (fd_ >= 0) {
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_);
  }
  if (connected_ && target_) postLinkClosed(target_);
  fd_ = -1;
  connected_ = false;
  target_ = nullptr;
}

}  // namespace zantro::transport
