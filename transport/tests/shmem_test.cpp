/*
 * Tests the shared-memory link of Connection against a separate peer program that plays the
 * virtual machine's side in a behaviour chosen by its arguments. A Peer has to exist before the
 * connection attaches to its name; attachAndHandshake then brings the link to the point where
 * packets can flow. From there the tests check framing, the peer's death, malformed ring data,
 * refused attaches and closing. SignalLog keeps each received buffer apart in packets, where index
 * 0 is the handshake. The last test puts a real Java virtual machine behind the peer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support.h"
#include "transport/connection.h"
#include "transport/namedobjects.h"
#include "transport/process.h"

namespace zantro {
namespace {

using testing::SignalLog;
using testing::settle;
using testing::waitUntil;

// The virtual machine's side of a shared-memory link, played by the test peer; removes every named
// object it leaves behind, also when the test killed it.
class Peer {
 public:
  // Returns once the peer has printed LISTENING, so that a test can attach at once. Failures are
  // reported with EXPECT because the fatal ASSERT macros cannot be used in a constructor.
  explicit Peer(const QStringList& arguments)
      : name_(QString::fromStdString(transport::randomSharedName("zantro-test-"))) {
    std::vector<std::string> argv{ZANTRO_SHMEM_PEER, name_.toStdString()};
    for (const QString& a : arguments) argv.push_back(a.toStdString());
    int out[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(transport::spawnProcess(argv, {-1, out[1], -1}, process_), 0);
    ::close(out[1]);
    // The word may arrive split over several reads, so the pieces are collected and searched as a
    // whole. The loop also ends at end of file or after ten seconds of silence. End of file can be
    // seen only because this process has closed its own copy of the write end.
    QByteArray output;
    pollfd p{out[0], POLLIN, 0};
    while (!output.contains("LISTENING") && ::poll(&p, 1, 10000) > 0) {
      char buffer[64];
      ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, n);
    }
    ::close(out[0]);
    EXPECT_TRUE(output.contains("LISTENING"));
  }
  ~Peer() {
    if (process_.running()) {
      ::kill(process_.pid, SIGTERM);  // lets it remove its named objects itself
      // A pidfd becomes readable when its process ends, so this waits at most five seconds for the
      // peer's own cleanup before it is ended by force.
      pollfd p{process_.pidfd, POLLIN, 0};
      ::poll(&p, 1, 5000);
      transport::terminateAndReap(process_);
    }
    // Matches by the random name's prefix, so objects of other runs are left alone. QDir::System
    // adds entries that are not regular files, such as FIFOs.
    for (const QString& left : QDir("/dev/shm").entryList({name_ + "*"}, QDir::System | QDir::Files))
      QFile::remove("/dev/shm/" + left);
  }
  const QString& name() const { return name_; }
  void kill() { transport::terminateAndReap(process_); }

 private:
  QString name_;
  transport::SpawnedProcess process_;
};

// A packet in the shared-memory framing: id, flags, command set, command, little-endian data length.
QByteArray sharedPacket(quint32 id, quint8 commandSet, quint8 command, const QByteArray& data) {
  QByteArray p;
  // Lowest byte first: id 7 becomes 07 00 00 00. The length below counts the data alone, so 4,900
  // data bytes give 24 13 00 00 although the packet has 4,911; the socket framing counts its 11
  // header bytes as well.
  for (int i = 0; i < 4; ++i) p.append(char((id >> (8 * i)) & 0xff));
  p.append(char(0));
  p.append(char(commandSet));
  p.append(char(command));
  const quint32 n = static_cast<quint32>(data.size());
  for (int i = 0; i < 4; ++i) p.append(char((n >> (8 * i)) & 0xff));
  return p + data;
}

// Expects a fresh log, since it compares the complete list of events. It returns void because the
// ASSERT macros need that, and a failed one leaves only this helper, not the calling test.
void attachAndHandshake(Connection& c, SignalLog& log, const Peer& peer) {
  c.connect(peer.name());
  ASSERT_TRUE(c.isConnected()) << c.getLastError().toStdString();
  EXPECT_EQ(log.events, QStringList({"connected"}));  // raised inside connect
  c.send("JDWP-Handshake");
  ASSERT_TRUE(waitUntil([&] { return !log.packets.isEmpty(); }));
  EXPECT_EQ(log.packets.first(), "JDWP-Handshake");
}

TEST(SharedMemory, AttachesAndTheFirstBufferIsExactlyTheHandshake) {
  Peer peer({"echo"});
  Connection c;
  SignalLog log(c);
  attachAndHandshake(c, log, peer);
  EXPECT_EQ(log.packets.size(), 1);
}

TEST(SharedMemory, PacketsAcrossTheRingsEndOrLargerThanTheRingArriveWholeAndAlone) {
  Peer peer({"echo"});
  Connection c;
  SignalLog log(c);
  attachAndHandshake(c, log, peer);
  // 14 + 4,911 bytes bring both rings to offset 4,925, so the next packet wraps around the end.
  QList<QByteArray> sent;
  const int lengths[] = {4900, 200, 0, 23456, 3};
  quint32 id = 1;
  for (int length : lengths) {
    QByteArray data(length, '\0');
    // The pattern depends on position and length, so shifted or mixed-up data does not compare
    // equal: the 4,900-byte packet starts with 36, 43, the 200-byte one with 200, 207.
    for (int i = 0; i < length; ++i) data[i] = char((i * 7 + length) & 0xff);
    sent << sharedPacket(id++, 1, 7, data);
    // The packets go out back to back without waiting for an echo, so several can be under way at
    // once and their borders must still hold.
    c.send(sent.last());
  }
  ASSERT_TRUE(waitUntil([&] { return log.packets.size() == 1 + sent.size(); }));
  // Shifted by one because the handshake is packet 0; the packet without data, third in the list,
  // is therefore packets[3].
  for (int i = 0; i < sent.size(); ++i) EXPECT_EQ(log.packets[i + 1], sent[i]) << "packet " << i;
  EXPECT_EQ(log.packets[3].size(), 11);  // a packet without data is its header alone
}

TEST(SharedMemory, ThePeersDeathDuringABlockedReadClosesTheLinkWithItsText) {
  Peer peer({"idle"});
  Connection c;
  SignalLog log(c);
  attachAndHandshake(c, log, peer);
  peer.kill();
  // No signal announces this end, so the state itself is polled while the event loop runs.
  ASSERT_TRUE(waitUntil([&] { return !c.isConnected(); }));
  EXPECT_EQ(c.getLastError(), "PROBLEM: JVM-Process died!");
  settle(50);
  EXPECT_EQ(log.count("disconnected"), 0);  // a shared-memory link closes silently
}

TEST(SharedMemory, AHostilePeerMakesTheLinkCloseWithAnErrorNeverACrash) {
  const QStringList hostile[] = {
      {"bad-offsets", "5000"},        // read offset 7,000, write offset just past the ring
      {"bad-offsets", "-5"},
      {"bad-length", "0xffffffff"},   // data length -1
      {"bad-length", "0x80000000"},   // 2^31
      {"bad-length", "0x7fffffff"},   // positive but far beyond any packet
  };
  // Each behaviour gets a new peer and connection, because the one before has closed its link. The
  // handshake still succeeds, so the bad values meet a link that is already in use.
  for (const QStringList& behaviour : hostile) {
    Peer peer(behaviour);
    Connection c;
    SignalLog log(c);
    attachAndHandshake(c, log, peer);
    c.send(sharedPacket(1, 1, 1, {}));  // the peer turns hostile on its first packet
    ASSERT_TRUE(waitUntil([&] { return !c.isConnected(); }, 5000)) << behaviour.join(' ').toStdString();
    EXPECT_EQ(c.getLastError(), "ERROR(71): Protocol error") << behaviour.join(' ').toStdString();
    // Just the handshake was delivered: nothing read through the bad offsets or lengths may reach
    // the receiver.
    EXPECT_EQ(log.packets.size(), 1);
  }
}

TEST(SharedMemory, AttachFailuresLeaveNothingAttachedWithTheirTexts) {
  // No SignalLog is made here to create the Qt application, so the test does it itself.
  testing::application();
  Connection c;
  struct Case {
    QString name;
    QString error;
  };
  const Case cases[] = {
      {"zantro-nobody-listens-here", "ERROR(2): No such file or directory"},
      {QString(52, 'x'), "ERROR(36): File name too long"},
      {"../etc/passwd", "ERROR(22): Invalid argument"},
      {"", "ERROR(22): Invalid argument"},
  };
  // One connection runs through all cases, so each attempt must set its own text anew and not
  // leave an older one standing.
  for (const Case& k : cases) {
    c.connect(k.name);
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(c.getLastError(), k.error) << k.name.toStdString();
  }
}

TEST(SharedMemory, AListenerThatDoesNotListenOrAcceptIsNotAttached) {
  testing::application();
  {
    Peer peer({"not-listening"});
    Connection c;
    c.connect(peer.name());
    EXPECT_FALSE(c.isConnected());
    // A block that exists but has no listener fails without a text, unlike the listener below that
    // never accepts and is given up with a timeout text.
    EXPECT_EQ(c.getLastError(), "");
  }
  {
    Peer peer({"no-accept"});
    Connection c;
    c.connect(peer.name());
    EXPECT_FALSE(c.isConnected());
    EXPECT_EQ(c.getLastError(), "PROBLEM: JVM-Process timeout!");
  }
}

TEST(SharedMemory, RefusesAListenerBlockOwnedByAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  testing::application();
  Peer peer({"echo"});
  // The test runs as root, which mode bits do not normally stop, so the refusal has to come from
  // the changed owner. 13 is EACCES.
  ASSERT_EQ(::chown(transport::namedObjectPath(peer.name().toStdString()).c_str(), 65534, 65534), 0);
  Connection c;
  c.connect(peer.name());
  EXPECT_FALSE(c.isConnected());
  EXPECT_EQ(c.getLastError(), "ERROR(13): Permission denied");
}

TEST(SharedMemory, DisconnectClosesTheLinkAndClosingNothingDoesNothing) {
  Peer peer({"echo"});
  Connection c;
  SignalLog log(c);
  // Nothing is attached yet. The helper's comparison of the events right after would show a signal
  // raised by this call.
  c.disconnect();
  attachAndHandshake(c, log, peer);
  c.disconnect();
  EXPECT_FALSE(c.isConnected());
  c.send("ignored");
  settle(50);
  EXPECT_EQ(log.events, QStringList({"connected", "receive"}));
}

TEST(SharedMemory, ASocketOpenedBesideAnAttachedLinkTakesTheSendsWhileBothCountAsConnected) {
  Peer peer({"echo"});
  testing::TestServer server;
  Connection c;
  SignalLog log(c);
  attachAndHandshake(c, log, peer);
  c.connectRemote("127.0.0.1", server.port);
  // The first connected came from the attach, so the socket's own is the second.
  ASSERT_TRUE(waitUntil([&] { return log.count("connected") == 2; }));
  server.accept();
  c.send("to the socket");
  EXPECT_EQ(server.readSome(), "to the socket");
  EXPECT_TRUE(c.isConnected());
  // One call has to close both links; if either stayed open, isConnected would still be true.
  c.disconnect();
  EXPECT_FALSE(c.isConnected());
  settle(100);
  EXPECT_EQ(log.count("disconnected"), 1);  // the socket's; the shared-memory link closes silently
}

TEST(SharedMemoryBridge, AnIdSizesRequestReachesARealJvmAndItsReplyComesBack) {
  testing::application();
  const int port = testing::freePort();
  QProcess jvm;
  jvm.setProcessChannelMode(QProcess::MergedChannels);
  // suspend=y holds the program back until a debugger lets it run, so the machine cannot finish
  // before the request is sent.
  jvm.start("java", {QStringLiteral("-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:%1")
                         .arg(port),
                     "-cp", ZANTRO_TRANSPORT_FIXTURES, "Hello"});
  ASSERT_TRUE(jvm.waitForStarted());
  QByteArray jvmOutput;
  while (!jvmOutput.contains("Listening for transport") && jvm.waitForReadyRead(20000)) jvmOutput += jvm.readAll();
  ASSERT_TRUE(jvmOutput.contains("Listening for transport")) << jvmOutput.constData();
  {
    Peer peer({"bridge", QString::number(port)});
    Connection c;
    SignalLog log(c);
    attachAndHandshake(c, log, peer);
    c.send(sharedPacket(7, 1, 7, {}));  // VirtualMachine.IDSizes
    // The virtual machine's VM_START event may come first; the reply is the packet flagged 0x80.
    auto findReply = [&] {
      // Byte 4 holds the flags in this framing, after the four id bytes. The length check comes
      // first so that a short buffer is not read past its end.
      for (const QByteArray& p : log.packets)
        if (p.size() >= 11 && quint8(p[4]) == 0x80) return p;
      return QByteArray();
    };
    ASSERT_TRUE(waitUntil([&] { return !findReply().isEmpty(); }));
    const QByteArray reply = findReply();
    // 11 header bytes and five sizes of 4 bytes each; the length field checked below holds 20,
    // that is 14 hexadecimal, in its lowest byte.
    ASSERT_EQ(reply.size(), 11 + 20);
    EXPECT_EQ(reply.left(4), QByteArray("\x07\x00\x00\x00", 4));  // the request's id
    EXPECT_EQ(quint8(reply[4]), 0x80);                             // a reply
    EXPECT_EQ(reply.mid(5, 2), QByteArray(2, '\0'));               // no error
    EXPECT_EQ(reply.mid(7, 4), QByteArray("\x14\x00\x00\x00", 4));
    // Five sizes, big-endian inside the data as the wire protocol has them; a 64-bit VM uses 8 bytes.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reply.mid(11 + 4 * i, 4), QByteArray("\x00\x00\x00\x08", 4)) << i;
    // Ending the machine by its own command lets the wait below succeed without a kill; the kill
    // further down serves a run in which this did not work.
    c.send(sharedPacket(8, 1, 10, QByteArray(4, '\0')));  // VirtualMachine.Exit(0)
    EXPECT_TRUE(jvm.waitForFinished(20000));
  }
  if (jvm.state() != QProcess::NotRunning) jvm.kill();
  jvm.waitForFinished();
}

}  // namespace
}  // namespace zantro
