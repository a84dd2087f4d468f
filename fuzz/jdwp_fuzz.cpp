// The debugger client's decoders fed with random packets: the socket stream a VM sends (cut into
// packets and applied), and the data of every reply decoder. The first byte chooses the identifier
// widths and the decoder; the handler has no link, so every request a decoder makes fails at once.
#include <QCoreApplication>

#include <cstdint>
#include <string>

#include "jdwp/jdwp.h"

using namespace zantro::jdwp;

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "fuzz_jdwp";
  static char* argv[] = {name, nullptr};
  static QCoreApplication a(argc, argv);
  return a;
}

// A received reply to a request of the given command, for the decoders that read their request.
MessagePtr replyTo(uint8_t set, uint8_t command, std::string data) {
  auto request = std::make_shared<JDWPMessage>();
  request->myCommandSet = set;
  request->myCommand = command;
  request->data().RequestClassID = 1;
  request->data().RequestMethodID = 2;
  auto reply = std::make_shared<JDWPMessage>();
  reply->myFlags = kReplyFlag;
  reply->myCommandSet = set;
  reply->myCommand = command;
  reply->myRequestMessage = request;
  reply->myData = std::move(data);
  return reply;
}

struct Command {
  uint8_t set;
  uint8_t command;
};

const Command kReplies[] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 4}, {2, 5}, {2, 6}, {3, 1}, {3, 3}, {6, 1}, {6, 2},
    {9, 1}, {9, 2}, {9, 6}, {10, 1}, {11, 1}, {11, 4}, {11, 5}, {11, 6}, {11, 7}, {12, 1}, {15, 1}, {16, 1}, {16, 3},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  app();
  JDWPHandler h;
  JXMachine& m = h.myJVM();
  uint8_t first = data[0];
  int width = 1 + (first & 7);
  m.SIZE_ObjectID = m.SIZE_MethodID = m.SIZE_FieldID = m.SIZE_FrameID = m.SIZE_RefTypeID = width;
  m.setTargetClassName({"pkg/A"});
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t choice = first >> 3;
  if (choice == 0) {
    // The socket stream after the handshake: cut into packets, queued and applied in order.
    h.bRemoteConnection = true;
    h.receiveBytes("JDWP-Handshake");
    h.receiveBytes(rest);
    h.processSocketData();
    return 0;
  }
  if (choice == 1) {
    JDWPMessageData d;
    d.processEventCommand(rest);
    return 0;
  }
  const Command& c = kReplies[choice % (sizeof kReplies / sizeof kReplies[0])];
  MessagePtr reply = replyTo(c.set, c.command, std::move(rest));
  h.processMyData(reply);
  return 0;
}
