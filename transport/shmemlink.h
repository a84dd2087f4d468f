#pragma once
// The debugger's side of the one JDWP shared-memory link of the transport: attach to a listener, write
// into the outgoing ring, and a reader thread that takes the opening handshake reply and then whole
// packets from the incoming ring and queues them to the owning connection.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace zantro {
class Connection;
}

namespace zantro::transport {

struct ShmemLinkState;

class ShmemLink {
 public:
  ShmemLink();
  ~ShmemLink();
  // Closes any link, then attaches to the listener; true when attached (the reader then runs).
  bool attach(const QString& listenerName, Connection* target);
  // Writes all bytes into the outgoing ring; true on success.
  bool write(const QByteArray& bytes);
  // Closes the link; safe when nothing is attached and from the reader thread.
  void close() { close(false); }
  bool attached() const { return attached_; }
  QString errorText() const;

 private:
  void close(bool fromReader);
  void readLoop();
  void post(QByteArray bytes);
  void setError(const QString& text);
  void setSystemError(int error);

  std::mutex closeMutex_;        // one close (or attach) at a time
  std::shared_mutex useMutex_;   // writes share it; the close that frees the link takes it alone
  mutable std::mutex stateMutex_;  // the error text and the target, shared with the reader thread
  QString error_;
  Connection* target_ = nullptr;
  std::unique_ptr<ShmemLinkState> link_;
  std::atomic<bool> attached_{false};
  std::atomic<bool> openingReceived_{false};
  std::atomic<bool> shutdown_{false};
  std::thread reader_;
};

ShmemLink& shmemLink();

}  // namespace zantro::transport
