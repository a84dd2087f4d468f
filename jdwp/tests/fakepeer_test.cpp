// The handler against a scripted JDWP peer on a local socket: the failure paths a real VM does not show
// on request (a stray reply, an impossible packet length, nobody listening).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QFile>
#include <QTimer>

#include "jdwp/tests/test_support.h"
#include "transport/connection.h"

using namespace zantro::jdwp;
using zantro::jdwp::test::pumpUntil;
using zantro::jdwp::test::bytes;

namespace {


std::string packet(uint32_t id, uint8_t flags, uint8_t a, uint8_t b, const std::string& data) {
  return numberToBytes(data.size() + 11, 4) + numberToBytes(id, 4) + std::string(1, static_cast<char>(flags)) +
         std::string(1, static_cast<char>(a)) + std::string(1, static_cast<char>(b)) + data;
}

// A JDWP agent played by the test: it answers the handshake and then whatever the script sends.
class FakePeer {
 public:
  FakePeer() { server.listen(QHostAddress::LocalHost, 0); }
  bool accept() {
    if (!pumpUntil([&] { return server.hasPendingConnections(); })) return false;
    peer = server.nextPendingConnection();
    return peer != nullptr;
  }
  std::string readBytes(size_t n) {
    pumpUntil([&] { return static_cast<size_t>(peer->bytesAvailable()) >= n; });
    return peer->read(static_cast<qint64>(n)).toStdString();
  }
  // The next command the client sent: (id, set, command); its data in `data`.
  std::tuple<uint32_t, int, int> readCommand() {
    std::string head = readBytes(11);
    if (head.size() < 11) return {0, 0, 0};
    data = readBytes(readNumber(head, 0, 4) - 11);
    return {static_cast<uint32_t>(readNumber(head, 4, 4)), static_cast<uint8_t>(head[9]), static_cast<uint8_t>(head[10])};
  }
  // Reads commands until one of the set and command arrives; its id, or 0.
  uint32_t waitForCommand(int set, int command) {
    for (int i = 0; i < 20; ++i) {
      auto [id, s, c] = readCommand();
      if (id == 0) return 0;
      if (s == set && c == command) return id;
    }
    return 0;
  }
  void send(const std::string& b) {
    peer->write(b.data(), static_cast<qint64>(b.size()));
    peer->flush();
  }
  // Takes the client's connection, shakes hands and answers its ID sizes (8 bytes each).
  bool connect() {
    if (!accept() || readBytes(14) != "JDWP-Handshake") return false;
    send("JDWP-Handshake");
    const uint32_t sizes = waitForCommand(CMDSET_VirtualMachine, VM_ID_SIZES);
    if (sizes == 0) return false;
    send(packet(sizes, 0x80, 0, 0, numberToBytes(8, 4) + numberToBytes(8, 4) + numberToBytes(8, 4) +
                                       numberToBytes(8, 4) + numberToBytes(8, 4)));
    return true;
  }
  QTcpServer server;
  QTcpSocket* peer = nullptr;
  std::string data;
};

}  // namespace

TEST(FakePeer, aStrayReplyCostsOnlyItselfAndAnImpossibleLengthClosesTheLink) {
  test::app();
  FakePeer fake;
  JDWPHandler h;
  std::vector<std::string> debug;
  QObject::connect(&h.myJVM(), &JXMachine::DebugMessage, [&](const QString& s) { debug.push_back(s.toStdString()); });
  ASSERT_TRUE(h.startVM("", "", "", false, false, 1000, "127.0.0.1", std::to_string(fake.server.serverPort()), true));
  ASSERT_TRUE(fake.connect());
  // A reply nobody asked for, then the VM's start event in the same chunk: the event must survive.
  std::string start = bytes({SS_All}) + numberToBytes(1, 4) + bytes({EK_VM_START}) + numberToBytes(0, 4) +
                      numberToBytes(1, 8);
  fake.send(packet(999, 0x80, 0, 0, "") + packet(1, 0, CMDSET_Event, EV_COMPOSITE, start));
  EXPECT_NE(fake.waitForCommand(CMDSET_VirtualMachine, VM_RESUME), 0u) << "the opening resume follows the start event";
  EXPECT_EQ(h.myJVM().SIZE_ObjectID, 8);

  fake.send(bytes({0, 0, 0, 5, 0, 0, 0, 1, 0}));
  ASSERT_TRUE(pumpUntil([&] { return h.myJVM().JVMState() == VMDead; }));
  bool reported = false;
  for (const std::string& d : debug) reported |= d.find("impossible length 5") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(pumpUntil([&] { return fake.peer->state() != QAbstractSocket::ConnectedState || !h.isConnected(); }));
  EXPECT_FALSE(h.isConnected());
}

// A step costs the VM's time alone: the step request and the Resume go out together, and the step is
// cleared by the id its reply brings, also when the step was given up before that reply came.
TEST(FakePeer, aStepSendsItsRequestAndTheResumeTogetherAndIsClearedByTheIdOfItsReply) {
  test::app();
  FakePeer fake;
  JDWPHandler h;
  JXMachine& m = h.myJVM();
  ASSERT_TRUE(h.startVM("", "", "", false, false, 1000, "127.0.0.1", std::to_string(fake.server.serverPort()), true));
  ASSERT_TRUE(fake.connect());
  ASSERT_TRUE(pumpUntil([&] { return m.SIZE_ObjectID == 8; }));
  m.GoVMStateChange(VMSuspend, 7);

  ASSERT_TRUE(m.ResumeVMStepByStep(false, 0, SD_OVER));
  // The opening requests (errors, class loads) come first, unanswered as well.
  uint32_t step = 0;
  for (int i = 0; i < 10 && step == 0; ++i) {
    uint32_t id = fake.waitForCommand(CMDSET_EventRequest, ER_SET);
    if (id == 0) break;
    if (fake.data.substr(0, 1) == bytes({EK_SINGLE_STEP})) step = id;
  }
  ASSERT_NE(step, 0u);
  EXPECT_NE(fake.waitForCommand(CMDSET_VirtualMachine, VM_RESUME), 0u) << "the Resume came before the step's reply";

  // Given up before its reply: nothing to clear yet, and the reply's id is cleared when it comes.
  m.unregisterLastStepEvent();
  fake.send(packet(step, 0x80, 0, 0, numberToBytes(77, 4)));
  EXPECT_NE(fake.waitForCommand(CMDSET_EventRequest, ER_CLEAR), 0u);
  EXPECT_EQ(fake.data, bytes({EK_SINGLE_STEP}) + numberToBytes(77, 4));
}

TEST(FakePeer, aStartWithoutAListenerFailsWithTheTransportsText) {
  test::app();
  int port = 0;
  {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    port = s.serverPort();
  }
  JDWPHandler h;
  std::vector<std::string> messages;
  int closed = 0;
  QObject::connect(&h.myJVM(), &JXMachine::Message, [&](const QString& prompt, int buttons, const QString& title) {
    messages.push_back(prompt.toStdString());
    EXPECT_EQ(buttons, 16);
    EXPECT_EQ(title, "Zantro Debugger");
  });
  QObject::connect(&h.myJVM(), &JXMachine::CloseConnection, [&] { ++closed; });
  EXPECT_FALSE(h.startVM("", "", "", false, false, 1000, "127.0.0.1", std::to_string(port), true));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Debugger failed! Process terminated!\r\n", 0), 0u) << messages[0];
  EXPECT_EQ(closed, 1);
}

TEST(FakePeer, aPeerThatIsNoJdwpAgentIsRefused) {
  test::app();
  FakePeer fake;
  JDWPHandler h;
  ASSERT_TRUE(h.startVM("", "", "", false, false, 1000, "127.0.0.1", std::to_string(fake.server.serverPort()), true));
  ASSERT_TRUE(fake.accept());
  fake.send("HTTP/1.1 400 Bad Request\r\n");
  EXPECT_TRUE(pumpUntil([&] { return !h.isConnected(); }));
  EXPECT_EQ(h.pendingCount(), 0u);
}

TEST(FakePeer, aRemoteVmThatGoesAwayIsReportedOnceAndEndsTheRun) {
  test::app();
  FakePeer fake;
  JDWPHandler h;
  std::vector<std::string> messages;
  int closed = 0;
  QObject::connect(&h.myJVM(), &JXMachine::Message,
                   [&](const QString& prompt, int buttons, const QString& title) {
                     messages.push_back(prompt.toStdString());
                     EXPECT_EQ(buttons, 64);
                     EXPECT_EQ(title, "Debugger");
                   });
  QObject::connect(&h.myJVM(), &JXMachine::CloseConnection, [&] { ++closed; });
  ASSERT_TRUE(h.startVM("", "", "", false, false, 1000, "127.0.0.1", std::to_string(fake.server.serverPort()), true));
  ASSERT_TRUE(fake.accept());
  EXPECT_EQ(h.myJVM().JVMState(), VMRunning) << "the handshake was sent";
  fake.peer->close();
  ASSERT_TRUE(pumpUntil([&] { return closed > 0; }, 5000));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Remote Java Virtual Machine disconnected!");
  EXPECT_EQ(h.myJVM().JVMState(), VMDead);
}

// The program's output reaches the console as it is written, an unfinished line (a prompt) before the
// program goes on; a character the pipe cuts in two comes whole.
TEST(ProgramOutput, isHandedOnAsWrittenWithUnfinishedLinesAndWholeCharacters) {
  test::app();
  QTemporaryDir dir;
  const QString script = dir.filePath("talk.sh");
  const QString go = dir.filePath("go");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The prompt "Hel" waits for the test's answer (the file "go") before the program goes on.
    f.write(("printf 'Hel'; while [ ! -e '" + go.toStdString() +
             "' ]; do sleep 0.05; done; printf 'lo\\nW\\303'; sleep 0.2; printf '\\251rld\\r'; sleep 0.2; "
             "printf '\\n\\n'; sleep 0.2; printf 'tail'\n")
                .c_str());
  }
  JDWPHandler h;
  auto owned = std::make_unique<zantro::Connection>();
  zantro::Connection* con = owned.get();
  h.setConnection(std::move(owned));
  std::vector<std::string> texts;
  QObject::connect(&h.myJVM(), &JXMachine::ConsoleMessage, [&](const QString& s) { texts.push_back(s.toStdString()); });
  con->createProcess("/bin/sh", script, false, true);
  ASSERT_TRUE(pumpUntil([&] { return !texts.empty(); }, 10000));
  EXPECT_EQ(texts[0], "Hel");
  EXPECT_TRUE(con->ProcessAlive());
  ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
  ASSERT_TRUE(pumpUntil([&] { return !texts.empty() && texts.back().find("tail") != std::string::npos; }, 10000));
  std::string all;
  for (const std::string& t : texts) all += t;
  EXPECT_EQ(all, "Hello\r\nW\xC3\xA9rld\r\n\r\ntail");
  for (const std::string& t : texts) EXPECT_FALSE(t.empty());
}

