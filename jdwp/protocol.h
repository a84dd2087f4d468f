/*
 * Fixes the numbers that fill packet headers and event data, the wire enums being as wide as their
 * fields: one byte for sets, commands, event kinds and tags, two for error codes, four for a
 * thread's status. A command number means something only together with its set, so a constant from
 * COMMAND_SETS has to be paired with one from the matching command enum. The enums are unscoped
 * and convert silently to integers, so the compiler does not catch a command paired with the wrong
 * set. VMState is the client's own and does not travel.
 */
#pragma once
// The JDWP vocabulary the client speaks: command sets, commands, event kinds, suspend policies,
// modifier kinds, value tags and the error codes it tests. Numbers are those of the wire protocol.
#include <cstdint>

namespace zantro::jdwp {

enum COMMAND_SETS : uint8_t {
  CMDSET_VirtualMachine = 1,
  CMDSET_ReferenceType = 2,
  CMDSET_ClassType = 3,
  CMDSET_ArrayType = 4,
  CMDSET_InterfaceType = 5,
  CMDSET_Method = 6,
  CMDSET_Field = 8,
  CMDSET_ObjectReference = 9,
  CMDSET_StringReference = 10,
  CMDSET_ThreadReference = 11,
  CMDSET_ThreadGroupReference = 12,
  CMDSET_ArrayReference = 13,
  CMDSET_ClassLoaderReference = 14,
  CMDSET_EventRequest = 15,
  CMDSET_StackFrame = 16,
  CMDSET_ClassObjectReference = 17,
  // This set runs the other way: the VM sends it to the client to report events.
  CMDSET_Event = 64,
};

// The names count on from the first, so inserting or moving one shifts those behind it:
// VM_ID_SIZES is 7, VM_EXIT 10, VM_REDEFINE_CLASS 18.
enum VIRTUAL_MACHINE_CS : uint8_t {
  VM_VERSION = 1, VM_CLASSES_BY_SIGNATURE, VM_ALL_CLASSES, VM_ALL_THREADS, VM_TOP_LEVEL_THREAD_GROUPS,
  VM_DISPOSE, VM_ID_SIZES, VM_SUSPEND, VM_RESUME, VM_EXIT, VM_CREATE_STRING, VM_CAPABILITIES,
  VM_CLASSPATHS, VM_DISPOSE_OBJECTS, VM_HOLD_EVENTS, VM_RELEASE_EVENTS, VM_CAPABILITIES_NEW,
  VM_REDEFINE_CLASS, VM_SET_DEFAULT_STRATUM, VM_ALL_CLASSES_WITH_GENERICS,
};
enum REFERENCE_TYPE_CS : uint8_t {
  RT_SIGNATURE = 1, RT_CLASSLOADER, RT_MODIFIERS, RT_FIELDS, RT_METHODS, RT_GETVALUES, RT_SOURCEFILE,
  RT_NESTEDTYPES, RT_STATUS, RT_INTERFACES, RT_CLASSOBJECT, RT_SOURCE_DEBUG_EXTENSION,
  RT_SIGNATURE_WITH_GENERICS, RT_FIELDS_WITH_GENERICS, RT_METHODS_WITH_GENERICS,
};
enum CLASS_TYPE_CS : uint8_t { CT_SUPERCLASS = 1, CT_SET_VALUES, CT_INVOKE_METHOD, CT_NEW_INSTANCE };
enum ARRAYTYPE_CS : uint8_t { AT_NEW_INSTANCE = 1 };
// The commands of the Method set (the name is the client's own, kept for its users).
enum INTERFACE_TYPE_CS : uint8_t {
  MT_LINETABLE = 1, MT_VARIABLE_TABLE, MT_BYTECODE, MT_IS_OBSOLETE, MT_VARIABLE_TABLE_WITH_GENERICS,
};
enum OBJECT_REFERENCE_CS : uint8_t {
  // Written out because 4 is skipped; counting on from OT_SET_VALUES would make OT_MONITOR_INFO 4.
  OT_REFERENCE_TYPE = 1, OT_GET_VALUES = 2, OT_SET_VALUES = 3, OT_MONITOR_INFO = 5, OT_INVOKE_METHOD = 6,
  OT_DISABLE_COLLECTION = 7, OT_ENABLE_COLLECTION = 8, OT_IS_COLLECTION = 9,
};
enum STRING_REFERENCE_CS : uint8_t { SR_VALUE = 1 };
enum THREADREFERENCE_CS : uint8_t {
  TR_Name = 1, TR_Suspend, TR_Resume, TR_Status, TR_ThreadGroup, TR_Frames, TR_FrameCount,
  TR_OwnedMonitors, TR_CurrentContendedMonitor, TR_Stop, TR_Interrupt, TR_SuspendCount,
};
enum THREADGROUPREFERENCE_CS : uint8_t { TG_Name = 1, TG_Parent, TG_Children };
enum EVENT_REQUEST_CS : uint8_t { ER_SET = 1, ER_CLEAR, ER_CLEAR_BREKAPOINTS };
enum STACKFRAME_CS : uint8_t { SF_GETVALUE = 1, SF_SETVALUE, SF_THISOBJECT, SF_POPFRAMES };
enum CLASS_OBJECT_REFERENCE_CS : uint8_t { CR_REFLECTEDTYPE = 1 };
enum EVENT_CS : uint8_t { EV_COMPOSITE = 100 };

enum EVENT_KIND : uint8_t {
  EK_SINGLE_STEP = 1,
  EK_BREAKPOINT = 2,
  EK_FRAME_POP = 3,
  EK_EXCEPTION = 4,
  EK_USER_DEFINED = 5,
  EK_THREAD_START = 6,
  EK_THREAD_DEATH = 7,
  EK_CLASS_PREPARE = 8,
  EK_CLASS_UNLOAD = 9,
  EK_CLASS_LOAD = 10,
  EK_FIELD_ACCESS = 20,
  EK_FIELD_MODIFICATION = 21,
  EK_EXCEPTION_CATCH = 30,
  EK_METHOD_ENTRY = 40,
  EK_METHOD_EXIT = 41,
  EK_METHOD_EXIT_WITH_RETURN_VALUE = 42,
  EK_MONITOR_CONTENDED_ENTER = 43,
  EK_MONITOR_CONTENDED_ENTERED = 44,
  EK_MONITOR_WAIT = 45,
  EK_MONITOR_WAITED = 46,
  EK_VM_START = 90,
  // Same value as EK_VM_START, so a switch cannot have a case for both.
  EK_VM_INIT = 90,
  EK_VM_DEATH = 99,
  // Shares the number 100 with EV_COMPOSITE, but that is a command and this is an event kind.
  EK_VM_DISCONNECTED = 100,
};

enum JDWPSuspendPolicy : uint8_t { SS_NONE = 0, SS_EVENT_THREAD = 1, SS_All = 2 };

enum ModifierKind : uint8_t {
  MK_Count = 1,
  MK_ClassMatch = 5,
  MK_ClassExclude = 6,
  MK_LocationOnly = 7,
  MK_ExceptionOnly = 8,
  MK_Step = 10,
  MK_SourceNameMatch = 12,
};

// Value tags: the character codes of the type letters.
enum JDWPJVarEnum : uint8_t {
  VAR_BYTE = 'B',
  VAR_CHAR = 'C',
  VAR_DOUBLE = 'D',
  VAR_FLOAT = 'F',
  VAR_INT = 'I',
  VAR_LONG = 'J',
  VAR_OBJECT = 'L',
  VAR_SHORT = 'S',
  VAR_VOID = 'V',
  VAR_BOOLEAN = 'Z',
  VAR_ARRAY = '[',
  // Letter case matters from here on: 'c' is a class object and 'C' a char, 's' a string and 'S' a
  // short. The lowercase tags are followed by an object id, as 'L' is.
  VAR_CLASSOBJECT = 'c',
  VAR_THREADGROUP = 'g',
  VAR_CLASSLOADER = 'l',
  VAR_STRING = 's',
  VAR_THREAD = 't',
};

enum ThreadStatus : int32_t {
  THREAD_STATE_ZOMBIE = 0,
  THREAD_STATE_RUNNING = 1,
  THREAD_STATE_SLEEPING = 2,
  THREAD_STATE_MONITOR = 3,
  THREAD_STATE_WAIT = 4,
};

enum JDWPErrorCodes : uint16_t {
  ERR_NONE = 0,
  ERR_INVALID_THREAD = 10,
  ERR_INVALID_FRAMEID = 30,
  ERR_INVALID_SLOT = 35,
  ERR_ABSENT_INFORMATION = 101,
};

// The debugger's view of the virtual machine.
enum VMState : int { VMDead = 0, VMSuspend = 1, VMRunning = 2, VMLoading = 3 };

}  // namespace zantro::jdwp
