// Debug transport figures: request/reply round trips of one small JDWP packet through the shared-memory
// transport (against the test peer, which echoes) and through the socket of a real JVM (IDSizes), and
// the shared-memory throughput of large packets. Prints medians.
//   zantro_transport_bench <shmem peer> <folder with Hello.class> [repetitions]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "transport/connection.h"
#include "transport/namedobjects.h"

using namespace zantro;

namespace {

// The shared-memory layout is little-endian and its length field counts the data alone, after id,
// flags, command set and command. Id 258 goes out as 02 01 00 00, and a dataLength of 0 gives the
// bare 11 bytes.
QByteArray sharedPacket(quint32 id, int dataLength) {
  QByteArray p;
  for (int i = 0; i < 4; ++i) p.append(char((id >> (8 * i)) & 0xff));
  // The explicit count is needed because the literal starts with a NUL.
  p.append("\0\1\7", 3);
  for (int i = 0; i < 4; ++i) p.append(char((quint32(dataLength) >> (8 * i)) & 0xff));
  return p + QByteArray(dataLength, 'x');
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count yields the upper
// middle value: 100 samples give index 50.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Sends one packet and waits for the next received one; returns milliseconds.
double roundTrip(Connection& c, int& received, const QByteArray& packet) {
  // The caller must already have connected a slot that increments `received`; replies are
  // recognised by that count, not by packet id.
  const int before = received;
  QEventLoop loop;
  auto quit = QObject::connect(&c, &Connection::receive, &loop, [&] {
    // Queued, so the check runs inside the loop after the caller's direct slot has counted the
    // packet.
    if (received > before) loop.quit();
  }, Qt::QueuedConnection);
  // A lost reply ends the wait after 20 seconds and is returned as a time of about 20000 ms, not
  // as an error.
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  QElapsedTimer t;
  t.start();
  c.send(packet);
  // A reply delivered during send() has already been counted, so there is nothing to wait for.
  if (received == before) loop.exec();
  QObject::disconnect(quit);
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <shmem peer> <fixtures> [repetitions]\n", argv[0]);
    return 1;
  }
  const int reps = argc > 3 ? std::atoi(argv[3]) : 100;

  // Shared memory against the echoing peer.
  const QString name = QString::fromStdString(transport::randomSharedName("zantro-bench-"));
  QProcess peer;
  peer.start(argv[1], {name, "echo"});
  // Attach only after the peer's first output, or after ten seconds without any.
  peer.waitForReadyRead(10000);
  {
    Connection c;
    int received = 0;
    qint64 bytes = 0;
    QObject::connect(&c, &Connection::receive, [&](const QByteArray& b) {
      ++received;
      bytes += b.size();
    });
    c.connect(name);
    if (!c.isConnected()) {
      std::fprintf(stderr, "attach failed: %s\n", qPrintable(c.getLastError()));
      return 2;
    }
    // The handshake is plain text without a packet header, and its time is discarded.
    roundTrip(c, received, "JDWP-Handshake");
    std::vector<double> small, large;
    for (int i = 0; i < reps; ++i) small.push_back(roundTrip(c, received, sharedPacket(i, 0)));
    const int largeSize = 1 << 20;
    // Large packets get a tenth of the repetitions but at least three: 100 gives 10, 20 gives 3.
    for (int i = 0; i < std::max(3, reps / 10); ++i) large.push_back(roundTrip(c, received, sharedPacket(i, largeSize)));
    std::printf("shared memory: round trip of an 11-byte packet   median %8.3f ms\n", median(small));
    // Each trip carries 1 MiB out and back, so a 4 ms median prints as 250 MiB/s.
    std::printf("shared memory: round trip of a 1 MiB packet      median %8.3f ms  (%.0f MiB/s each way)\n",
                median(large), 1000.0 / median(large));
    c.disconnect();
  }
  peer.terminate();
  peer.waitForFinished();

  // Socket against a real JVM.
  Connection c;
  int received = 0;
  QObject::connect(&c, &Connection::receive, [&](const QByteArray&) { ++received; });
  // The process id spreads concurrent runs over ports 20000 to 39999: 41234 gives 21234.
  const int port = 20000 + (QCoreApplication::applicationPid() % 20000);
  c.createProcess("java",
                  QStringLiteral("-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:%1 -cp \"%2\" Hello")
                      .arg(port)
                      .arg(argv[2]),
                  false, true);
  QElapsedTimer clock;
  clock.start();
  // The JVM needs time to open its port, so attempts repeat, each given 200 ms of event
  // processing.
  while (!c.isConnected() && clock.elapsed() < 30000) {
    c.connectRemote("127.0.0.1", port);
    QTest::qWaitFor([&] { return c.isConnected(); }, 200);
  }
  if (!c.isConnected()) return 2;
  roundTrip(c, received, "JDWP-Handshake");
  // Left to arrive later, this event would be counted as the reply to the first request.
  QTest::qWait(200);  // the VM_START event
  std::vector<double> socketTimes;
  // On the socket the big-endian length comes first and includes the header, hence 11. Reusing id
  // 1 is harmless since roundTrip only counts.
  const QByteArray idSizes("\0\0\0\x0b\0\0\0\x01\0\1\7", 11);
  for (int i = 0; i < reps; ++i) socketTimes.push_back(roundTrip(c, received, idSizes));
  std::printf("socket (real JVM): IDSizes round trip           median %8.3f ms\n", median(socketTimes));
  c.closeProcess();
  return 0;
}
