#include "jdwp/handler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "jdwp/machine.h"
#include "jdwp/model.h"
#include "transport/connection.h"

namespace zantro::jdwp {

namespace {

JDWPHandler* gCurrent = nullptr;
std::unique_ptr<JDWPHandler> gImplicit;  // made by getHandler when nobody created one

constexpr std::string_view kHandshake = "JDWP-Handshake";

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

}  // namespace

std::string gNamePrefix;

JDWPHandler* getHandler() {
  if (!gCurrent) gImplicit = std::make_unique<JDWPHandler>();
  return gCurrent;
}

void setHandler(JDWPHandler* handler) { gCurrent = handler; }

// ---- synchronous request slot ----

void JDWPFunctions::reset() {
  LastFunctionInProcess = LastFunctionReturnConfirmed = LastFunctionReturnValue = false;
  LastFunctionSend.reset();
  LastFunctionReceive.reset();
}

MessagePtr JDWPFunctions::send(const MessagePtr& refMsg, int waitMSec) {
  reset();
  QElapsedTimer started;
  started.start();
  LastFunctionInProcess = true;
  LastFunctionSend = refMsg;
  if (handler_.sendAsync(refMsg)) {
    // A timer of our own wakes the wait at the deadline even when nothing else happens.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    for (;;) {
      // Queued packets are applied here as well: a timer whose slot is running (the one that applies
      // packets, when a decoder waits) is not fired again inside a nested wait.
      handler_.processSocketData();
      qint64 left = waitMSec - started.elapsed();
      if (LastFunctionReturnConfirmed || left < 0) break;
      // A timer may fire a little early: keep one armed for what is left, so the wait always wakes.
      if (!deadline.isActive()) deadline.start(static_cast<int>(left) + 1);
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
  }
  MessagePtr result = LastFunctionReceive;
  reset();
  return result;
}

// ---- handler ----

JDWPHandler::JDWPHandler(QObject* parent) : QObject(parent), myFactory(*this), jvm_(std::make_unique<JXMachine>()) {
  jvm_->setTargetClassName({"Module1", "Class1"});
  setHandler(this);
  gNamePrefix = "$";
  queueTimer_.setInterval(0);
  QObject::connect(&queueTimer_, &QTimer::timeout, this, &JDWPHandler::processSocketData);
}

JDWPHandler::~JDWPHandler() {
  if (con_) {
    if (con_->ProcessAlive()) {
      con_->closeProcess();
      jvm_->GoVMStateChange(VMDead, -1);
    }
    con_->disconnect();
  }
  if (gCurrent == this) gCurrent = nullptr;
}

void JDWPHandler::setConnection(std::unique_ptr<Connection> con) {
  con_ = std::move(con);
  bindConnection();
}

void JDWPHandler::bindConnection() {
  if (!con_) return;
  QObject::connect(con_.get(), &Connection::connected, this, &JDWPHandler::onConnected);
  QObject::connect(con_.get(), &Connection::receive, this,
                   [this](const QByteArray& b) { receiveBytes(std::string_view(b.constData(), static_cast<size_t>(b.size()))); });
  QObject::connect(con_.get(), &Connection::disconnected, this, &JDWPHandler::onDisconnected);
  QObject::connect(con_.get(), &Connection::terminated, this, &JDWPHandler::onTerminated);
  QObject::connect(con_.get(), &Connection::pipestream, this, &JDWPHandler::onPipestream);
}

bool JDWPHandler::isConnected() const { return con_ && con_->isConnected(); }
qint64 JDWPHandler::getProcessHandle() const { return con_ ? con_->hProcess() : 0; }
qint64 JDWPHandler::getProcessID() const { return con_ ? con_->ProcessID() : 0; }

void JDWPHandler::exitProcess() {
  if (con_) con_->closeProcess();
}

void JDWPHandler::Disconnect() {
  if (!con_) return;
  disconnectFlag_ = true;
  // Dispose resumes every thread the debugger holds: a program of ours that is ended would run on
  // from its stop until the end reached it (a further line written, more rounds of a loop). It ends
  // where it stands instead. A runtime the IDE only attached to is let go and runs on.
  if (con_->ProcessAlive()) con_->closeProcess();
  else disposeVM();
  con_->disconnect();
  con_->closeProcess();
}

namespace {

// Lets the event loop run for up to ms milliseconds, or until the connection reports connected.
void pumpFor(Connection& con, int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  QObject::connect(&con, &Connection::connected, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  loop.exec();
}

}  // namespace

int JDWPHandler::listenForVM() {
  if (!con_) {
    con_ = std::make_unique<Connection>();
    bindConnection();
  }
  const int port = con_->listenLocal();
  listening_ = port > 0;
  return port;
}

bool JDWPHandler::startVM(const std::string& jvmPath, std::string jvmParam, const std::string& sharedName,
                          bool console, bool usePipe, int timeout, const std::string& host, const std::string& port,
                          bool useRemote) {
  if (!con_) {
    con_ = std::make_unique<Connection>();
    bindConnection();
  }
  disconnectFlag_ = false;
  jvm_->cleanup();
  replaceAll(jvmParam, "%SharedName%", sharedName);
  bRemoteConnection = useRemote;
  processFlag_ = !jvmPath.empty();
  socketText_.clear();
  queue_.clear();
  pending_.clear();
  JXMachine& m = *jvm_;
  if (processFlag_) {
    con_->createProcess(QString::fromStdString(jvmPath), QString::fromStdString(jvmParam), console, usePipe);
    m.printDebug(" *** Start Java Virtual Machine");
  }
  const bool listening = listening_;
  listening_ = false;
  int portNumber = std::atoi(port.c_str());
  if (listening) {
    m.printDebug(" *** Wait for [Socket] " + host + ":" + port);
  } else if (useRemote) {
    m.printDebug(" *** Connect [Socket] " + host + ":" + port);
    con_->connectRemote(QString::fromStdString(host), portNumber);
  }
  QElapsedTimer started;
  started.start();
  for (int n = 1; n <= 100; ++n) {
    pumpFor(*con_, 50);
    QElapsedTimer pass;
    pass.start();
    if (listening) {
      // The runtime connects by itself; nothing to try here.
    } else if (!useRemote) {
      if (n == 1) m.printDebug(" *** Connect [SHMem] " + sharedName);
      if (!con_->isConnected()) con_->connect(QString::fromStdString(sharedName));
    } else if (n > 1 && !con_->isConnected() && !con_->isConnecting()) {
      // The VM listens only some time after it starts: try the socket again on every pass whose attempt
      // was refused. One still under way is left to finish: closing it could leave the agent a connection
      // that ends inside its handshake, after which the program ran on without the debugger.
      con_->connectRemote(QString::fromStdString(host), portNumber);
    }
    QCoreApplication::processEvents();
    if (con_->isConnected()) break;
    if (started.elapsed() > 3000) m.printDebug(" *** Try " + std::to_string(n) + "/100");
    if (started.elapsed() > 4000) break;
    if (processFlag_ && (pass.elapsed() >= timeout || n >= 51) && !con_->ProcessAlive()) {
      m.printDebug(" *** Java Virtual Machine dead!");
      con_->closeProcess();
      break;
    }
  }
  if (con_->isConnected()) {
    m.printDebug(" *** JDWP-Connection established ...");
    return true;
  }
  m.printDebug(" *** JDWP-Connection failed ...");
  bool alive = con_->ProcessAlive();
  con_->closeProcess();
  con_->disconnect();
  m.GoCloseConnection();
  std::string text = alive ? "Debugger failed!" : "Debugger failed! Process terminated!";
  m.MsgBoxW(text + "\r\n" + con_->getLastError().toStdString(), 16, "Zantro Debugger");
  return false;
}

JDWPFunctions* JDWPHandler::getSyncFunctionByMsg(const JDWPMessage& refMsg) {
  auto it = sync_.find(refMsg.myID);
  return it == sync_.end() ? nullptr : it->second;
}

MessagePtr JDWPHandler::sendSync(const MessagePtr& refMsg, int waitMSec) {
  if (!refMsg) return nullptr;
  JDWPFunctions slot(*this);
  uint32_t id = refMsg->myID;
  sync_[id] = &slot;
  MessagePtr reply = slot.send(refMsg, waitMSec);
  sync_.erase(id);
  return reply;
}

bool JDWPHandler::sendString(std::string_view s) {
  if (!con_) return false;
  con_->send(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
  return con_->isConnected();
}

bool JDWPHandler::sendAsync(const MessagePtr& c) {
  if (!c || !isConnected()) return false;
  pending_[c->myID] = c;
  return sendString(c->toString(bRemoteConnection));
}

MessagePtr JDWPHandler::getMessage(uint32_t id) const {
  auto it = pending_.find(id);
  return it == pending_.end() ? nullptr : it->second;
}

void JDWPHandler::removeMessage(uint32_t id) { pending_.erase(id); }

void JDWPHandler::connectTransport() {
  sendString(kHandshake);
  jvm_->GoVMStateChange(VMRunning, -1);
}

void JDWPHandler::exitVM() { sendAsync(myFactory.createExitMessage(0)); }

void JDWPHandler::disposeVM() { sendSync(myFactory.createDisposeMessage(), 1000); }

std::shared_ptr<JXThreadList> JDWPHandler::getAllThreads() {
  MessagePtr reply = sendSync(myFactory.createGetThreadsMessage(), 4000);
  if (!reply || reply->myErrorCode != 0) return nullptr;
  return reply->data().RequestThreads;
}

void JDWPHandler::sendInitMessages() {
  jvm_->printDebug(" *** Initialize JDWP-Channel ...");
  sendAsync(myFactory.createGetVersionMessage());
  jvm_->registerException();
  jvm_->registerPrepareClass();
  // The agent may handle a Resume before it has suspended the VM for its start event; resuming then
  // would leave the program suspended for good. The resume waits for that event.
  if (vmStarted_) jvm_->resumeAll(true);
  else resumePending_ = true;
}

void JDWPHandler::vmStartEvent() {
  vmStarted_ = true;
  if (!resumePending_) return;
  resumePending_ = false;
  jvm_->resumeAll(true);
}

// ---- receiving ----

void JDWPHandler::onConnected() {
  handshakeSeen_ = false;
  vmStarted_ = resumePending_ = false;
  jvm_->printDebug(" *** JDWP-Transport established ...");
  jvm_->GoOpenConnection();
  connectTransport();
}

void JDWPHandler::receiveBytes(std::string_view bytes) {
  if (!handshakeSeen_) {
    // The opening reply may arrive split over chunks: gather its 14 bytes first.
    socketText_.append(bytes);
    if (socketText_.size() < kHandshake.size()) {
      if (std::string_view(kHandshake).substr(0, socketText_.size()) != socketText_)
        protocolFailure("The peer is no JDWP agent (no handshake)");
      return;
    }
    if (std::string_view(socketText_).substr(0, kHandshake.size()) != kHandshake) {
      protocolFailure("The peer is no JDWP agent (no handshake)");
      return;
    }
    handshakeSeen_ = true;
    std::string rest = socketText_.substr(kHandshake.size());
    socketText_.clear();
    sendAsync(myFactory.createGetIDSizesMessage());
    if (rest.empty()) return;
    receiveBytes(rest);
    return;
  }
  if (bytes.empty()) return;
  if (bRemoteConnection) {
    socketText_.append(bytes);
    cutSocketPackets();
    return;
  }
  auto msg = std::make_shared<JDWPMessage>();
  CutResult r = createMessageSHMem(bytes, *msg, [this](uint32_t id) {
    MessagePtr m = getMessage(id);
    removeMessage(id);
    return m;
  });
  if (r.status == CutStatus::Invalid) protocolFailure(r.error);
  else if (r.status == CutStatus::Packet) queuePacket(msg);
}

void JDWPHandler::cutSocketPackets() {
  if (cutting_) return;
  cutting_ = true;
  auto take = [this](uint32_t id) {
    MessagePtr m = getMessage(id);
    removeMessage(id);
    return m;
  };
  size_t at = 0;
  while (at < socketText_.size()) {
    auto msg = std::make_shared<JDWPMessage>();
    CutResult r = createMessageSocket(std::string_view(socketText_).substr(at), *msg, take);
    if (r.status == CutStatus::Incomplete) break;
    if (r.status == CutStatus::Invalid) {
      cutting_ = false;
      protocolFailure(r.error);
      return;
    }
    at += r.consumed;
    if (r.status == CutStatus::Packet) queuePacket(msg);
  }
  socketText_.erase(0, at);
  cutting_ = false;
}

void JDWPHandler::queuePacket(const MessagePtr& packet) {
  queue_.push_back(packet);
  if (!queueTimer_.isActive()) queueTimer_.start();
}

void JDWPHandler::processSocketData() {
  while (!queue_.empty()) {
    if (dequeuing_) return;
    dequeuing_ = true;
    MessagePtr p = queue_.front();
    queue_.pop_front();
    dequeuing_ = false;
    processMyData(p);
  }
  if (queue_.empty()) queueTimer_.stop();
}

void JDWPHandler::processMyData(const MessagePtr& packet) {
  try {
    bool reply = packet->isReply();
    if (reply && packet->myCommandSet == CMDSET_VirtualMachine &&
        (packet->myCommand == VM_RESUME || packet->myCommand == VM_SUSPEND)) {
      // The VM may report a stop before it answers the Resume that led to it: a reply older than the
      // last reported stop must not turn the state back to running.
      bool stale = packet->myRequestMessage && (packet->myRequestMessage->myKeepsState ||
                                                (packet->myCommand == VM_RESUME &&
                                                 packet->myRequestMessage->myStopStamp != jvm_->myStopCount));
      if (packet->myErrorCode == 0 && !stale)
        jvm_->GoVMStateChange(packet->myCommand == VM_RESUME ? VMRunning : VMSuspend, -1);
    } else if (!(packet->myCommandSet == CMDSET_StackFrame && packet->myCommand == SF_POPFRAMES)) {
      packet->data().dispatch(*packet);
    }
  } catch (const std::exception& e) {
    jvm_->printDebug(std::string(" *** Packet not applied: ") + e.what());
  }
  // Only a reply answers a waiter: an event command may carry any id the VM chose.
  if (!packet->isReply()) return;
  // A request sent without waiting hears of its reply here, once.
  if (const MessagePtr& request = packet->myRequestMessage; request && request->myOnReply) {
    auto onReply = std::move(request->myOnReply);
    request->myOnReply = nullptr;
    onReply(*packet);
  }
  JDWPFunctions* slot = getSyncFunctionByMsg(*packet);
  if (slot && slot->LastFunctionInProcess && slot->LastFunctionSend && slot->LastFunctionSend->myID == packet->myID) {
    slot->LastFunctionReceive = packet;
    slot->LastFunctionReturnConfirmed = true;
  }
}

void JDWPHandler::protocolFailure(const std::string& text) {
  socketText_.clear();
  queue_.clear();
  jvm_->printDebug(" *** " + text);
  emit protocolError(QString::fromStdString(text));
  if (con_) con_->disconnect();
  jvm_->GoVMStateChange(VMDead, -1);
  jvm_->GoCloseConnection();
}

void JDWPHandler::onDisconnected() {
  if (!disconnectFlag_ && !processFlag_)
    jvm_->MsgBoxW("Remote Java Virtual Machine disconnected!", 64, "Debugger");
  handshakeSeen_ = false;
  if (con_) con_->closeProcess();
  jvm_->GoVMStateChange(VMDead, -1);
  jvm_->GoCloseConnection();
}

void JDWPHandler::onTerminated() {
  flushPipeRest();
  if (con_) con_->disconnect();
  jvm_->GoVMStateChange(VMDead, -1);
}

namespace {

// How many bytes at the end of the text begin a UTF-8 character whose other bytes have not come yet.
size_t unfinishedCharacter(const std::string& text) {
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char c = static_cast<unsigned char>(text[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back for its lead
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

// The program's output is shown as it comes, an unfinished line too (a prompt waits on its own line for
// the answer). Held back are only what cannot be shown yet: a carriage return whose line feed may follow,
// and the first bytes of a character cut by the pipe.
void JDWPHandler::onPipestream(const QByteArray& data) {
  pipeRest_.append(data.constData(), static_cast<size_t>(data.size()));
  size_t keep = unfinishedCharacter(pipeRest_);
  if (keep == 0 && !pipeRest_.empty() && pipeRest_.back() == '\r') keep = 1;
  if (pipeRest_.size() == keep) return;
  std::string text = pipeRest_.substr(0, pipeRest_.size() - keep);
  pipeRest_.erase(0, pipeRest_.size() - keep);
  replaceAll(text, "\r\n", "\n");
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  jvm_->printConsole(out);
}

void JDWPHandler::flushPipeRest() {
  if (pipeRest_.empty()) return;
  std::string rest;
  rest.swap(pipeRest_);
  jvm_->printConsole(rest);
}

// ---- object text ----

std::string JDWPHandler::ObjectToStringWithMethod(uint64_t objectID, bool classNameOnly, std::string_view toStringDesc) {
  std::shared_ptr<JXClass> cls = jvm_->getClassByObjectID(objectID);
  if (!cls) return {};
  if (std::shared_ptr<JXClass> super = cls->SuperClass())
    if (super->ClassName().find("VBEnumClass") != std::string::npos) cls = super;
  if (classNameOnly) return cls->ClassName();
  std::shared_ptr<JXClass> owner = cls;
  for (int i = 0; i < 20 && owner; ++i) {
    if (std::shared_ptr<JXMethod> m = owner->JMethod(toStringDesc))
      return jvm_->getValueFromMethodCall(objectID, owner->ClassID, m->MethodID, m->isStatic(), true).VarValue;
    owner = owner->SuperClass();
  }
  return {};
}

std::string JDWPHandler::ObjectToString(uint64_t objectID, bool classNameOnly) {
  return ObjectToStringWithMethod(objectID, classNameOnly, "toString()Ljava/lang/String;");
}

}  // namespace zantro::jdwp
