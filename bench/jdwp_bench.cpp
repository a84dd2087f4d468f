// The debugger client's round trip against raw JDWP on the same JVM: a breakpoint stop and two steps
// over, repeated. The raw side is a plain blocking socket client sending the same commands in the same
// way (step request with the same class excludes and awaited; resume and clear not); the client side is JDWPHandler and JXMachine as the
// IDE drives them. Prints the time per round trip of each and their ratio.
//
//   zantro_jdwp_bench <java> <class folder> [round trips]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/raw_jdwp.h"
#include "jdwp/jdwp.h"
#include "transport/connection.h"

using namespace zantro::jdwp;
using zantro::bench::freePort;
using zantro::bench::RawClient;

namespace {

constexpr int kBreakLine = 6;
const std::vector<std::string> kExcludes = {"java.*", "javax.*", "sun.*", "com.sun.*", "VBA.*", "Form", "jdk.*"};

std::string agentParams(int port, const std::string& classes) {
  return "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:" + std::to_string(port) +
         " -cp " + classes + " Loop";
}

double rawRoundTrip(const std::string& java, const std::string& classes, int rounds) {
  int port = freePort();
  zantro::Connection process;
  process.createProcess(QString::fromStdString(java), QString::fromStdString(agentParams(port, classes)), false, false);
  RawClient c;
  if (!c.connectTo(port)) return -1;
  uint64_t thread = c.runToLine("Loop", kBreakLine);
  if (!thread) return -1;
  auto step = [&] { c.step(thread, SD_OVER, kExcludes); };
  // As the IDE's client does: the step request is awaited, resume and clear are not.
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) {
    step();
    step();
    c.post(1, 9, {});
    c.event(EK_BREAKPOINT);
  }
  double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / rounds;
  c.command(1, 10, numberToBytes(0, 4));
  process.closeProcess();
  return ms;
}

// ---- the client ----

// Runs the event loop until the machine has reported `count` stops and stands suspended.
void waitForStops(JXMachine& m, int& stops, int count) {
  QEventLoop loop;
  auto check = [&] {
    if (stops >= count && m.JVMState() == VMSuspend) loop.quit();
  };
  QObject::connect(&m, &JXMachine::VMStateChanged, &loop, check);
  QObject::connect(&m, &JXMachine::Breakpoint, &loop, check, Qt::QueuedConnection);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (stops < count || m.JVMState() != VMSuspend) loop.exec();
}

double clientRoundTrip(const std::string& java, const std::string& classes, int rounds) {
  int port = freePort();
  JDWPHandler h;
  JXMachine& m = h.myJVM();
  m.setTargetClassName({"Loop"});
  m.setExcludeClassName({kExcludes.begin(), kExcludes.end() - 1});
  m.addBreakpoint("Loop", kBreakLine);
  int stops = 0;
  QObject::connect(&m, &JXMachine::Breakpoint, [&stops] { ++stops; });
  if (!h.startVM(java, agentParams(port, classes), "", false, false, 1000, "127.0.0.1", std::to_string(port), true))
    return -1;
  waitForStops(m, stops, 1);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) {
    m.ResumeVMStepByStep(false, 0, SD_OVER);
    waitForStops(m, stops, 3 * i + 2);
    m.ResumeVMStepByStep(false, 0, SD_OVER);
    waitForStops(m, stops, 3 * i + 3);
    m.ResumeVM();
    waitForStops(m, stops, 3 * i + 4);
  }
  if (stops != 3 * rounds + 1) return -1;
  double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / rounds;
  h.exitProcess();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_jdwp_bench <java> <class folder> [round trips]\n");
    return 2;
  }
  int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
  // A warm-up of each side first, so that both measure a VM whose JDWP paths are compiled.
  rawRoundTrip(argv[1], argv[2], 20);
  double raw = rawRoundTrip(argv[1], argv[2], rounds);
  clientRoundTrip(argv[1], argv[2], 20);
  double client = clientRoundTrip(argv[1], argv[2], rounds);
  if (raw <= 0 || client <= 0) {
    std::fprintf(stderr, "a run failed (raw %.3f, client %.3f)\n", raw, client);
    return 1;
  }
  std::printf("breakpoint -> step -> step, %d round trips\n", rounds);
  std::printf("  raw JDWP socket client: %8.3f ms per round trip\n", raw);
  std::printf("  debugger client:        %8.3f ms per round trip\n", client);
  std::printf("  ratio client / raw:     %8.2f (goal: at most 2)\n", client / raw);
  return 0;
}
