#pragma once
// The one TCP link of the transport: a non-blocking IPv4 socket whose connect completes asynchronously.
// Everything here runs on the owning connection's thread; the socket's readiness is watched by Qt socket
// notifiers of that thread.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include <QSocketNotifier>

namespace zantro {
class Connection;
}

namespace zantro::transport {

class SocketLink {
 public:
  // Reads are taken in pieces of at most this size.
  static constexpr int kReceiveBufferSize = 16384;

  ~SocketLink();
  // Starts connecting to host (numeric IPv4) and port; true when the connect is under way or done.
  bool connect(const QString& host, int port, Connection* target);
  // Listens on a free port of 127.0.0.1 for the one program that is to connect, and returns the port
  // (0 on failure). A connection is taken only when its socket belongs to this user and is held by the
  // process expectedPid names at that moment; any other is closed at once and listening goes on. The
  // first one taken ends the listening and reports `connected` like a finished connect.
  int listen(Connection* target, std::function<long long()> expectedPid);
  // True when all bytes were handed to the connected socket.
  bool send(const QByteArray& bytes);
  // Closes the socket; a connected one tells its target (`disconnected` in socket mode).
  void close();
  bool connected() const { return connected_; }
  bool open() const { return fd_ >= 0; }
  bool listening() const { return listenFd_ >= 0; }
  Connection* target() const { return target_; }
  const QString& errorText() const { return error_; }

 private:
  void onWritable();
  void onReadable();
  void onIncoming();
  void takeConnected(int fd);
  void setError(const char* format, int code);

  int fd_ = -1;
  int listenFd_ = -1;
  std::function<long long()> expectedPid_;
  bool connected_ = false;
  Connection* target_ = nullptr;
  QString error_;
  // A notifier may be dropped inside its own activation, so it is switched off and deleted later.
  struct LaterDeleter {
    void operator()(QSocketNotifier* notifier) const {
      notifier->setEnabled(false);
      notifier->deleteLater();
    }
  };
  std::unique_ptr<QSocketNotifier, LaterDeleter> readNotifier_;
  std::unique_ptr<QSocketNotifier, LaterDeleter> writeNotifier_;
  std::unique_ptr<QSocketNotifier, LaterDeleter> listenNotifier_;
  QByteArray buffer_{kReceiveBufferSize, '\0'};
};

SocketLink& socketLink();

// Whether the TCP connection whose one end is the socket fd (this process's) has its other end in a
// socket of this user that the process pid holds.
bool peerIsOwnProcess(int fd, long long pid);

}  // namespace zantro::transport
