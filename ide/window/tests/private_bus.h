#pragma once
// The running IDE's automation interface as a client reaches it: a session bus of the test's own and gdbus
// calls of the interface's members, made while the test's event loop runs on (so the IDE answers them).
#include <signal.h>

#include <cstdlib>
#include <string>

#include <QProcess>
#include <QStringList>

#include "ide/window/tests/gui_fixture.h"

namespace zantro::ide::test {

// A session bus of the test's own, named in DBUS_SESSION_BUS_ADDRESS while it lives.
class PrivateSessionBus {
 public:
  // False when the bus could not be started.
  bool start() {
    QProcess daemon;
    daemon.start("dbus-daemon", {"--session", "--fork", "--print-address=1", "--print-pid=1"});
    if (!daemon.waitForFinished(20000)) return false;
    const QStringList printed = QString::fromUtf8(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (printed.size() != 2) return false;
    pid_ = printed[1].trimmed().toInt();
    oldAddress_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", printed[0].trimmed().toUtf8());
    return pid_ > 0;
  }
  ~PrivateSessionBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (oldAddress_.isEmpty()) {
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_);
    }
  }

 private:
  pid_t pid_ = 0;
  QByteArray oldAddress_;
};

inline bool haveBusTools() {
  return std::system("command -v dbus-daemon >/dev/null 2>&1 && command -v gdbus >/dev/null 2>&1") == 0;
}

// What gdbus printed for a call of the object (a method named in full, with its arguments): the reply, or
// the error reply ("Error: ..."). The wait is gdbus's own (25 seconds): a call that waits on a person
// answers "Timeout was reached".
inline std::string callObject(const QStringList& methodAndArguments) {
  QProcess gdbus;
  gdbus.start("gdbus", QStringList{"call", "--session", "--dest", "org.zantro.Zantro", "--object-path", "/Compiler",
                                   "--method"} + methodAndArguments);
  waitFor([&] { return gdbus.state() == QProcess::NotRunning; }, 60000);
  const QString out = QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed();
  return (out.isEmpty() ? QString::fromUtf8(gdbus.readAllStandardError()).trimmed() : out).toStdString();
}

// A call of a member of the compiler's interface.
inline std::string callInterface(const QString& method, const QStringList& arguments = {}) {
  return callObject(QStringList{"org.zantro.Compiler." + method} + arguments);
}

}  // namespace zantro::ide::test
