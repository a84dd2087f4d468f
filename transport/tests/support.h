#pragma once
// What the transport tests share: a Qt event loop to deliver the signals, a recorder of the signals of
// one connection in their order, and a free port of 127.0.0.1.
#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "transport/connection.h"

namespace zantro::testing {

inline QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "zantro_transport_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until the condition holds or the time is up.
template <typename F>
bool waitUntil(F condition, int timeoutMs = 10000) {
  application();
  return QTest::qWaitFor(condition, timeoutMs);
}

// Lets queued signals arrive for a while.
inline void settle(int ms) {
  application();
  QTest::qWait(ms);
}

struct SignalLog {
  explicit SignalLog(Connection& c) {
    application();
    QObject::connect(&c, &Connection::connected, [this] { events << "connected"; });
    QObject::connect(&c, &Connection::disconnected, [this] { events << "disconnected"; });
    QObject::connect(&c, &Connection::terminated, [this] { events << "terminated"; });
    QObject::connect(&c, &Connection::receive, [this](const QByteArray& b) {
      if (events.isEmpty() || events.last() != "receive") events << "receive";
      received += b;
      packets << b;
    });
    QObject::connect(&c, &Connection::pipestream, [this](const QByteArray& b) {
      if (events.isEmpty() || events.last() != "pipestream") events << "pipestream";
      piped += b;
    });
  }
  int count(const QString& name) const { return static_cast<int>(events.count(name)); }
  QStringList events;  // in order of arrival; runs of data signals count once
  QByteArray received;
  QList<QByteArray> packets;
  QByteArray piped;
};

inline int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A JDWP command in the socket framing: length, id, flags 0, command set, command, data.
inline QByteArray socketCommand(quint32 id, quint8 commandSet, quint8 command, const QByteArray& data = {}) {
  QByteArray p;
  auto be32 = [&p](quint32 v) {
    for (int s = 24; s >= 0; s -= 8) p.append(char((v >> s) & 0xff));
  };
  be32(11 + data.size());
  be32(id);
  p.append(char(0));
  p.append(char(commandSet));
  p.append(char(command));
  return p + data;
}

}  // namespace zantro::testing
