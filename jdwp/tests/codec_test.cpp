// Byte codecs, the two packet framings and the command builders, against the worked examples.
#include <gtest/gtest.h>

#include "jdwp/tests/test_support.h"

using namespace zantro::jdwp;
using zantro::jdwp::test::bytes;
using zantro::jdwp::test::offlineHandler;

// The cases run both ways: the number is encoded, then the expected bytes are read back and must
// give it again. 258 is 1 * 256 + 2, so its four bytes are 0 0 1 2 in big-endian order and 2 1 0 0
// in little-endian.
TEST(ByteCodecs, writesNumbersInBothByteOrders) {
  struct Case {
    uint64_t value;
    int n;
    bool little;
    std::string expected;
  } cases[] = {
      {258, 4, false, bytes({0, 0, 1, 2})},
      {258, 4, true, bytes({2, 1, 0, 0})},
      {0x1'0000'0005ull, 8, false, bytes({0, 0, 0, 1, 0, 0, 0, 5})},
      {0xFFFFFFFFull, 4, false, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {7, 1, false, bytes({7})},
      {7, 0, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberToBytes(c.value, c.n, c.little), c.expected) << c.value << " n=" << c.n;
    // Width 0 writes no bytes, so there is nothing to read back.
    if (c.n > 0) {
      EXPECT_EQ(readNumber(c.expected, 0, c.n, c.little), c.value);
    }
  }
}

TEST(ByteCodecs, readsUnsignedNumbersAndStopsAtTheEnd) {
  // Reading is unsigned: four 0xFF bytes give 4294967295 and not -1. A signed value needs
  // signExtend as a second step.
  EXPECT_EQ(readNumber(bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0, 4), 4294967295u);
  ByteReader r(bytes({0, 0, 1}));
  // Three bytes cannot hold a four-byte number. The result is 0 and not the 1 that the bytes at
  // hand would give, so only failed() tells it from a real zero.
  EXPECT_EQ(r.number(4), 0u);
  EXPECT_TRUE(r.failed());
  // The width picks the sign bit: 0xFF in one byte is 255 - 256 = -1, 0xFFFE in two bytes is 65534
  // - 65536 = -2, while 0x7FFFFFFF has its top bit clear and stays positive.
  EXPECT_EQ(signExtend(0xFF, 1), -1);
  EXPECT_EQ(signExtend(0xFFFE, 2), -2);
  EXPECT_EQ(signExtend(0x7FFFFFFF, 4), 2147483647);
}

TEST(ByteCodecs, stringsCarryTheirByteLength) {
  EXPECT_EQ(jdwpString("ab"), bytes({0, 0, 0, 2, 'a', 'b'}));
  ByteReader empty(bytes({0, 0, 0, 0}));
  EXPECT_EQ(empty.string(), "");
  // An empty string still uses up its four length bytes.
  EXPECT_EQ(empty.pos(), 4u);
  // A length beyond the data reads what there is and marks the reader failed.
  ByteReader shortOne(bytes({0, 0, 0, 9, 'x'}));
  EXPECT_EQ(shortOne.string(), "x");
  EXPECT_TRUE(shortOne.failed());
}

TEST(ByteCodecs, capsCountsByTheBytesThatRemain) {
  // The count claims 0x7FFFFFFF items, but 8 bytes follow it. At 4 bytes an item no more than 8 /
  // 4 = 2 can be there, which bounds what a caller allocates or loops over.
  ByteReader r(bytes({0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(r.count(4), 2u);
  EXPECT_TRUE(r.failed());
}

TEST(ByteCodecs, decodesAtMost3000BytesOfUtf8WithoutSplittingACharacter) {
  EXPECT_EQ(utf8ToString(std::string(5000, 'a')).size(), 3000u);
  std::string text = std::string(2999, 'a') + "\xC3\xA4";  // an a-umlaut across the limit
  // The umlaut takes the 3000th and 3001st byte. Cutting at 3000 would leave its lead byte alone,
  // so the whole character is dropped and 2999 bytes remain.
  EXPECT_EQ(utf8ToString(text), std::string(2999, 'a'));
}

TEST(ByteCodecs, encodesLocationsAndStepModifiersInTheIdWidths) {
  IdSizes z;
  z.SIZE_ObjectID = 8;
  z.SIZE_MethodID = 4;
  JDWPJLocation l{TT_CLASS, 0x12, 0x34, 0x56};
  // One tag byte, 8 for the class, 4 for the method and 8 for the code index make 21 bytes.
  // Reading back with other widths would shift each field behind the class.
  EXPECT_EQ(encodeLocation(l, z), bytes({1, 0, 0, 0, 0, 0, 0, 0, 0x12, 0, 0, 0, 0x34, 0, 0, 0, 0, 0, 0, 0, 0x56}));
  std::string encoded = encodeLocation(l, z);
  ByteReader r(encoded);
  JDWPJLocation back = r.location(z);
  EXPECT_EQ(back.ClassID, 0x12u);
  EXPECT_EQ(back.MethodID, 0x34u);
  EXPECT_EQ(back.Index, 0x56u);
  // The struct takes the depth before the size, but the wire carries the size first: thread 5,
  // then SS_LINE as 1, then SD_OUT as 2.
  JDWPStepStruct step{5, SD_OUT, SS_LINE};
  EXPECT_EQ(encodeStepModifier(step, z), bytes({0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 2}));
}

// ---- framings ----

namespace {

MessagePtr request(uint32_t id, uint8_t set, uint8_t command) {
  auto m = std::make_shared<JDWPMessage>();
  m->myID = id;
  m->myCommandSet = set;
  m->myCommand = command;
  return m;
}

// Plays the table of pending requests with a single entry. The message is handed out once, for its
// own id, and then forgotten, which is why the lambda changes its capture and must be mutable.
// With nullptr no id matches.
TakeRequest pendingOf(MessagePtr only) {
  return [only](uint32_t id) mutable -> MessagePtr {
    if (!only || only->myID != id) return nullptr;
    MessagePtr m = only;
    only.reset();
    return m;
  };
}

}  // namespace

TEST(PacketFraming, writesCommandsInBothFramings) {
  MessagePtr m = request(7, CMDSET_VirtualMachine, VM_VERSION);
  m->myData = "ab";
  // The socket length is big-endian and counts the whole packet with itself: 11 header bytes + 2
  // of data = 13.
  EXPECT_EQ(m->toString(true), bytes({0, 0, 0, 13, 0, 0, 0, 7, 0, 1, 1, 'a', 'b'}));
  // The shared memory framing starts with the id in little-endian order, and its length stands
  // behind the command and counts the data alone, here 2.
  EXPECT_EQ(m->toString(false), bytes({7, 0, 0, 0, 0, 1, 1, 2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(request(12, 1, 1)->myKey(), "key12");
}

TEST(PacketFraming, cutsTheFirstOfOneAndAHalfPackets) {
  std::string event = bytes({0, 0, 0, 12, 0, 0, 0, 5, 0, 64, 100, 9});
  // 12 + 6 = 18 bytes: a whole event and the first half of its copy. The second cut must answer
  // Incomplete, which asks for more bytes, and not Invalid.
  std::string text = event + event.substr(0, 6);
  JDWPMessage m;
  // The flag byte 0 marks a command, so no request has to be looked up and an empty callback will
  // do.
  CutResult r = createMessageSocket(text, m, {});
  EXPECT_EQ(r.status, CutStatus::Packet);
  EXPECT_EQ(r.consumed, 12u);
  EXPECT_EQ(m.myCommandSet, 64);
  EXPECT_EQ(m.myData, bytes({9}));
  JDWPMessage rest;
  EXPECT_EQ(createMessageSocket(std::string_view(text).substr(12), rest, {}).status, CutStatus::Incomplete);
}

TEST(PacketFraming, anElevenBytePacketHasNoData) {
  JDWPMessage m;
  CutResult r = createMessageSocket(bytes({0, 0, 0, 11, 0, 0, 0, 5, 0, 64, 100}), m, {});
  EXPECT_EQ(r.status, CutStatus::Packet);
  EXPECT_TRUE(m.myData.empty());
}

TEST(PacketFraming, readsTheErrorCodeOfARepliesInEachByteOrder) {
  JDWPMessage socketReply;
  // A reply carries an error code where a command has its set and command, so those two come from
  // the request it answers. The code 20 is 0x00 0x14 here and 0x14 0x00 in the shared memory
  // packet below.
  createMessageSocket(bytes({0, 0, 0, 11, 0, 0, 0, 3, 0x80, 0x00, 0x14}), socketReply, pendingOf(request(3, 2, 5)));
  EXPECT_EQ(socketReply.myErrorCode, 20);
  EXPECT_EQ(socketReply.myCommandSet, 2);
  EXPECT_EQ(socketReply.myCommand, 5);
  JDWPMessage shmemReply;
  CutResult r = createMessageSHMem(bytes({3, 0, 0, 0, 0x80, 0x14, 0x00, 0, 0, 0, 0}), shmemReply,
                                   pendingOf(request(3, 2, 5)));
  EXPECT_EQ(r.status, CutStatus::Packet);
  EXPECT_EQ(shmemReply.myErrorCode, 20);
}

TEST(PacketFraming, anUnmatchedReplyCostsOnlyItsOwnBytes) {
  std::string stray = bytes({0, 0, 0, 11, 0, 0, 0, 99, 0x80, 0, 0});
  std::string event = bytes({0, 0, 0, 12, 0, 0, 0, 5, 0, 64, 100, 9});
  std::string text = stray + event;
  JDWPMessage m;
  CutResult r = createMessageSocket(text, m, pendingOf(nullptr));
  EXPECT_EQ(r.status, CutStatus::Unmatched);
  // Even an unmatched reply reports its 11 bytes as consumed, so the caller can step over it and
  // find the event behind it.
  EXPECT_EQ(r.consumed, stray.size());
  JDWPMessage next;
  EXPECT_EQ(createMessageSocket(std::string_view(text).substr(r.consumed), next, {}).status, CutStatus::Packet);
  EXPECT_EQ(next.myCommand, 100);
}

TEST(PacketFraming, refusesLengthsNoPacketCanHave) {
  // Length 10 is below the 11 header bytes, 0 lies further below, and 0xFFFFFFFF is beyond what a
  // packet may claim. Waiting for more bytes would not mend such a length, hence Invalid and not
  // Incomplete.
  for (std::string text : {bytes({0, 0, 0, 10, 0, 0, 0, 1, 0, 1, 1}), bytes({0, 0, 0, 0, 0, 0, 0, 1, 0}),
                           bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 1, 1})}) {
    JDWPMessage m;
    EXPECT_EQ(createMessageSocket(text, m, {}).status, CutStatus::Invalid);
  }
  JDWPMessage m;
  // The length promises 50 data bytes and one follows. Where the socket framing would wait for the
  // rest, this one refuses the packet.
  EXPECT_EQ(createMessageSHMem(bytes({1, 0, 0, 0, 0, 64, 100, 50, 0, 0, 0, 1}), m, {}).status, CutStatus::Invalid);
}

// ---- builders ----

TEST(CommandBuilders, numberPacketsOnFromTheHandlersCounter) {
  auto h = offlineHandler();
  MessagePtr a = h->myFactory.createGetVersionMessage();
  MessagePtr b = h->myFactory.createGetIDSizesMessage();
  // Ids are taken when a message is built, not when it is sent: both get one although nothing goes
  // out.
  EXPECT_EQ(a->myID, 1u);
  EXPECT_EQ(b->myID, 2u);
  EXPECT_EQ(b->myCommandSet, CMDSET_VirtualMachine);
  EXPECT_EQ(b->myCommand, VM_ID_SIZES);
  EXPECT_TRUE(b->myData.empty());
}

TEST(CommandBuilders, writeTheirDataInTheReportedWidths) {
  // The widths differ on purpose, so a builder that picks the wrong one gives data of another
  // length. Class ids below take 8 bytes although the reference type width is 4.
  auto h = offlineHandler(/*object*/ 8, /*method*/ 8, /*field*/ 4, /*frame*/ 8, /*refType*/ 4);
  JDWPMessageFactory& f = h->myFactory;
  struct Case {
    const char* what;
    MessagePtr m;
    uint8_t set, command;
    std::string data;
  } cases[] = {
      {"signature of an empty name", f.createGetClassIDBySignatureMessage(""), 1, 2, bytes({0, 0, 0, 0})},
      {"redefinition without bytes", f.createClassRedefineMessage(9, ""), 1, 18,
       bytes({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0})},
      {"class id in the object width", f.createGetSignatureMessage(3), 2, 1, bytes({0, 0, 0, 0, 0, 0, 0, 3})},
      {"field value", f.createGetFieldValueMessage(1, 2), 9, 2,
       bytes({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2})},
      {"clear of request 12", f.createClearEventRequestMessage(EK_SINGLE_STEP, 12), 15, 2, bytes({1, 0, 0, 0, 12})},
      {"int slot", f.createGetValue(1, 2, 3, "I"), 16, 1,
       bytes({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 73})},
      {"frames", f.createGetFrameMessage(4, 0, 1), 11, 6, bytes({0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1})},
      {"exit", f.createExitMessage(0), 1, 10, bytes({0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    // ASSERT ends the test on a null message before the lines below dereference it.
    ASSERT_TRUE(c.m) << c.what;
    EXPECT_EQ(c.m->myCommandSet, c.set) << c.what;
    EXPECT_EQ(c.m->myCommand, c.command) << c.what;
    EXPECT_EQ(c.m->myData, c.data) << c.what;
  }
  // The slot's tag is the first letter of the signature: 'L' is 76 even for a String, '[' is 91
  // and the 'I' above 73.
  EXPECT_EQ(f.createGetValue(1, 2, 3, "Ljava/lang/String;")->myData.back(), 76);
  EXPECT_EQ(f.createGetValue(1, 2, 3, "[I")->myData.back(), 91);
  // An empty signature has no letter to send as the tag, so no message is built.
  EXPECT_EQ(f.createGetValue(1, 2, 3, ""), nullptr);
  MessagePtr lines = f.createGetLineTableMessage(5, 6);
  // A line table reply does not name its class or method, so the request keeps both for whoever
  // decodes the answer.
  EXPECT_EQ(lines->data().RequestClassID, 5);
  EXPECT_EQ(lines->data().RequestMethodID, 6u);
}

TEST(EventModifiers, encodeEachKind) {
  auto h = offlineHandler();
  JDWPMessageFactory& f = h->myFactory;
  EXPECT_EQ(f.getModifier({}, 0).FilterCount, 0);
  EXPECT_EQ(f.getModifier({}, 0).FilterString, "");
  JDWPModifier exclude;
  exclude.Kind = MK_ClassExclude;
  exclude.RefString = "java.*";
  EXPECT_EQ(f.getModifier({exclude}, 1).FilterString, bytes({6, 0, 0, 0, 6, 'j', 'a', 'v', 'a', '.', '*'}));
  // The client's internal names travel dotted: JDWP patterns never match a slash.
  JDWPModifier match;
  match.Kind = MK_ClassMatch;
  match.RefString = "pkg/Form1";
  EXPECT_EQ(f.getModifier({match}, 1).FilterString, bytes({5, 0, 0, 0, 9}) + "pkg.Form1");
  JDWPModifier step;
  step.Kind = MK_Step;
  step.RefStep = {5, SD_OUT, SS_LINE};
  EXPECT_EQ(f.getModifier({step}, 1).FilterString, bytes({10, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 2}));
  JDWPModifier count;
  count.Kind = MK_Count;
  count.RefLong = 3;
  EXPECT_EQ(f.getModifier({count}, 1).FilterString, bytes({1, 0, 0, 0, 3}));
  JDWPModifier exception;
  exception.Kind = MK_ExceptionOnly;
  exception.RefUncaught = true;
  // Behind the kind come 8 zero bytes for the exception class, which JDWP takes as any class, then
  // the caught flag 0 and the uncaught flag 1.
  EXPECT_EQ(f.getModifier({exception}, 1).FilterString, bytes({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(EventModifiers, aStepRequestPutsItsOwnModifiersBeforeTheExcludeFilter) {
  auto h = offlineHandler();
  JDWPMessageFactory& f = h->myFactory;
  std::vector<JDWPModifier> excludes;
  for (const char* p : {"java.*", "javax.*", "sun.*", "com.sun.*", "VBA.*", "Form"}) {
    JDWPModifier m;
    m.Kind = MK_ClassExclude;
    m.RefString = p;
    excludes.push_back(m);
  }
  JDWPDefaultFilter filter = f.getModifier(excludes, excludes.size());
  JDWPModifier step;
  step.Kind = MK_Step;
  step.RefStep = {5, SD_OVER, SS_LINE};
  MessagePtr m = f.createGetEventRequestMessage(EK_SINGLE_STEP, SS_All, {step}, 1, filter);
  // Kind 1, suspend policy 2, then the modifier count 7: the step itself plus the six excludes.
  // The count has to cover both parts, or the VM would misread the bytes behind it.
  std::string expected = bytes({1, 2, 0, 0, 0, 7}) + f.getModifier({step}, 1).FilterString + filter.FilterString;
  EXPECT_EQ(m->myCommandSet, CMDSET_EventRequest);
  EXPECT_EQ(m->myCommand, ER_SET);
  EXPECT_EQ(m->myData, expected);
  // The whole frame as it goes on the wire.
  std::string frame = m->toString(true);
  // The length field counts itself, so it equals the size of the whole frame.
  EXPECT_EQ(readNumber(frame, 0, 4), frame.size());
  EXPECT_EQ(frame.substr(8, 3), bytes({0, 15, 1}));
  EXPECT_EQ(frame.substr(11), expected);

  JDWPModifier at;
  at.Kind = MK_LocationOnly;
  at.RefLocation = {TT_CLASS, 1, 2, 14};
  // This builder takes no exclude filter, so the count stays at 1.
  EXPECT_EQ(f.createGetEventRequestMessageII(EK_BREAKPOINT, SS_All, {at}, 1)->myData.substr(0, 6),
            bytes({2, 2, 0, 0, 0, 1}));
}

TEST(EventModifiers, theExcludeFilterIsBuiltOncePerRunAndAddsTheRuntimePackages) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  EXPECT_EQ(h->myFactory.getExcludeModifier().FilterCount, 0);  // before the first cleanup
  m.setExcludeClassName({"pkg2.*", "java.*"});
  m.cleanup();
  JDWPDefaultFilter first = h->myFactory.getExcludeModifier();
  // pkg2.*, java.* and the runtime's javax.*, jdk.*, sun.*, com.sun.*
  EXPECT_EQ(first.FilterCount, 6);
  EXPECT_NE(first.FilterString.find("jdk.*"), std::string::npos);
  // New names alone leave the built filter as it was; they take effect after the next cleanup().
  m.setExcludeClassName({"only.*", "two.*"});
  EXPECT_EQ(h->myFactory.getExcludeModifier().FilterString, first.FilterString);
  m.cleanup();
  EXPECT_NE(h->myFactory.getExcludeModifier().FilterString.find("only.*"), std::string::npos);
}
