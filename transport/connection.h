#pragma once
// The debugger's door to a Java virtual machine: attaches to a JDWP shared-memory listener or connects a
// TCP socket, starts the Java runtime as a child process with its console output piped back, and reports
// everything that arrives as Qt signals on the thread that created the object (reader threads hand their
// data over only through queued invocations).
//
// The transport state (one shared-memory link, one socket, one child process) exists once per process;
// the connection object that last called connect, connectRemote or createProcess receives the signals
// of that link. Members never fail loudly: outcomes are read through isConnected, ProcessAlive,
// hProcess, ProcessID and getLastError, or arrive as signals.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QTimer;

namespace zantro {

class Connection : public QObject {
  Q_OBJECT

 public:
  explicit Connection(QObject* parent = nullptr);
  // Ends the child process, closes the shared-memory link, and closes the socket when it reports here.
  ~Connection() override;

  // Closes this object's links, then attaches to the JDWP shared-memory listener of that name;
  // on success `connected` is emitted before connect returns.
  void connect(const QString& listenerName);
  // Writes the bytes to the socket (after connectRemote) or into the shared-memory stream (after connect).
  void send(const QByteArray& bytes);
  // True while the shared-memory link is attached or the socket is connected.
  bool isConnected() const;
  // True while a connect started by connectRemote has neither finished nor failed.
  bool isConnecting() const;
  // Closes the socket if it is connected (or listening for this object), then the shared-memory link if
  // it is attached.
  void disconnect();
  // The last error text of the active mode (socket after connectRemote, else shared memory); "" when none.
  QString getLastError() const;
  // Starts the program exePath with the parameter text split by splitCommandLine (no shell); with
  // usePipe its standard output and error come back as `pipestream`. showConsole has no effect here.
  void createProcess(const QString& exePath, const QString& exeParam, bool showConsole, bool usePipe);
  // Ends the child process; `terminated` follows.
  void closeProcess();
  // True while a child process has been started and has not ended.
  bool ProcessAlive() const;
  // A handle of the child process (a pidfd), 0 when there is none.
  qint64 hProcess() const;
  // Has no effect: the result is always empty.
  QByteArray getJDouble(const QByteArray& value) const;
  // The process identifier of the child process, 0 when there is none.
  qint64 ProcessID() const;
  // Switches to socket mode and starts an asynchronous connect to host (numeric IPv4) and port;
  // `connected` follows when the connect completes. A shared-memory link stays attached.
  void connectRemote(const QString& host, int port);
  // Switches to socket mode and listens on a free port of 127.0.0.1 for the child process started next
  // to connect (its JDWP agent attaching with server=n); returns the port, 0 on failure. Only a socket of
  // this user held by the child process is taken; `connected` follows when it is.
  int listenLocal();
  // true starts, false stops the 1 ms timer that emits `processevent`.
  void setProcessState(bool state);

 signals:
  // Bytes arrived: one whole shared-memory packet (or the 14 opening bytes), or one socket chunk.
  void receive(const QByteArray& bytes);
  // The connected socket closed (by the peer or by disconnect) while in socket mode.
  void disconnected();
  // A shared-memory attach succeeded, or the asynchronous socket connect completed.
  void connected();
  // Never emitted; kept so that every event of the connection has a signal.
  void piped();
  // The child process ended or was closed; once per start.
  void terminated();
  // Console output of the child process, in chunks of whatever the pipe held.
  void pipestream(const QByteArray& data);
  // One tick of the 1 ms timer started by setProcessState(true).
  void processevent();

 private:
  QTimer* processTimer_ = nullptr;
};

}  // namespace zantro
