#pragma once
// The client's hub: starts the Java runtime and connects to its JDWP agent through the transport's
// Connection, performs the opening handshake, numbers and remembers the commands it sends, cuts the
// received bytes into packets and applies them in order, and lets callers wait for a reply while the
// owner's event loop keeps running (so replies, events and further requests nest inside a wait).
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "jdwp/factory.h"
#include "jdwp/packet.h"

namespace zantro {
class Connection;
}

namespace zantro::jdwp {

class JXMachine;
class JXThreadList;
class JDWPHandler;

// A synchronous request slot: sends one command and waits for its reply.
class JDWPFunctions {
 public:
  explicit JDWPFunctions(JDWPHandler& handler) : handler_(handler) {}
  bool LastFunctionInProcess = false;
  bool LastFunctionReturnConfirmed = false;
  bool LastFunctionReturnValue = false;
  MessagePtr LastFunctionSend;
  MessagePtr LastFunctionReceive;

  // The reply, or nullptr when none was applied within waitMSec or the command could not be sent.
  MessagePtr send(const MessagePtr& refMsg, int waitMSec = 4000);

 private:
  void reset();
  JDWPHandler& handler_;
};

class JDWPHandler : public QObject {
  Q_OBJECT

 public:
  explicit JDWPHandler(QObject* parent = nullptr);
  ~JDWPHandler() override;

  JDWPMessageFactory myFactory;
  uint32_t myMaxSendID = 0;
  bool bRemoteConnection = false;
  JXMachine& myJVM() { return *jvm_; }

  // Text of a debuggee object: its class name, or the result of the named method (name + signature)
  // found in its class or one of at most 20 superclasses.
  std::string ObjectToStringWithMethod(uint64_t objectID, bool classNameOnly, std::string_view toStringDesc);
  std::string ObjectToString(uint64_t objectID, bool classNameOnly);
  void exitProcess();
  bool isConnected() const;
  void Disconnect();
  qint64 getProcessHandle() const;
  qint64 getProcessID() const;
  // Listens on a free port of 127.0.0.1 for the runtime that the next startVM starts, and returns the
  // port (0 on failure): the runtime's agent connects to it (server=n), and only that process of this
  // user is taken. That startVM then waits for the connection instead of connecting itself.
  int listenForVM();
  // Starts the runtime (when jvmPath is given) and connects: the shared-memory listener, or the socket
  // host:port when useRemote, or waits for the runtime after listenForVM. True once the transport is
  // connected.
  bool startVM(const std::string& jvmPath, std::string jvmParam, const std::string& sharedName, bool console,
               bool usePipe, int timeout = 1000, const std::string& host = "127.0.0.1",
               const std::string& port = "7373", bool useRemote = false);
  JDWPFunctions* getSyncFunctionByMsg(const JDWPMessage& refMsg);
  MessagePtr sendSync(const MessagePtr& refMsg, int waitMSec = 4000);
  bool sendString(std::string_view s);
  bool sendAsync(const MessagePtr& c);
  MessagePtr getMessage(uint32_t id) const;
  void removeMessage(uint32_t id);
  void connectTransport();
  void exitVM();
  void disposeVM();
  std::shared_ptr<JXThreadList> getAllThreads();
  void sendInitMessages();
  // The VM reported its start: the opening resume may go now.
  void vmStartEvent();
  // Applies every queued packet in arrival order.
  void processSocketData();
  // Applies one packet: state changes of Resume/Suspend replies, its decoder, then wakes its waiter.
  void processMyData(const MessagePtr& packet);
  // Received transport bytes (the transport's receive signal; tests and the fuzz target feed it too).
  void receiveBytes(std::string_view bytes);
  // The transport, for the owner that wants its process signals; nullptr before the first startVM.
  Connection* connection() const { return con_.get(); }
  // Uses this transport instead of creating one in startVM (the handler takes it over).
  void setConnection(std::unique_ptr<Connection> con);
  size_t pendingCount() const { return pending_.size(); }

 signals:
  // A protocol failure closed the link (text for the Debug pane).
  void protocolError(const QString& text);

 private:
  void onConnected();
  void onDisconnected();
  void onTerminated();
  void onPipestream(const QByteArray& data);
  void cutSocketPackets();
  void queuePacket(const MessagePtr& packet);
  void protocolFailure(const std::string& text);
  void bindConnection();

  // Program output is passed on in whole lines: the pipe cuts it anywhere, also inside a line or a
  // character, and the console shows each piece as lines of its own.
  std::string pipeRest_;
  void flushPipeRest();
  std::unique_ptr<JXMachine> jvm_;
  std::unique_ptr<Connection> con_;
  std::unordered_map<uint32_t, MessagePtr> pending_;
  std::unordered_map<uint32_t, JDWPFunctions*> sync_;
  std::deque<MessagePtr> queue_;
  std::string socketText_;
  bool handshakeSeen_ = false;
  bool disconnectFlag_ = false;
  bool processFlag_ = false;
  bool listening_ = false;  // listenForVM was called for the next startVM
  bool cutting_ = false;
  bool dequeuing_ = false;
  bool vmStarted_ = false;
  bool resumePending_ = false;
  QTimer queueTimer_;
};

// The current handler (the one created last); creates one when there is none.
JDWPHandler* getHandler();
void setHandler(JDWPHandler* handler);
// Prefix put in front of names by the method and variable lookups.
extern std::string gNamePrefix;

}  // namespace zantro::jdwp
