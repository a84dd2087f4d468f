#include "transport/socketlink.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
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

}  // namespace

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
