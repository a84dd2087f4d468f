/*
 * Forwards each call to one of the process-wide links: shared memory, socket or child process. The
 * socket-mode flag decides which link send and getLastError use; connect clears it, connectRemote
 * and listenLocal set it. Links that report events are handed this object as their target, and a
 * closed link comes back through postLinkClosed.
 */
#include "transport/connection.h"

#include <QMetaObject>
#include <QTimer>
#include <atomic>

#include "transport/childlink.h"
#include "transport/commandline.h"
#include "transport/linkevents.h"
#include "transport/shmemlink.h"
#include "transport/socketlink.h"

namespace zantro {

namespace transport {
namespace {
std::atomic<bool> socketModeFlag{false};
}

bool socketMode() { return socketModeFlag; }
void setSocketMode(bool on) { socketModeFlag = on; }

void postLinkClosed(Connection* target) {
  // The lambda runs later in the target's event loop, so the flag is read at delivery, not at
  // posting: if connect has cleared it in between, no signal is emitted. With the target as
  // context object, Qt drops the call when the target is destroyed first.
  QMetaObject::invokeMethod(
      target, [target] {
        if (socketMode()) emit target->disconnected();
      },
      Qt::QueuedConnection);
}

}  // namespace transport

using namespace transport;

Connection::Connection(QObject* parent) : QObject(parent), processTimer_(new QTimer(this)) {
  processTimer_->setInterval(1);
  processTimer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(processTimer_, &QTimer::timeout, this, &Connection::processevent);
}

Connection::~Connection() {
  childProcessLink().stop();
  shmemLink().close();
  // A socket whose notifications come here would otherwise report to a destroyed object.
  if (socketLink().target() == this) socketLink().close();
}

void Connection::connect(const QString& listenerName) {
  disconnect();
  setSocketMode(false);
  if (shmemLink().attach(listenerName, this)) emit connected();
}

void Connection::send(const QByteArray& bytes) {
  if (socketMode()) {
    socketLink().send(bytes);
  } else {
    shmemLink().write(bytes);
  }
}

bool Connection::isConnected() const { return shmemLink().attached() || socketLink().connected(); }

bool Connection::isConnecting() const {
  // A socket that is open but neither connected nor listening can only be in the middle of a
  // connect.
  return socketMode() && socketLink().open() && !socketLink().connected() && !socketLink().listening();
}

void Connection::disconnect() {
  if (socketLink().connected() || (socketLink().listening() && socketLink().target() == this)) socketLink().close();
  if (shmemLink().attached()) shmemLink().close();
}

QString Connection::getLastError() const {
  return socketMode() ? socketLink().errorText() : shmemLink().errorText();
}

void Connection::createProcess(const QString& exePath, const QString& exeParam, bool showConsole, bool usePipe) {
  // The program path becomes the first element unsplit, so blanks in it need no quoting; only
  // exeParam goes through the splitter.
  std::vector<std::string> argv{exePath.toLocal8Bit().toStdString()};
  for (const QString& arg : splitCommandLine(exeParam)) argv.push_back(arg.toLocal8Bit().toStdString());
  childProcessLink().start(argv, usePipe, this);
}

void Connection::closeProcess() { childProcessLink().stop(); }

bool Connection::ProcessAlive() const { return childProcessLink().alive(); }

qint64 Connection::hProcess() const { return childProcessLink().handle(); }

QByteArray Connection::getJDouble(const QByteArray&) const { return {}; }

qint64 Connection::ProcessID() const { return childProcessLink().pid(); }

void Connection::connectRemote(const QString& host, int port) {
  setSocketMode(true);
  socketLink().connect(host, port, this);
}

int Connection::listenLocal() {
  setSocketMode(true);
  // The child is started after this call, so its pid is passed as a function to ask later, not as
  // a value read now.
  return socketLink().listen(this, [] { return childProcessLink().pid(); });
}

void Connection::setProcessState(bool state) {
  if (state) {
    processTimer_->start();
  } else {
    processTimer_->stop();
  }
}

}  // namespace zantro
