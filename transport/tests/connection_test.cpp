/*
 * Starts real programs through Connection and checks their output, the process state it reports
 * and the order and number of its signals. A test usually attaches a SignalLog before the start,
 * so that no signal is missed, and then runs the event loop with waitUntil. Where a signal must
 * not come twice, settle keeps the loop running a little longer before the count is checked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <signal.h>
#include <thread>

#include "support.h"
#include "transport/connection.h"

namespace zantro {
namespace {

using testing::SignalLog;
using testing::settle;
using testing::waitUntil;

void expectNoProcess(const Connection& c) {
  EXPECT_FALSE(c.ProcessAlive());
  EXPECT_EQ(c.ProcessID(), 0);
  EXPECT_EQ(c.hProcess(), 0);
}

TEST(ConnectionProcess, DeliversTheLastOutputOfAProgramThatEndsAtOnceThenTerminatedOnce) {
  Connection c;
  SignalLog log(c);
  // The doubled backslash leaves \n for printf itself to turn into a line break; the quotes keep
  // the text one argument.
  c.createProcess("printf", "\"first line\\nlast line\"", false, true);
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }));
  settle(200);
  EXPECT_EQ(log.piped, "first line\nlast line");
  EXPECT_EQ(log.events, QStringList({"pipestream", "terminated"}));
  expectNoProcess(c);
  c.closeProcess();
  settle(50);
  EXPECT_EQ(log.count("terminated"), 1);
}

TEST(ConnectionProcess, DeliversEveryByteOfAProgramThatEndsWithThePipeStillFull) {
  Connection c;
  SignalLog log(c);
  // The program can end only once the pipe has room for its last write, so its end is seen while up to
  // a pipe's worth of output still waits to be read.
  c.createProcess("head", "-c 3000000 /dev/zero", false, true);
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }));
  EXPECT_EQ(log.piped.size(), 3000000);
  EXPECT_EQ(log.events.last(), "terminated");
}

TEST(ConnectionProcess, AProgramThatPrintsFasterThanItsOutputIsTakenWaitsInsteadOfFillingMemory) {
  Connection c;
  SignalLog log(c);
  c.createProcess("head", "-c 64000000 /dev/zero", false, true);
  // Nobody takes the output for a while: only a few megabytes are handed over, the program waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The sleep blocks this thread, so no event loop takes the output. Had it all been buffered,
  // head would have finished by now; being alive shows that it is held up writing.
  EXPECT_TRUE(c.ProcessAlive());
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }, 60000));
  EXPECT_EQ(log.piped.size(), 64000000);
}

TEST(ConnectionProcess, PassesTheExecutablePathUnsplitAndTheParametersByTheQuotingRule) {
  QDir dir(QDir::temp().filePath("zantro transport test"));
  dir.removeRecursively();
  ASSERT_TRUE(QDir().mkpath(dir.path()));
  QString exe = dir.filePath("print args");
  ASSERT_TRUE(QFile::copy("/usr/bin/printf", exe));
  QFile(exe).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  Connection c;
  SignalLog log(c);
  // printf repeats its format for each further argument, so the brackets show the split: a b, c,
  // an empty argument and say "hi", whose doubled quotes each stand for one.
  c.createProcess(exe, "\"[%s]\" \"a b\" c \"\" \"say \"\"hi\"\"\"", false, true);
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }));
  EXPECT_EQ(log.piped, "[a b][c][][say \"hi\"]");
  dir.removeRecursively();
}

TEST(ConnectionProcess, WatchesAProcessWithoutPipe) {
  Connection c;
  SignalLog log(c);
  c.createProcess("sleep", "0.2", false, false);
  EXPECT_TRUE(c.ProcessAlive());
  EXPECT_GT(c.ProcessID(), 0);
  EXPECT_GT(c.hProcess(), 0);
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }, 3000));
  EXPECT_FALSE(c.ProcessAlive());
}

TEST(ConnectionProcess, StartingASecondProcessEndsTheFirstAndTerminatedComesOncePerStart) {
  Connection c;
  SignalLog log(c);
  c.createProcess("sleep", "30", false, true);
  const qint64 first = c.ProcessID();
  c.createProcess("sleep", "30", false, true);
  EXPECT_NE(c.ProcessID(), first);
  // Signal 0 only tests whether the process exists. A zombie still counts as existing, so a
  // failure here shows that the first process was reaped too.
  EXPECT_NE(::kill(static_cast<pid_t>(first), 0), 0);  // ended and reaped
  EXPECT_TRUE(c.ProcessAlive());
  c.closeProcess();
  EXPECT_FALSE(c.ProcessAlive());
  settle(100);
  EXPECT_EQ(log.count("terminated"), 2);
}

TEST(ConnectionProcess, AFailedStartLeavesNoProcessButItsStopStillReportsTerminated) {
  Connection c;
  SignalLog log(c);
  c.createProcess("/nonexistent/program", "x", false, true);
  expectNoProcess(c);
  c.closeProcess();
  settle(50);
  EXPECT_EQ(log.count("terminated"), 1);
  c.closeProcess();
  settle(50);
  EXPECT_EQ(log.count("terminated"), 1);
}

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool processGone(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  QByteArray text = stat.readAll();
  // The text looks like 1234 (sleep) S 1, and the name may itself hold blanks or brackets, so the
  // state is taken two characters after the last closing bracket. Without a bracket nothing useful
  // was read, which counts as gone.
  qsizetype close = text.lastIndexOf(')');
  return close < 0 || text.mid(close + 2, 1) == "Z";
}

TEST(ConnectionProcess, EndingARunEndsWhatTheProgramStartedButAProgramThatEndedLeavesItAlone) {
  struct Case {
    const char* script;
    bool endsBeforeClose;
    bool helperEnds;
  } cases[] = {
      {"sleep 300 & echo $!; wait", false, true},  // still running when the run is ended
      {"sleep 300 & echo $!", true, false},         // ended by itself, its helper goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Connection con;
    SignalLog log(con);
    con.createProcess("sh", QStringLiteral("-c \"%1\"").arg(c.script), false, true);
    // The script prints the helper's id and a line break; waiting for the break ensures that the
    // whole number has arrived.
    ASSERT_TRUE(waitUntil([&] { return log.piped.contains('\n'); }));
    const qint64 helper = log.piped.trimmed().toLongLong();
    ASSERT_GT(helper, 0);
    if (c.endsBeforeClose) {
      // The helper still holds the write end of the output pipe, so the end must be reported
      // without waiting for that pipe to close.
      ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }));
    }
    con.closeProcess();
    // A helper that must die gets up to ten seconds; one that must live is watched for the full
    // 300 ms.
    const bool ended = waitUntil([&] { return processGone(helper); }, c.helperEnds ? 10000 : 300);
    EXPECT_EQ(ended, c.helperEnds);
    ::kill(static_cast<pid_t>(helper), SIGKILL);
  }
}

TEST(ConnectionTimer, ProcessEventTicksOnlyWhileSwitchedOn) {
  testing::application();
  Connection c;
  int ticks = 0;
  QObject::connect(&c, &Connection::processevent, [&] { ++ticks; });
  c.setProcessState(true);
  // Switching on twice must not call for two switches off: the single one below has to stop the
  // ticks.
  c.setProcessState(true);
  ASSERT_TRUE(waitUntil([&] { return ticks >= 5; }, 2000));
  c.setProcessState(false);
  const int stopped = ticks;
  settle(30);
  EXPECT_EQ(ticks, stopped);
}

TEST(ConnectionMisc, GetJDoubleLeavesItsResultEmpty) {
  Connection c;
  EXPECT_TRUE(c.getJDouble("1.5").isEmpty());
  EXPECT_FALSE(c.isConnected());
  EXPECT_TRUE(c.getLastError().isEmpty());
}

}  // namespace
}  // namespace zantro
