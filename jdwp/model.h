#pragma once
// The client's picture of the debugged program: classes and methods with their line and variable
// tables, fields, threads, and the event requests it registers (breakpoints, stop points, steps).
// Everything is learned from the VM on first use and cached; every lookup answers "nothing" instead of
// failing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/hive.h"
#include "jdwp/codec.h"
#include "jdwp/messagedata.h"
#include "jdwp/packet.h"

namespace zantro::jdwp {

class JXClass;
class JXMethod;
class JXBreakpoint;

class JXField {
 public:
  uint64_t FieldID = 0;
  std::string FieldName;
  std::string FieldSignature;
  uint32_t FieldBits = 0;
  uint64_t ClassID = 0;
  bool isStatic() const { return (FieldBits & 8) != 0; }
};

class JXMethod {
 public:
  uint64_t MethodID = 0;
  std::string MethodName;
  std::string MethodSignature;
  std::string MethodJNIName;
  uint32_t MethodBits = 0;
  uint64_t ClassID = 0;

  bool isStatic() const { return (MethodBits & 8) != 0; }
  std::shared_ptr<JXClass> OwnerClass();
  bool SetVariableTable(const JDWPJVariableTable& table);
  bool SetLineTable(const JDWPJLineTable& table);
  // The source line of a code index; false without a line table or for an index outside the method.
  bool LocationToSrcLine(const JDWPJLocation& location, int32_t& retLine);
  // When the code index lies ahead of the method's first line (the set-up of its locals, where a step into
  // the method arrives and which counts as that line), the location where the first line starts; false
  // otherwise and without a line table.
  bool firstLineAhead(const JDWPJLocation& location, JDWPJLocation& lineStart);
  // The first code index of the line (its first range), as a class location.
  bool SrcLineToLocation(int32_t lineNr, JDWPJLocation& ret);
  // The lowest line after lineNr that has code in this method; 0 when none (or without a line table).
  int32_t firstLineAfter(int32_t lineNr);
  // The first slot named VarName or "$" + VarName (letter case ignored); an empty record when none.
  JDWPJVariableTableSlot getVarSlot(std::string_view varName);
  bool ensureLineTable();
  bool ensureVariableTable();
  bool hasLineTable() const { return myLineTableSet; }

 private:
  bool myVarTableSet = false;
  JDWPJVariableTable myVarTable;
  bool myLineTableSet = false;
  JDWPJLineTable myLineTable;
};

class JXClass {
 public:
  JXClass() { redefine(); }

  uint64_t ClassID = 0;
  uint8_t ClassTypeTag = 0;
  std::string ClassSignature;  // Lpkg/Form1;
  std::string ClassGenericSignature;
  uint32_t ClassStatus = 0;
  int64_t SuperClassID = -1;  // -1 not yet asked, 0 none

  std::shared_ptr<JXClass> SuperClass();
  // Forgets what was learned from the VM (after a redefinition): superclass link, methods and fields.
  void redefine();
  // "L" + the superclass's name + ";": the class an inner event class stands for.
  std::string RealClassName();
  void refreshSignature(bool onlyIfUnknown = true);
  // The internal name (pkg/Form1), fetching the signature when unknown.
  std::string ClassName();
  bool equalName(std::string_view refName) const;
  bool addField(const std::shared_ptr<JXField>& field);
  bool addMethod(const std::shared_ptr<JXMethod>& method);
  std::shared_ptr<JXField> JField(std::string_view fieldName);
  std::shared_ptr<JXMethod> JMethod(std::string_view methodNameAndSig);
  std::shared_ptr<JXMethod> JMethodWithoutParams(std::string_view methodName);
  std::shared_ptr<JXMethod> JMethodID(uint64_t methodID);
  // The line's first code index in any method; a line without code (a procedure's header, a blank or
  // remark line) stands for the next line with code, so a breakpoint there stops as that code starts.
  bool SrcLineToLocation(int32_t lineNr, JDWPJLocation& ret);
  bool ensureFields();
  bool ensureMethods();

 private:
  void loadSuperClass();
  std::shared_ptr<JXMethod> getterHere(const std::string& plain, const std::string& prefixed);

  bool mySuperAsked = false;
  bool myRealNameSet = false;
  std::string myRealName;
  std::unique_ptr<cHive<std::shared_ptr<JXField>>> myFieldsByName;
  std::unique_ptr<cHive<std::shared_ptr<JXField>>> myFieldsByID;
  std::unique_ptr<cHive<std::shared_ptr<JXMethod>>> myMethodsByName;
  std::unique_ptr<cHive<std::shared_ptr<JXMethod>>> myMethodsByID;
  std::shared_ptr<JXClass> mySuperClass;
  bool mySuperLooked = false;
};

// One event request of the client: a line breakpoint, a stop point (method and code index) or the step
// request of one thread.
class JXBreakpoint : public std::enable_shared_from_this<JXBreakpoint> {
 public:
  bool StopPoint = false;
  bool UsedByVM = false;
  std::string ClassName;
  std::string MethodName;  // stop points: name followed by signature
  int32_t LineNr = 0;
  int64_t Offset = 0;
  int64_t RequestEventID = 0;
  uint64_t TargetThreadID = 0;
  int32_t StepCount = 0;
  bool JustStepping = false;

  bool registerStepEvent(JDWPStepDepth stepDepth);
  // The same request sent without waiting for its reply, which brings RequestEventID later; false when
  // it could not be sent. A clear asked for before the reply is sent when the reply comes.
  bool requestStepEvent(JDWPStepDepth stepDepth);
  bool unregisterStepEvent(bool async = false);
  bool registerBreakPoint();
  bool registerStopPoint();
  bool unregisterBreakPoint();

 private:
  bool registerAt();
  MessagePtr stepRequestMessage(JDWPStepDepth stepDepth) const;
  JDWPJLocation myLocation;
  bool myAwaitingReply = false;
  bool myClearOnReply = false;
};

class JXThread {
 public:
  JXThread() = default;
  uint64_t threadID = 0;

  void RegisterStopMe();
  void UnregisterStopMe();
  bool CanSuspend();
  std::string ThreadName();
  bool ThreadSuspended();
  ThreadStatus ThreadState();
  int64_t threadGroupID();
  int64_t parentThreadGroupID();
  std::string ThreadGroupName();

 private:
  std::string myName;
  int64_t myGroupID = -1;
  int64_t myParentGroupID = -1;
  std::string myGroupName;
  std::shared_ptr<JXBreakpoint> myStopMe;
  bool myStopMeActive = false;
};

class JXThreadList {
 public:
  void addThread(uint64_t threadID);
  // The i-th thread from 1; nullptr outside 1 to Count.
  std::shared_ptr<JXThread> Item(int32_t i);
  std::shared_ptr<JXThread> find(uint64_t threadID);
  int32_t Count() const { return myThreads.Count(); }
  void registerSuspend();
  void unRegisterSuspend();

 private:
  cHive<std::shared_ptr<JXThread>> myThreads;
};

// The item of a keyed collection under a key, or nullptr; an empty key finds nothing and reports nothing.
template <class T>
T hiveFind(cHive<T>& hive, std::string_view key) {
  T* item = hive.ItemIDX(hive.getHashIndex(key));
  return item ? *item : T{};
}

}  // namespace zantro::jdwp
