/*
 * Attaches to a virtual machine's shared-memory listener and carries JDWP bytes both ways over the
 * resulting link. attach shakes hands through the listener record, opens both streams of the link
 * block and starts a thread in readLoop, which hands the handshake reply and then each packet to
 * post for queued delivery to the target. write runs on the caller's thread and puts bytes into
 * the outgoing ring. close stops both directions before freeing the shared state: closeMutex_
 * serialises it with attach, useMutex_ keeps the link alive during a write, and stateMutex_ guards
 * the target and error text.
 */
#include "transport/shmemlink.h"

#include <QMetaObject>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "transport/connection.h"
#include "transport/linkevents.h"
#include "transport/namedobjects.h"
#include "transport/ring.h"

namespace zantro::transport {

using namespace shmem;

namespace {

constexpr int kAcceptTimeoutMs = 1000;
// After each write the virtual machine's process is looked at this long, so that a link whose peer has
// ended is closed at the first write after it.
constexpr int kAfterWriteWaitMs = 10;
// Marks a stream whose mutex and both events were opened; ClientPort::lock refuses any other
// state.
constexpr int kStreamOpen = 0xDEAC;

}  // namespace

struct ShmemStream {
  StreamBlock* block = nullptr;
  NamedMutex mutex;
  NamedEvent hasData;
  NamedEvent hasSpace;
  int state = 0;
};

// Everything one link owns. The mapping is declared before the streams and so destroyed after
// them, which keeps their block pointers valid for as long as the streams exist.
struct ShmemLinkState {
  NamedMapping mapping;
  ShmemStream incoming;
  ShmemStream outgoing;
  int peerProcess = -1;  // pidfd of the virtual machine
  int shutdown = -1;     // eventfd; set when the link closes, ends every wait of the reader
  ~ShmemLinkState() {
    if (peerProcess >= 0) ::close(peerProcess);
    if (shutdown >= 0) ::close(shutdown);
  }
};

namespace {

// A stream as this side sees it: reading waits for data and reports room; writing the other way round.
class ClientPort : public StreamPort {
 public:
  // The port keeps references only, so the link, the flags and the error string must outlive it.
  // The reader and each write use their own string, filled without stateMutex_ and passed to
  // setError afterwards.
  ClientPort(ShmemStream& stream, ShmemLinkState& link, std::atomic<bool>& attached,
             std::atomic<bool>& stop, bool reading, QString& error)
      : stream_(stream), link_(link), attached_(attached), stop_(stop), reading_(reading), error_(error) {}

  bool lock() override {
    NamedMutex::Lock result = stream_.mutex.lock(&stop_);
    // An abandoned mutex is held by this side at this point, so it is released before the transfer
    // fails. The dead owner may have left the ring half changed.
    if (result == NamedMutex::Lock::Abandoned) stream_.mutex.unlock();
    if (result != NamedMutex::Lock::Taken) return false;
    if (stream_.state != kStreamOpen) {
      stream_.mutex.unlock();
      return false;
    }
    return true;
  }
  void unlock() override { stream_.mutex.unlock(); }
  bool waitForPeer() override {
    NamedEvent& event = reading_ ? stream_.hasData : stream_.hasSpace;
    switch (waitForEvent(event, link_.peerProcess, link_.shutdown, -1)) {
      case WaitResult::Event:
        return true;
      case WaitResult::ProcessEnded:
        error_ = QStringLiteral("PROBLEM: JVM-Process died!");
        return false;
      case WaitResult::Timeout:
        error_ = QStringLiteral("PROBLEM: JVM-Process timeout!");
        return false;
      default:
        // The remaining results leave error_ empty, so readLoop and write record no wait error for
        // them.
        return false;
    }
  }
  void signalPeer() override { (reading_ ? stream_.hasSpace : stream_.hasData).signal(); }
  bool linkOpen() override { return attached_; }

 private:
  ShmemStream& stream_;
  ShmemLinkState& link_;
  std::atomic<bool>& attached_;
  std::atomic<bool>& stop_;
  bool reading_;
  QString& error_;
};

// For ENAMETOOLONG, which is 36 on Linux, this gives "ERROR(36): File name too long" in an English
// locale.
QString systemErrorText(int error) {
  char buffer[256];
  // strerror_r: the GNU form returns the text, which may not be in the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return QStringLiteral("ERROR(%1): %2").arg(error).arg(QString::fromLocal8Bit(text).left(255));
}

int openStream(ShmemStream& stream, StreamBlock* block) {
  stream.block = block;
  std::string mutexName = nameFromField(block->mutexName, kNameField);
  std::string dataName = nameFromField(block->hasDataEventName, kNameField);
  std::string spaceName = nameFromField(block->hasSpaceEventName, kNameField);
  if (int error = stream.mutex.open(mutexName)) return error;
  if (int error = stream.hasData.open(dataName)) return error;
  if (int error = stream.hasSpace.open(spaceName)) return error;
  // Set last, so a stream with an object that failed to open is not marked open.
  stream.state = kStreamOpen;
  return 0;
}

}  // namespace

ShmemLink& shmemLink() {
  static ShmemLink link;
  return link;
}

ShmemLink::ShmemLink() = default;

ShmemLink::~ShmemLink() {
  {
    // With the target cleared first, the close below sends no closing notice to a connection that
    // may already be gone.
    std::lock_guard lock(stateMutex_);
    target_ = nullptr;
  }
  close(false);
}

QString ShmemLink::errorText() const {
  std::lock_guard lock(stateMutex_);
  return error_;
}

void ShmemLink::setError(const QString& text) {
  std::lock_guard lock(stateMutex_);
  error_ = text;
}

void ShmemLink::setSystemError(int error) { setError(systemErrorText(error)); }

bool ShmemLink::attach(const QString& listenerName, Connection* target) {
  // This comes before closeMutex_ is taken because close locks that mutex itself. It also joins an
  // earlier reader thread, as assigning to a joinable std::thread would end the program.
  close(false);
  std::lock_guard closing(closeMutex_);
  setError({});
  const std::string name = listenerName.toLocal8Bit().toStdString();
  if (name.size() > static_cast<size_t>(kMaxListenerName)) {
    setSystemError(ENAMETOOLONG);
    return false;
  }
  // The listener record lives only for the attach.
  NamedMapping listenerMapping;
  if (int error = listenerMapping.open(name, sizeof(ListenerBlock))) {
    setSystemError(error);
    return false;
  }
  auto* listener = static_cast<ListenerBlock*>(listenerMapping.data());
  NamedMutex listenerMutex;
  NamedEvent attachEvent, acceptEvent;
  if (int error = listenerMutex.open(nameFromField(listener->mutexName, kNameField))) {
    setSystemError(error);
    return false;
  }
  if (int error = attachEvent.open(nameFromField(listener->attachEventName, kNameField))) {
    setSystemError(error);
    return false;
  }
  if (int error = acceptEvent.open(nameFromField(listener->acceptEventName, kNameField))) {
    setSystemError(error);
    return false;
  }
  // A mutex left by a dead owner counts as taken.
  if (listenerMutex.lock() == NamedMutex::Lock::Failed) {
    setSystemError(EINVAL);
    return false;
  }
  // Refused without an error text: errorText() stays empty in this case.
  if (!listener->isListening) {
    listenerMutex.unlock();
    return false;
  }
  const pid_t self = ::getpid();
  // Written before the attach event is signalled, so the virtual machine finds the pid when it
  // wakes. The listener mutex stays held until the accept arrives or the wait ends.
  listener->attachingPid = static_cast<uint32_t>(self);
  acceptEvent.consume();  // a stale signal from an earlier attach must not count as this accept
  attachEvent.signal();
  WaitResult accepted = waitForEvent(acceptEvent, -1, -1, kAcceptTimeoutMs);
  if (accepted != WaitResult::Event) {
    if (accepted == WaitResult::Timeout) setError(QStringLiteral("PROBLEM: JVM-Process timeout!"));
    listenerMutex.unlock();
    return false;
  }
  listenerMutex.unlock();
  const uint32_t peerPid = static_cast<uint32_t>(listener->acceptingPid);

  // Listener "demo" and pid 4321 give "demo.4321". The longest case, 51 characters, a dot and 10
  // digits, is 62 and fits the limit of 74.
  const std::string linkName = name + "." + std::to_string(self);
  if (linkName.size() > static_cast<size_t>(kMaxLinkName)) {
    setSystemError(ENAMETOOLONG);
    return false;
  }
  // Built in a local pointer and moved to link_ only when complete, so each early return below
  // frees what was opened so far.
  auto link = std::make_unique<ShmemLinkState>();
  if (int error = link->mapping.open(linkName, sizeof(LinkBlock))) {
    setSystemError(error);
    return false;
  }
  auto* block = static_cast<LinkBlock*>(link->mapping.data());
  if (int error = openStream(link->incoming, &block->toDebugger)) {
    setSystemError(error);
    return false;
  }
  if (int error = openStream(link->outgoing, &block->toVirtualMachine)) {
    setSystemError(error);
    return false;
  }
  // Zero names no process, and anything above 0x7fffffff would become negative as a pid_t.
  if (peerPid == 0 || peerPid > 0x7fffffffu) {
    setSystemError(ESRCH);
    return false;
  }
  link->peerProcess = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(peerPid), 0));
  if (link->peerProcess < 0) {
    setSystemError(errno);
    return false;
  }
  link->shutdown = ::eventfd(0, EFD_CLOEXEC);
  if (link->shutdown < 0) {
    setSystemError(errno);
    return false;
  }
  {
    std::lock_guard lock(stateMutex_);
    target_ = target;
  }
  // The link and both flags must be in place before the thread starts: readLoop dereferences link_
  // at once, and a shutdown_ still true from the last close would tell its port to stop.
  link_ = std::move(link);
  shutdown_ = false;
  attached_ = true;
  reader_ = std::thread([this] { readLoop(); });
  return true;
}

void ShmemLink::post(QByteArray bytes) {
  // Held while the call is queued, so close or the destructor cannot clear the target halfway
  // through. The lambda itself runs later, in the target's thread, and carries its own QByteArray.
  std::lock_guard lock(stateMutex_);
  Connection* target = target_;
  if (!target) return;
  QMetaObject::invokeMethod(
      target,
      [target, bytes] {
        // A packet that arrives after its link closed is dropped.
        if (shmemLink().attached()) emit target->receive(bytes);
      },
      Qt::QueuedConnection);
}

void ShmemLink::readLoop() {
  // Stays valid for the whole loop: link_ is freed either by this thread's own close(true) or by
  // another thread's close after it has joined this one.
  ShmemLinkState& link = *link_;
  QString waitError;
  ClientPort port(link.incoming, link, attached_, shutdown_, true, waitError);
  bool corrupt = false;
  openingReceived_ = true;
  std::vector<uint8_t> packet(kHandshakeSize);
  // The handshake reply has no header, so its 14 bytes are taken before packet framing starts;
  // otherwise they would be read as a header.
  bool ok = streamRead(*link.incoming.block, port, packet.data(), kHandshakeSize, &corrupt);
  if (ok) post(QByteArray(reinterpret_cast<const char*>(packet.data()), kHandshakeSize));
  while (ok) {
    PacketStatus status = readPacket(*link.incoming.block, port, packet);
    if (status == PacketStatus::Complete) {
      // QByteArray copies the bytes here, as the vector is reused for the next packet.
      post(QByteArray(reinterpret_cast<const char*>(packet.data()), static_cast<qsizetype>(packet.size())));
      continue;
    }
    corrupt = status == PacketStatus::Corrupt;
    ok = false;
  }
  // A peer that breaks the ring or announces an impossible packet gets the link closed with a reason.
  if (corrupt) {
    setSystemError(EPROTO);
  } else if (!waitError.isEmpty()) {
    setError(waitError);
  }
  // Must stay the last step, since it can free the state that link and port refer to.
  close(true);
}

bool ShmemLink::write(const QByteArray& bytes) {
  bool peerEnded = false;
  {
    // Shared, so that the link cannot be freed while its ring is in use; close takes the same
    // mutex alone before the reset.
    std::shared_lock use(useMutex_);
    if (!attached_ || !link_) return false;
    ShmemLinkState& link = *link_;
    QString waitError;
    ClientPort port(link.outgoing, link, attached_, shutdown_, false, waitError);
    bool corrupt = false;
    bool ok = streamWrite(*link.outgoing.block, port, reinterpret_cast<const uint8_t*>(bytes.constData()),
                          static_cast<size_t>(bytes.size()), &corrupt);
    if (corrupt) setSystemError(EPROTO);
    if (!waitError.isEmpty()) setError(waitError);
    if (!ok) return false;
    pollfd p{link.peerProcess, POLLIN, 0};
    // A pidfd turns readable when its process ends, so a positive result means the virtual machine
    // is gone. An ended process shows at once; a living one costs the full 10 ms.
    peerEnded = ::poll(&p, 1, kAfterWriteWaitMs) > 0;
  }
  // Done after the shared lock is released, because close wants useMutex_ exclusively and would
  // wait for this very thread. The result is still true, as all bytes went into the ring.
  if (peerEnded) close(false);
  return true;
}

void ShmemLink::close(bool fromReader) {
  std::unique_lock closing(closeMutex_, std::defer_lock);
  if (fromReader) {
    if (!closing.try_lock()) return;  // the owner is closing and waits for this thread to end
  } else {
    closing.lock();
  }
  // The reader may have freed the link itself, but it cannot join itself, so its finished thread
  // is collected here by the next close from outside.
  if (!link_) {
    if (!fromReader && reader_.joinable()) reader_.join();
    return;
  }
  {
    std::lock_guard lock(stateMutex_);
    // The notice goes out once per link, because the target is cleared right after it; from then
    // on post drops packets too.
    if (target_) postLinkClosed(target_);
    target_ = nullptr;
  }
  // Three kinds of progress are stopped: attached_ ends the transfer loops, shutdown_ is the stop
  // flag passed to the stream mutex lock, and the eventfd ends waits for the peer. All are set
  // before the join and the exclusive lock below, which would otherwise wait for a blocked reader
  // or writer.
  attached_ = false;
  shutdown_ = true;
  uint64_t one = 1;
  // An eventfd accepts writes of 8 bytes, hence the uint64_t.
  if (::write(link_->shutdown, &one, sizeof one) < 0) {
  }
  if (!fromReader && reader_.joinable()) reader_.join();
  // Waits for writes still running to leave before the mapping, streams and descriptors go away.
  std::unique_lock use(useMutex_);
  link_.reset();
  openingReceived_ = false;
}

}  // namespace zantro::transport
