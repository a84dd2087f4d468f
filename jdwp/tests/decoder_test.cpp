// Reply, value and event decoders fed with packets as a VM sends them, and the line mapping of methods.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "jdwp/tests/test_support.h"

using namespace zantro::jdwp;
using zantro::jdwp::test::bytes;
using zantro::jdwp::test::offlineHandler;

namespace {

std::string u32(uint32_t v) { return numberToBytes(v, 4); }
std::string u64(uint64_t v) { return numberToBytes(v, 8); }

// The display text of one tagged value read from a GetValues reply.
std::string shown(const std::string& taggedValue) {
  JDWPMessageData d;
  // A GetValues reply starts with the number of values, here 1, and then gives a tag and its data
  // for each.
  EXPECT_TRUE(d.processGetField(u32(1) + taggedValue));
  std::vector<JDWPJVarValue> v = d.requestVar();
  return v.empty() ? "<none>" : v[0].VarValue;
}

}  // namespace

// Turns pairs of hex digits into bytes, so that floating-point cases can be written as their IEEE
// 754 bit patterns. An odd last digit is dropped.
std::string hex(const char* digits) {
  std::string out;
  for (const char* p = digits; p[0] && p[1]; p += 2)
    out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
  return out;
}

// Each tag as the program prints its value: a Byte 0 to 255, a Single with the 7 digits and a Double with the
// 15 that Debug.Print writes, an object given none as Nothing.
TEST(ValueDisplay, showsEachPrimitiveTagAsTheProgramPrintsIt) {
  // The decoder is handed no handler, yet it needs the id widths of the current one, so h must
  // stay alive even where the test does not touch it.
  auto h = offlineHandler();
  // A byte is shown unsigned, so 0xC8 is 200, but a short is signed, so 0x8000 is -32768. A
  // boolean is True for any nonzero byte, such as 7. Rounding explains the longer cases: 2^24 is
  // 16777216 and becomes 1.677722E+07 at 7 digits, and 0.1 + 0.2 becomes 0.3 at 15. A void has no
  // data behind its tag.
  struct Case {
    const char* what;
    std::string value;
    std::string text;
  } cases[] = {
      {"int", bytes({'I'}) + u32(41), "41"},
      {"negative int", bytes({'I'}) + u32(0xFFFFFFFE), "-2"},
      {"byte 255", bytes({'B', 0xFF}), "255"},
      {"byte 200", bytes({'B', 0xC8}), "200"},
      {"byte 128", bytes({'B', 0x80}), "128"},
      {"byte 5", bytes({'B', 0x05}), "5"},
      {"short", bytes({'S', 0x80, 0x00}), "-32768"},
      {"char A", bytes({'C', 0, 65}), "65"},
      {"char above 255", bytes({'C', 0x01, 0x2C}), "-65236"},
      {"boolean true", bytes({'Z', 7}), "True"},
      {"boolean false", bytes({'Z', 0}), "False"},
      {"long", bytes({'J'}) + u64(0xFFFFFFFFFFFFFFFFull), "-1"},
      {"float 1.5", bytes({'F', 0x3F, 0xC0, 0, 0}), "1.5"},
      {"float 0.1", bytes({'F'}) + hex("3dcccccd"), "0.1"},
      {"float 1/3", bytes({'F'}) + hex("3eaaaaab"), "0.3333333"},
      {"float 2^24", bytes({'F'}) + hex("4b800000"), "1.677722E+07"},
      {"float 1E-05", bytes({'F'}) + hex("3727c5ac"), "1E-05"},
      {"double pi", bytes({'D'}) + hex("400921fb54442d18"), "3.14159265358979"},
      {"double 0.1 + 0.2", bytes({'D'}) + hex("3fd3333333333334"), "0.3"},
      {"double -2.5", bytes({'D'}) + hex("c004000000000000"), "-2.5"},
      {"double 1E+20", bytes({'D'}) + hex("4415af1d78b58c40"), "1E+20"},
      {"double 1.5E-05", bytes({'D'}) + hex("3eef75104d551d69"), "1.5E-05"},
      {"double 0", bytes({'D'}) + u64(0), "0"},
      {"null object", bytes({'L'}) + u64(0), "Nothing"},
      {"array reference", bytes({'['}) + u64(1234), "1234"},
      {"thread reference", bytes({'t'}) + u64(77), "77"},
      {"void", bytes({'V'}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.value), c.text) << c.what;
}

// A long text comes back cut; its length is the whole text's as Len counts it (a character beyond the 16-bit
// ones twice).
TEST(ValueDisplay, aLongTextKeepsItsWholeLength) {
  auto h = offlineHandler();
  const std::string text = std::string(5000, 'a') + "\xF0\x9F\x98\x80" + "\xC3\xA9";
  JDWPMessageData d;
  // The length field counts bytes: 5000 + 4 + 2 = 5006. The length kept counts 16-bit units
  // instead: 5000 + 2 for the emoji + 1 for the accented letter = 5003.
  d.processUTF8String(u32(uint32_t(text.size())) + text);
  EXPECT_EQ(d.RequestUTF8String, std::string(3000, 'a'));
  EXPECT_EQ(d.RequestStringLength, 5003u);
}

TEST(ValueDisplay, readsSeveralValuesOneBehindTheOther) {
  auto h = offlineHandler();
  JDWPMessageData d;
  // Nothing separates the values. The int must use up exactly its tag and four bytes, or the
  // boolean's tag would be looked for in the wrong place.
  EXPECT_TRUE(d.processGetField(u32(2) + bytes({'I'}) + u32(5) + bytes({'Z', 1})));
  std::vector<JDWPJVarValue> v = d.requestVar();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].VarValue, "5");
  EXPECT_EQ(v[1].VarValue, "True");
  EXPECT_EQ(v[1].VarType, VAR_BOOLEAN);
  JDWPMessageData none;
  // A count of zero is a good reply without values, not a failure.
  EXPECT_TRUE(none.processGetField(u32(0)));
  EXPECT_TRUE(none.requestVar().empty());
}

TEST(ValueDisplay, stopsAtAnUnknownTagOrShortData) {
  auto h = offlineHandler();
  JDWPMessageData unknown;
  // The width of an unknown tag is not known either, so whatever follows it cannot be found and
  // decoding has to stop.
  EXPECT_FALSE(unknown.processGetField(u32(2) + bytes({'I'}) + u32(5) + bytes({'?', 1})));
  JDWPMessageData truncated;
  // A long needs 8 bytes and 2 are left.
  EXPECT_FALSE(truncated.processGetField(u32(1) + bytes({'J', 1, 2})));
  // A count far beyond the data is capped: no allocation of four billion records.
  JDWPMessageData huge;
  EXPECT_FALSE(huge.processGetField(u32(0xFFFFFFFF) + bytes({'Z', 1})));
  // Two bytes remain behind the count, and a value takes at least its tag byte, so at most two
  // records can come of it.
  EXPECT_LE(huge.requestVar().size(), 2u);
}

TEST(ReplyDecoders, fillTheContainerFromTheirReplies) {
  auto h = offlineHandler(8, 8, 8, 8, 8);
  JDWPMessageData bySig;
  // Two classes match the signature, each sent as a type tag, an 8-byte id and a 4-byte status.
  // The first one, 77, is kept.
  EXPECT_TRUE(bySig.processGetClassIDBySignatureMessage(u32(2) + bytes({1}) + u64(77) + u32(7) + bytes({1}) +
                                                        u64(88) + u32(7)));
  EXPECT_EQ(bySig.RequestClassID, 77);
  EXPECT_EQ(bySig.RequestClassTypeTag, 1);
  JDWPMessageData notLoaded;
  EXPECT_FALSE(notLoaded.processGetClassIDBySignatureMessage(u32(0)));
  // -1 marks a class that is not loaded; the false result says the same.
  EXPECT_EQ(notLoaded.RequestClassID, -1);

  JDWPMessageData threads;
  threads.processAllThreads(u32(3) + u64(5) + u64(6) + u64(5));
  ASSERT_TRUE(threads.RequestThreads);
  EXPECT_EQ(threads.RequestThreads->Count(), 2);  // the second 5 is refused by its key
  EXPECT_EQ(threads.RequestThreads->find(6)->threadID, 6u);
  JDWPMessageData noThreads;
  noThreads.processAllThreads(u32(0));
  // Even an empty reply creates the collection, so after decoding a null pointer does not stand
  // for "no threads".
  ASSERT_TRUE(noThreads.RequestThreads);
  EXPECT_EQ(noThreads.RequestThreads->Count(), 0);

  JDWPMessageData status;
  // Two numbers: the thread's status, 4 for waiting, then its suspend status.
  status.processThreadState(u32(4) + u32(1));
  EXPECT_EQ(status.RequestThreadState, THREAD_STATE_WAIT);
  EXPECT_EQ(status.RequestThreadSuspended, 1);

  JDWPMessageData frames;
  // The index needs more than 32 bits: a decoder that cut it to 32 would report 1. With its frame
  // id of 8 bytes and this location of 25, a frame takes 33 bytes.
  std::string loc = bytes({1}) + u64(10) + u64(20) + u64(0x1'0000'0001ull);
  frames.processFrameList(u32(3) + u64(1) + loc + u64(2) + loc + u64(3) + loc);
  std::vector<JDWPJFrame> f = frames.requestFrame();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[2].FrameID, 3u);
  EXPECT_EQ(f[0].FrameLocation.Index, 0x1'0000'0001ull);
}

TEST(ReplyDecoders, idSizesOutsideOneToEightAreRefused) {
  auto h = offlineHandler(0, 0, 0, 0, 0);
  JDWPMessageData d;
  // The reply gives the widths in the order field, method, object, reference type, frame, so 4000
  // is the object width. It is refused and SIZE_ObjectID keeps its 0.
  d.processIDSizes(u32(8) + u32(8) + u32(4000) + u32(8) + u32(8));
  EXPECT_EQ(h->myJVM().SIZE_ObjectID, 0);
}

TEST(LineMapping, mapsCodeIndexesToLinesUpToTheEndOfTheMethod) {
  auto h = offlineHandler();
  JXMethod m;
  JDWPJLineTable t;
  t.startIndex = 0;
  t.endIndex = 15;
  t.Lines = {{0, 10}, {4, 11}, {9, 12}};
  m.SetLineTable(t);
  struct Case {
    uint64_t index;
    bool found;
    int32_t line;
  } cases[] = {{4, true, 11}, {6, true, 11}, {0, true, 10}, {9, true, 12}, {12, true, 12}, {15, true, 12}, {16, false, 0}};
  for (const Case& c : cases) {
    int32_t line = 0;
    JDWPJLocation loc{TT_CLASS, 1, 2, c.index};
    EXPECT_EQ(m.LocationToSrcLine(loc, line), c.found) << c.index;
    if (c.found) {
      EXPECT_EQ(line, c.line) << c.index;
    }
  }
  JDWPJLocation at;
  EXPECT_TRUE(m.SrcLineToLocation(12, at));
  EXPECT_EQ(at.Index, 9u);
  EXPECT_FALSE(m.SrcLineToLocation(13, at));
}

TEST(EventDecoding, aVmDeathReportsTheDeadStateOnly) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  // Set before the spy is attached, so this change is not counted among the signals below.
  m.GoVMStateChange(VMRunning, -1);
  QSignalSpy states(&m, &JXMachine::VMStateChanged);
  QSignalSpy stops(&m, &JXMachine::Breakpoint);
  JDWPMessageData d;
  // A composite packet holds the suspend policy, the number of events, then the kind and request
  // id of each. A VM death has nothing behind its request id.
  d.processEventCommand(bytes({SS_NONE}) + u32(1) + bytes({EK_VM_DEATH}) + u32(0));
  ASSERT_EQ(states.count(), 1);
  EXPECT_EQ(states.at(0).at(0).toInt(), VMDead);
  EXPECT_EQ(stops.count(), 0);
}

TEST(EventDecoding, aVmStartIsReportedAsASuspend) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  m.GoVMStateChange(VMRunning, -1);
  QSignalSpy states(&m, &JXMachine::VMStateChanged);
  JDWPMessageData d;
  // Unlike a death, a start carries a thread id behind its request id. That id is 0 because the VM
  // sends this event unasked.
  d.processEventCommand(bytes({SS_All}) + u32(1) + bytes({EK_VM_START}) + u32(0) + u64(1));
  ASSERT_EQ(states.count(), 1);
  EXPECT_EQ(states.at(0).at(0).toInt(), VMSuspend);
}

TEST(EventDecoding, readsEveryEventOfAPacketAndSurvivesATruncatedOne) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  QSignalSpy stops(&m, &JXMachine::Breakpoint);
  std::string loc = bytes({1}) + u64(10) + u64(20) + u64(3);
  std::string bp = bytes({EK_BREAKPOINT}) + u32(1) + u64(9) + loc;
  std::string step = bytes({EK_SINGLE_STEP}) + u32(2) + u64(9) + loc;
  JDWPMessageData d;
  // Without a link no class can be found: both events are read and let run on, nothing is raised.
  d.processEventCommand(bytes({SS_All}) + u32(2) + bp + step);
  // The container keeps the fields of the event read last, so finding the step here proves that
  // decoding went on past the breakpoint.
  EXPECT_EQ(d.myEventKind, EK_SINGLE_STEP);
  EXPECT_EQ(d.eventThreadID(), 9u);
  JDWPMessageData cut;
  // Five events are announced, but the data ends inside the first: 7 bytes hold its kind, its
  // request id and 2 of the 8 bytes of the thread id.
  cut.processEventCommand(bytes({SS_All}) + u32(5) + bp.substr(0, 7));
  EXPECT_EQ(stops.count(), 0);
}
