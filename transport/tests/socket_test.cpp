/*
 * Tests the TCP side of Connection: listening for a started process, connecting out, and a full
 * session with a real Java virtual machine. Connects finish asynchronously, so the tests run the
 * event loop until the state or a signal shows the result. For the listening test, knock plays a
 * stranger at the port and tells how it was treated. It must leave this thread's event loop
 * running meanwhile, since the listener accepts there.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <grp.h>
#include <thread>

#include "support.h"
#include "transport/connection.h"

namespace zantro {
namespace {

using testing::SignalLog;
using testing::settle;
using testing::waitUntil;

// How a connection to the debugger's port went for the one who made it.
enum class Outcome { Refused, ClosedWithoutReply, Replied };

// Connects to 127.0.0.1:port as this process (uid < 0) or from a child process running as uid, offers
// the JDWP handshake and waits a while for anything back.
Outcome knock(int port, int uid) {
  auto attempt = [port] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return Outcome::Refused;
    // The listener may already have closed the connection. MSG_NOSIGNAL turns the SIGPIPE that
    // would end the test program into an error result.
    if (::send(fd, "JDWP-Handshake", 14, MSG_NOSIGNAL) != 14) return Outcome::ClosedWithoutReply;
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    // The kernel completes a connect before the listener decides about it, so a successful connect
    // proves nothing; only a byte coming back counts as a reply. Two seconds of silence count like
    // a close.
    Outcome outcome = ::poll(&p, 1, 2000) > 0 && ::recv(fd, &byte, 1, 0) == 1 ? Outcome::Replied
                                                                                : Outcome::ClosedWithoutReply;
    ::close(fd);
    return outcome;
  };
  if (uid < 0) {
    // The listener accepts on this thread's event loop: knock from another thread and keep it running.
    Outcome outcome = Outcome::Refused;
    std::atomic<bool> done{false};
    std::thread knocker([&] {
      outcome = attempt();
      // Set after the outcome is stored. The outcome is read only after the join, so the two
      // threads do not touch it at the same time.
      done = true;
    });
    waitUntil([&] { return done.load(); }, 5000);
    knocker.join();
    return outcome;
  }
  pid_t child = ::fork();
  if (child == 0) {
    // The order matters: groups and group id are given up first, because the process loses the
    // right to change them once its user id has changed. Status 9 lies outside the outcomes 0 to 2
    // and so marks a failed switch.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0) ::_exit(9);
    ::_exit(static_cast<int>(attempt()));
  }
  int status = 0;
  // WNOHANG makes each check return at once, so the event loop can serve the listener while the
  // child waits for its answer.
  waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 9) << "could not become uid " << uid;
  return static_cast<Outcome>(WEXITSTATUS(status));
}

TEST(ConnectionListening, TakesOnlyTheStartedProcessOfThisUser) {
  Connection c;
  SignalLog log(c);
  const int port = c.listenLocal();
  ASSERT_GT(port, 0);
  // Another local user, and another process of this user, are closed at once; the listening goes on.
  if (::geteuid() == 0) {
    EXPECT_EQ(knock(port, 65534), Outcome::ClosedWithoutReply);
  }
  // Same user, but the socket belongs to the test program itself, and no process has been started
  // through this connection yet.
  EXPECT_EQ(knock(port, -1), Outcome::ClosedWithoutReply);
  EXPECT_FALSE(c.isConnected());
  EXPECT_EQ(log.count("connected"), 0);
  // The started process is taken, and then nobody else can connect at all.
  c.createProcess("bash", QStringLiteral("-c \"exec 3<>/dev/tcp/127.0.0.1/%1; cat <&3\"").arg(port), false, true);
  ASSERT_TRUE(waitUntil([&] { return c.isConnected(); }, 10000));
  EXPECT_EQ(log.count("connected"), 1);
  // Refused, not closed: taking the first connection ended the listening, so the connect itself
  // now fails.
  EXPECT_EQ(knock(port, -1), Outcome::Refused);
  c.send("echoed\n");
  ASSERT_TRUE(waitUntil([&] { return log.piped.contains("echoed"); }));
  c.disconnect();
  c.closeProcess();
}

TEST(ConnectionSocket, ConnectsSendsReceivesAndReportsThePeersClose) {
  testing::TestServer server;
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
  // The descriptor is already closed; -1 keeps its old number, which the system may hand out
  // again, from being used.
  server.peer = -1;
  ASSERT_TRUE(waitUntil([&] { return log.count("disconnected") > 0; }));
  EXPECT_EQ(log.events, QStringList({"connected", "receive", "disconnected"}));
  EXPECT_FALSE(c.isConnected());
}

TEST(ConnectionSocket, AFailedAsynchronousConnectRaisesNothing) {
  // freePort closes its socket before it returns, so normally nobody listens there and the connect
  // is refused.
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
  // 22 is EINVAL: the name is not looked up but rejected as an address, before any event loop
  // runs.
  EXPECT_EQ(c.getLastError(), "ERROR (connect): 22\n");
  EXPECT_FALSE(c.isConnected());
}

TEST(ConnectionSocket, SendingWhileNotConnectedSendsNothing) {
  testing::application();
  testing::TestServer server;
  Connection c;
  c.connectRemote("127.0.0.1", server.port);
  // The event loop has not run since the connect began, so its completion cannot have been
  // handled. Were the bytes queued, the server would read early first.
  c.send("early");  // the connect has not been reported yet
  ASSERT_TRUE(waitUntil([&] { return c.isConnected(); }, 5000));
  server.accept();
  c.send("late");
  EXPECT_EQ(server.readSome(), "late");
}

TEST(ConnectionSocket, SwitchingToSharedMemoryClosesTheSocketWithoutDisconnected) {
  testing::TestServer server;
  Connection c;
  SignalLog log(c);
  c.connectRemote("127.0.0.1", server.port);
  ASSERT_TRUE(waitUntil([&] { return c.isConnected(); }, 5000));
  // A name selects shared memory, and the socket is given up even though this attach fails. The
  // log must show no disconnected for it.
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
  // A refused connect raises no signal, so each attempt gets 200 ms to succeed before the next one
  // starts; after 30 seconds the loop gives up.
  while (!c.isConnected() && clock.elapsed() < 30000) {
    c.connectRemote("127.0.0.1", port);
    ++attempts;
    waitUntil([&] { return c.isConnected(); }, 200);
  }
  ASSERT_TRUE(c.isConnected()) << attempts << " attempts";
  c.send("JDWP-Handshake");
  // A socket is a byte stream: the 14 bytes may come in pieces or with the machine's first event
  // behind them, so the test looks at the beginning of what was collected and not at single
  // buffers.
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
  // Output printed before the connect is logged as one pipestream entry, so connected must stand
  // at index 1 after it or at 0 without it; the failed attempts may not have left anything.
  EXPECT_EQ(log.events.indexOf("connected"), 0 + (log.events.first() == "pipestream" ? 1 : 0));
}

}  // namespace
}  // namespace zantro
