#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support.h"
#include "transport/connection.h"

namespace zantro {
namespace {

using testing::SignalLog;
using testing::settle;
using testing::waitUntil;

// A listening socket of the test on 127.0.0.1 that plays a JDWP socket peer.
struct TestServer {
  TestServer() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~TestServer() {
    if (peer >= 0) ::close(peer);
    ::close(fd);
  }
  void accept() { peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
  QByteArray readSome() {
    char buffer[256];
    ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
  }
  int fd = -1;
  int peer = -1;
  int port = 0;
};

TEST(ConnectionSocket, ConnectsSendsReceivesAndReportsThePeersClose) {
  TestServer server;
  Connection c;
  SignalLog log(c);
  c.connectRemote("127.0.0.1", server.port);
  ASSERT_TRUE(waitUntil([&] { return c.isConnected(); }, 5000));
  server.accept();
  c.send("JDWP-Handshake");
  EXPECT_EQ(server.readSome(), "JDWP-Handshake");
  ASSERT_EQ(::send(server.peer, "reply", 5, 0), 5);
  ASSERT_TRUE(waitUntil([&] { return log.received == "reply"; }));
  ::close(server.peer);
  server.peer = -1;
  ASSERT_TRUE(waitUntil([&] { return log.count("disconnected") > 0; }));
  EXPECT_EQ(log.events, QStringList({"connected", "receive", "disconnected"}));
  EXPECT_FALSE(c.isConnected());
}

TEST(ConnectionSocket, AFailedAsynchronousConnectRaisesNothing) {
  const int port = testing::freePort();
  Connection c;
  SignalLog log(c);
  c.connectRemote("127.0.0.1", port);
  settle(300);
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_FALSE(c.isConnected());
}

TEST(ConnectionSocket, ANonNumericHostFailsAtOnceWithTheConnectText) {
  Connection c;
  c.connectRemote("localhost", 80);
  EXPECT_EQ(c.getLastError(), "ERROR (connect): 22\n");
  EXPECT_FALSE(c.isConnected());
}

TEST(ConnectionSocket, SendingWhileNotConnectedSendsNothing) {
  testing::application();
  TestServer server;
  Connection c;
  c.connectRemote("127.0.0.1", server.port);
  c.send("early");  // the connect has not been reported yet
  ASSERT_TRUE(waitUntil([&] { return c.isConnected(); }, 5000));
  server.accept();
  c.send("late");
  EXPECT_EQ(server.readSome(), "late");
}

TEST(ConnectionSocket, SwitchingToSharedMemoryClosesTheSocketWithoutDisconnected) {
  TestServer server;
  Connection c;
  SignalLog log(c);
  c.connectRemote("127.0.0.1", server.port);
  ASSERT_TRUE(waitUntil([&] { return c.isConnected(); }, 5000));
  c.connect("zantro-no-such-listener");
  settle(100);
  EXPECT_EQ(log.events, QStringList({"connected"}));
  EXPECT_FALSE(c.isConnected());
  EXPECT_EQ(c.getLastError(), "ERROR(2): No such file or directory");
}

TEST(ConnectionWithJvm, StartsJavaPipedConnectsWithRetriesHandshakesAndSeesItsEndOnce) {
  const int port = testing::freePort();
  Connection c;
  SignalLog log(c);
  c.createProcess("java",
                  QStringLiteral("-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:%1 "
                                 "-cp \"%2\" Hello")
                      .arg(port)
                      .arg(ZANTRO_TRANSPORT_FIXTURES),
                  false, true);
  ASSERT_TRUE(c.ProcessAlive());
  // The virtual machine listens only after it has started: connect again until it answers.
  QElapsedTimer clock;
  clock.start();
  int attempts = 0;
  while (!c.isConnected() && clock.elapsed() < 30000) {
    c.connectRemote("127.0.0.1", port);
    ++attempts;
    waitUntil([&] { return c.isConnected(); }, 200);
  }
  ASSERT_TRUE(c.isConnected()) << attempts << " attempts";
  c.send("JDWP-Handshake");
  ASSERT_TRUE(waitUntil([&] { return log.received.size() >= 14; }));
  EXPECT_TRUE(log.received.startsWith("JDWP-Handshake"));
  EXPECT_LT(log.events.indexOf("connected"), log.events.indexOf("receive"));
  EXPECT_TRUE(log.piped.contains("Listening for transport dt_socket at address")) << log.piped.constData();

  // VirtualMachine.Exit (command set 1, command 10) with exit code 0.
  c.send(testing::socketCommand(1, 1, 10, QByteArray(4, '\0')));
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }, 20000));
  settle(300);
  EXPECT_EQ(log.count("terminated"), 1);
  EXPECT_FALSE(c.ProcessAlive());
  EXPECT_EQ(log.events.indexOf("connected"), 0 + (log.events.first() == "pipestream" ? 1 : 0));
}

}  // namespace
}  // namespace zantro
