/*
 * Starts a child on three pipes and turns its output into lines by polling. createDIPipe keeps the
 * parent's ends, Push takes the waiting text from readPipe and cuts it at CR LF, and pending_
 * carries an unfinished line to the next call. The child's own end is noticed only in readPipe,
 * which then raises that rest, reports Error and closes the pipes, so the owner has to keep
 * calling.
 */
#include "transport/zpipe.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "transport/commandline.h"

namespace zantro {
namespace {

// The reset to -1 makes isConnected false and keeps a second closePipe from closing a number that
// has been reused meanwhile.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int pendingBytes(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

// Writes to a pipe whose reader may be gone without letting SIGPIPE end this program.
ssize_t writeWithoutSigpipe(int fd, const char* data, size_t size) {
  sigset_t pipeOnly, old;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  ssize_t n = ::write(fd, data, size);
  // The failed write leaves the blocked SIGPIPE pending. It is taken here without waiting, since
  // restoring the old mask would otherwise deliver it.
  if (n < 0 && errno == EPIPE) {
    const timespec none{0, 0};
    sigtimedwait(&pipeOnly, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return n;
}

}  // namespace

zPipe::zPipe(QObject* parent) : QObject(parent) {}

zPipe::~zPipe() { closePipe(); }

bool zPipe::isConnected() const { return inputWrite_ >= 0 && outputRead_ >= 0 && errorRead_ >= 0; }

bool zPipe::createDIPipe(const QString& sExeName) {
  // An earlier child's handles would otherwise be lost with it still attached to them.
  closePipe();
  filename_ = sExeName;
  int in[2], out[2], err[2];
  // Close-on-exec keeps the parent's ends out of other programs started later, where a stray write
  // end would hide the end of input from the child.
  if (::pipe2(in, O_CLOEXEC) != 0) {
    emit Error(QStringLiteral("Pipe StdIn - Error"));
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    emit Error(QStringLiteral("Pipe StdOut - Error"));
    return false;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    emit Error(QStringLiteral("Pipe StdErr - Error"));
    return false;
  }
  std::vector<std::string> argv;
  for (const QString& arg : splitCommandLine(sExeName)) argv.push_back(arg.toLocal8Bit().toStdString());
  int error = transport::spawnProcess(argv, {in[0], out[1], err[1]}, process_);
  // The parent must drop the child's ends: with a reader of the input still open here, writePipe
  // would not fail after the child is gone.
  for (int fd : {in[0], out[1], err[1]}) ::close(fd);
  if (error != 0) {
    for (int fd : {in[1], out[0], err[0]}) ::close(fd);
    emit Error(QStringLiteral("Connection failed!"));
    return false;
  }
  inputWrite_ = in[1];
  outputRead_ = out[0];
  errorRead_ = err[0];
  return true;
}

void zPipe::closePipe() {
  transport::terminateAndReap(process_);
  closeFd(inputWrite_);
  closeFd(outputRead_);
  closeFd(errorRead_);
}

QString zPipe::readPipe() {
  if (!isConnected()) return {};
  // Only bytes known to be waiting are requested below, so the read does not block on a silent
  // child.
  int available = pendingBytes(outputRead_);
  if (available == 0 && transport::processEnded(process_)) {
    // What the child wrote just before it ended may have arrived after the first look.
    available = pendingBytes(outputRead_);
    if (available == 0) {
      if (!pending_.isEmpty()) {
        const QString last = pending_;
        pending_.clear();
        emit Receive(last);
      }
      emit Error(QStringLiteral("Anwendung wurde vermutlich beendet!"));
      closePipe();
      return {};
    }
  }
  if (available <= 0) return {};
  QByteArray bytes(available, '\0');
  qsizetype got = 0;
  while (got < available) {
    ssize_t n = ::read(outputRead_, bytes.data() + got, static_cast<size_t>(available - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      emit Error(QStringLiteral("Fehler beim Lesen von StdOut!"));
      closePipe();
      return {};
    }
    got += n;
  }
  QString text = QString::fromLocal8Bit(bytes);
  text.remove(u'?');
  return text;
}

void zPipe::Push() {
  const QString s = readPipe();
  if (s.isEmpty()) return;
  // From "ab\r\ncd", "ab" is raised and "cd" kept. A CR LF split between reads also works: "ab\r"
  // is kept, the next "\n" completes it, and the empty rest is kept instead of raised.
  QStringList pieces = (pending_ + s).split(QStringLiteral("\r\n"));
  pending_.clear();
  if (!s.endsWith(QStringLiteral("\r\n"))) pending_ = pieces.takeLast();
  for (const QString& line : pieces) emit Receive(line);
}

bool zPipe::writePipe(const QString& sOut) {
  if (inputWrite_ < 0) return false;
  const QByteArray bytes = sOut.toLocal8Bit();
  if (bytes.isEmpty()) return false;
  // The pipe is blocking: once it is full, this call waits until the child reads.
  return writeWithoutSigpipe(inputWrite_, bytes.constData(), static_cast<size_t>(bytes.size())) > 0;
}

void zPipe::killSameProcess(const QString& sFilename) {
  const QString name = sFilename.isEmpty() ? filename_ : sFilename;
  const QStringList args = splitCommandLine(name);
  if (args.isEmpty()) return;
  transport::killProcessesNamed(args.first().toLocal8Bit().toStdString());
}

}  // namespace zantro
