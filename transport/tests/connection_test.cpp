#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <signal.h>

#include "support.h"
#include "transport/connection.h"

namespace zantro {
namespace {

using testing::SignalLog;
using testing::settle;
using testing::waitUntil;

TEST(ConnectionProcess, DeliversTheLastOutputOfAProgramThatEndsAtOnceThenTerminatedOnce) {
  Connection c;
  SignalLog log(c);
  c.createProcess("printf", "\"first line\\nlast line\"", false, true);
  ASSERT_TRUE(waitUntil([&] { return log.count("terminated") > 0; }));
  settle(200);
  EXPECT_EQ(log.piped, "first line\nlast line");
  EXPECT_EQ(log.events, QStringList({"pipestream", "terminated"}));
  EXPECT_FALSE(c.ProcessAlive());
  EXPECT_EQ(c.ProcessID(), 0);
  EXPECT_EQ(c.hProcess(), 0);
  c.closeProcess();
  settle(50);
  EXPECT_EQ(log.count("terminated"), 1);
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
  EXPECT_FALSE(c.ProcessAlive());
  EXPECT_EQ(c.ProcessID(), 0);
  EXPECT_EQ(c.hProcess(), 0);
  c.closeProcess();
  settle(50);
  EXPECT_EQ(log.count("terminated"), 1);
  c.closeProcess();
  settle(50);
  EXPECT_EQ(log.count("terminated"), 1);
}

TEST(ConnectionTimer, ProcessEventTicksOnlyWhileSwitchedOn) {
  testing::application();
  Connection c;
  int ticks = 0;
  QObject::connect(&c, &Connection::processevent, [&] { ++ticks; });
  c.setProcessState(true);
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
