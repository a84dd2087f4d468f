// The debugger model's own bookkeeping, without a VM: breakpoint keys, state changes, class lookups and
// the class filters.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "jdwp/tests/test_support.h"

using namespace zantro::jdwp;
using zantro::jdwp::test::offlineHandler;

TEST(Breakpoints, areKeyedByClassAndLineAndStopPointsByMethodAndOffset) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  EXPECT_TRUE(m.addBreakpoint("Form1", 12));
  EXPECT_TRUE(m.addBreakpoint("Form11", 2));
  EXPECT_FALSE(m.addBreakpoint("FORM1", 12)) << "keys ignore letter case";
  EXPECT_TRUE(m.removeBreakpoint("Form1", 12));
  EXPECT_TRUE(m.getBreakPoint("Form11", 2));
  EXPECT_FALSE(m.getBreakPoint("Form1", 12));
  EXPECT_TRUE(m.removeBreakpoint("Form1", 99)) << "a missing line breakpoint counts as removed";

  // The same class, method and offset is accepted once. Offset 15 is a different stop point from
  // offset 14, so removing it returns false and leaves the one at 14 in place.
  EXPECT_TRUE(m.addStopPoint("pkg/A", "run()V", 14));
  EXPECT_FALSE(m.addStopPoint("pkg/A", "run()V", 14));
  EXPECT_FALSE(m.removeStopPoint("pkg/A", "run()V", 15)) << "a missing stop point does not";
  EXPECT_TRUE(m.getStopPoint("pkg/A", "run()V", 14)->StopPoint);
  // Without a VM nothing is registered, and removing what was never registered needs no VM.
  EXPECT_FALSE(m.getBreakPoint("Form11", 2)->UsedByVM);
  EXPECT_EQ(m.removeBreakpointByClass("pkg/A").size(), 1u);
  EXPECT_EQ(m.breakpointCount(), 1u);
}

TEST(MachineState, reportsEachChangeAndEachNewStopOnceAndKeepsTheThreadOfTheStop) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  QSignalSpy states(&m, &JXMachine::VMStateChanged);
  m.GoVMStateChange(VMSuspend, 7);
  // A step that ends before the VM answered its Resume: a new stop without running shown between.
  m.GoVMStateChange(VMSuspend, 7);
  // A Suspend reply while stopped, or running twice, changes nothing.
  m.GoVMStateChange(VMSuspend, -1);
  m.GoVMStateChange(VMRunning, -1);
  m.GoVMStateChange(VMRunning, -1);
  // Five calls give three signals: both suspends that name thread 7, and the first change to
  // running.
  ASSERT_EQ(states.count(), 3);
  EXPECT_EQ(states.at(0).at(0).toInt(), VMSuspend);
  EXPECT_EQ(states.at(1).at(0).toInt(), VMSuspend);
  EXPECT_EQ(states.at(2).at(0).toInt(), VMRunning);
  // The later calls pass -1 as the thread, which leaves the 7 of the last stop in place.
  EXPECT_EQ(m.currentThreadID(), 7u);
  EXPECT_FALSE(m.ResumeVMStepByStep(false, 0, SD_OVER)) << "no VM answers the step request";
}

TEST(ClassRegistry, findsClassesByNameSignatureAndIdWithoutAskingForImpossibleOnes) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  auto cls = std::make_shared<JXClass>();
  cls->ClassID = 42;
  cls->ClassSignature = "Lpkg/A;";
  m.addClass(cls, false);
  EXPECT_EQ(m.getClassByName("pkg/A"), cls);
  EXPECT_EQ(m.getClassByName("Lpkg/A;"), cls);
  EXPECT_EQ(m.getClassByID(42), cls);
  // "L;" is a signature with no name between its marks, so it can match no class.
  EXPECT_EQ(m.getClassByName("L;"), nullptr);
  EXPECT_EQ(m.getClassByID(-1), nullptr);
  EXPECT_EQ(m.classIDFromObjectID(0), -1);
  EXPECT_EQ(h->myMaxSendID, 0u) << "none of these needed the VM";
  EXPECT_TRUE(cls->equalName("pkg/A"));
  EXPECT_TRUE(cls->equalName("Lpkg/A;"));
  EXPECT_EQ(cls->ClassName(), "pkg/A");
}

TEST(ClassFilters, targetsAreExactNamesAndTheDebugClassAlwaysCounts) {
  auto h = offlineHandler();
  JXMachine& m = h->myJVM();
  // The star is an ordinary character here, so "pkg*" does not cover pkg/A.
  m.setTargetClassName({"pkg*", "pkg/B"});
  EXPECT_FALSE(m.isPossibleClass("pkg/A"));
  EXPECT_TRUE(m.isPossibleClass("pkg/B"));
  EXPECT_TRUE(m.isPossibleClass("VB/Debug"));
  // A new list replaces the old one: pkg/B, accepted just above, is now refused.
  m.setTargetClassName({});
  EXPECT_FALSE(m.isPossibleClass("pkg/B"));
}

TEST(Threads, aThreadListKeepsEachIdOnce) {
  JXThreadList list;
  list.addThread(7);
  list.addThread(7);
  EXPECT_EQ(list.Count(), 1);
  // Items count from 1, and an index past the end gives null.
  EXPECT_EQ(list.Item(1)->threadID, 7u);
  EXPECT_EQ(list.find(7), list.Item(1));
  EXPECT_EQ(list.Item(2), nullptr);
  JXField f;
  // Bit 8 is the static flag of the class-file format: 9 is public and static, 1 is public alone,
  // 16 is final alone.
  for (auto [bits, isStatic] : {std::pair{8u, true}, {9u, true}, {1u, false}, {16u, false}}) {
    f.FieldBits = bits;
    EXPECT_EQ(f.isStatic(), isStatic) << bits;
  }
}
