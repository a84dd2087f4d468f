#pragma once
// The framework and Java classes that generated code calls by name, looked up once per project in its
// class path and kept in process-wide slots, and the name hashes of a few framework and language names.
#include <cstdint>

#include "classfile/class.h"
#include "classfile/method.h"

namespace zantro {

class jClassRegistry;

// One slot per class, in the order the cache fills them.
enum FrameworkClassSlot : int {
  FW_THROWABLE,
  FW_OBJECT,
  FW_CLASS,
  FW_STRING,
  FW_INTEGER,
  FW_LONG,
  FW_DOUBLE,
  FW_BOOLEAN,
  FW_FLOAT,
  FW_BYTE,
  FW_MATH,
  FW_COMPARABLE,
  FW_VARIANT,
  FW_DATE,
  FW_STRINGS,
  FW_VBARRAY,
  FW_DATETIME,
  FW_ENUMCLASS,
  FW_TYPECLASS,
  FW_ARRAY_BOOLEAN,
  FW_ARRAY_BYTE,
  FW_ARRAY_DATE,
  FW_ARRAY_DOUBLE,
  FW_ARRAY_INTEGER,
  FW_ARRAY_LONG,
  FW_ARRAY_SINGLE,
  FW_ARRAY_STRING,
  FW_ARRAY_VARIANT,
  FW_PARAMARRAY,
  FW_ARRAY_CHAR,
  FW_ARRAY_OBJECT,
  FW_IVBARRAY,
  FW_INTERACTION,
  FW_CONVERSION,
  FW_IRESOURCE,
  FW_SLOT_COUNT
};

// The internal name of a slot's class ("java/lang/Throwable").
const char* frameworkClassName(FrameworkClassSlot slot);

// Name hashes computed once at start-up.
struct FrameworkNameHashes {
  int32_t Usercontrol = 0;     // "VB/Usercontrol"
  int32_t IZantroControl = 0;  // "VB/IZantroControl"
  int32_t Iterator = 0;        // "java/util/Iterator"
  int32_t VBEnumClass = 0;     // "VBA/VBEnumClass"
  int32_t VBTypeClass = 0;     // "VBA/VBTypeClass"
  int32_t Base = 0;            // "Base"
  int32_t Class = 0;           // "Class"
};

// Computes the name hashes (once per process; later calls change nothing).
void loadHashKeys();
const FrameworkNameHashes& frameworkHashes();

// Fills every slot from the registry's class path (classes not found leave their slot empty). The
// compareTo slot holds the overload of java/lang/Comparable that takes one object.
void cacheFrameworkClasses(jClassRegistry& registry);
// Empties every slot (a project without a class path).
void clearFrameworkClasses();

jClassPtr frameworkClass(FrameworkClassSlot slot);
jMethodPtr frameworkCompareTo();

}  // namespace zantro
