/*
 * Runs zPipe against real child programs (printf, cat, true, copies of sleep) and compares the
 * signals it raises with the expected texts. Output does not arrive by itself: the tests call Push
 * repeatedly, because one call takes only what the output pipe holds at that moment, and Push is
 * also what notices that the child has ended. PipeLog gathers the signals in the order they come.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "support.h"
#include "transport/zpipe.h"

namespace zantro {
namespace {

// The slots hold a bare pointer to the log. Each test declares the pipe first, so the log is
// destroyed before it; this works because closePipe, which the pipe's destructor runs, emits
// nothing.
struct PipeLog {
  explicit PipeLog(zPipe& p) {
    QObject::connect(&p, &zPipe::Receive, [this](const QString& s) { lines << s; });
    QObject::connect(&p, &zPipe::Error, [this](const QString& s) { errors << s; });
  }
  QStringList lines;
  QStringList errors;
};

// Pushes until the child has ended and the pipe is closed.
void pushToTheEnd(zPipe& pipe) {
  QElapsedTimer clock;
  clock.start();
  // The 10 second limit is for a child that hangs; normally the Push that finds the child gone
  // closes the pipe and so ends the loop.
  while (pipe.isConnected() && clock.elapsed() < 10000) {
    pipe.Push();
    QThread::msleep(5);
  }
}

TEST(zPipe, RaisesOneReceivePerLineAndTheEmptyPieceAfterTheLastLineBreak) {
  zPipe pipe;
  PipeLog log(pipe);
  ASSERT_TRUE(pipe.createDIPipe("printf \"a\\r\\nb\\r\\n\""));
  EXPECT_TRUE(pipe.isConnected());
  pushToTheEnd(pipe);
  // Splitting "a\r\nb\r\n" at CR LF leaves an empty third piece, which is raised too.
  EXPECT_EQ(log.lines, QStringList({"a", "b", ""}));
  EXPECT_EQ(log.errors, QStringList({"Anwendung wurde vermutlich beendet!"}));
  EXPECT_FALSE(pipe.isConnected());
}

TEST(zPipe, DeliversALastLineWithoutLineBreakOnceTheChildHasEnded) {
  zPipe pipe;
  PipeLog log(pipe);
  ASSERT_TRUE(pipe.createDIPipe("printf \"first\\r\\nlast line\""));
  pushToTheEnd(pipe);
  EXPECT_EQ(log.lines, QStringList({"first", "last line"}));
  EXPECT_EQ(log.errors.size(), 1);
}

TEST(zPipe, JoinsALineSplitAcrossReadsAndDropsQuestionMarks) {
  zPipe pipe;
  PipeLog log(pipe);
  // cat echoes what is written to its input, so each write is one read of the output.
  ASSERT_TRUE(pipe.createDIPipe("cat"));
  ASSERT_TRUE(pipe.writePipe("par"));
  testing::settle(100);
  pipe.Push();
  EXPECT_TRUE(log.lines.isEmpty());
  // "par" was held back by the first Push; without its "?" this text completes "partial".
  ASSERT_TRUE(pipe.writePipe("?tial\r\n"));
  testing::waitUntil([&] {
    pipe.Push();
    return !log.lines.isEmpty();
  }, 5000);
  EXPECT_EQ(log.lines, QStringList({"partial", ""}));
  pipe.closePipe();
  EXPECT_FALSE(pipe.isConnected());
  EXPECT_FALSE(pipe.writePipe("after close"));
}

TEST(zPipe, AProgramThatCannotStartReportsConnectionFailed) {
  zPipe pipe;
  PipeLog log(pipe);
  EXPECT_FALSE(pipe.createDIPipe("/nonexistent/program arg"));
  EXPECT_EQ(log.errors, QStringList({"Connection failed!"}));
  EXPECT_FALSE(pipe.isConnected());
  EXPECT_EQ(pipe.Filename(), "/nonexistent/program arg");
}

TEST(zPipe, WritingToAChildThatClosedItsInputFailsWithoutEndingThisProgram) {
  zPipe pipe;
  ASSERT_TRUE(pipe.createDIPipe("true"));
  testing::settle(200);
  // No reader is left once the child has exited, so the write raises SIGPIPE, which by default
  // would end the test program.
  EXPECT_FALSE(pipe.writePipe("nobody reads this"));
}

TEST(zPipe, KillSameProcessKillsOnlyProcessesWithTheWholeExecutableName) {
  QDir dir(QDir::temp().filePath("zantro-killsame"));
  // QFile::copy does not overwrite, so files left by an earlier run would make the copies below
  // fail.
  dir.removeRecursively();
  ASSERT_TRUE(QDir().mkpath(dir.path()));
  for (const char* name : {"a", "data"}) {
    ASSERT_TRUE(QFile::copy("/bin/sleep", dir.filePath(name)));
    QFile(dir.filePath(name)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  }
  QProcess a, data;
  a.start(dir.filePath("a"), {"30"});
  data.start(dir.filePath("data"), {"30"});
  ASSERT_TRUE(a.waitForStarted() && data.waitForStarted());
  zPipe pipe;
  pipe.setFilename("\"" + dir.filePath("a") + "\" 30");
  pipe.killSameProcess();
  EXPECT_TRUE(a.waitForFinished(3000));
  EXPECT_EQ(data.state(), QProcess::Running);  // "data" ends in "a" but is another program
  pipe.killSameProcess(dir.filePath("data"));
  EXPECT_TRUE(data.waitForFinished(3000));
  dir.removeRecursively();
}

}  // namespace
}  // namespace zantro
