/*
 * Resolves a fixed table of Java and framework class names against a project's registry and keeps
 * the results in one process-wide cache. cacheFrameworkClasses fills the cache, and the accessors
 * then only read it, so they return null until it has run and again after clearFrameworkClasses.
 * Name hashes share the cache but load on first demand and need no registry.
 */
#include "compiler/driver/framework.h"

#include <array>

#include "classfile/registry.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// One row per slot, in slot order.
constexpr std::array<const char*, FW_SLOT_COUNT> kFrameworkClassNames = {
    "java/lang/Throwable",   "java/lang/Object",     "java/lang/Class",     "java/lang/String",
    "java/lang/Integer",     "java/lang/Long",       "java/lang/Double",    "java/lang/Boolean",
    "java/lang/Float",       "java/lang/Byte",       "java/lang/Math",      "java/lang/Comparable",
    "VBA/VBVariant",         "java/util/Date",       "VBA/Strings",         "VBA/VBArray",
    "VBA/DateTime",          "VBA/VBEnumClass",      "VBA/VBTypeClass",     "VBA/VBArrayBoolean",
    "VBA/VBArrayByte",       "VBA/VBArrayDate",      "VBA/VBArrayDouble",   "VBA/VBArrayInteger",
    "VBA/VBArrayLong",       "VBA/VBArraySingle",    "VBA/VBArrayString",   "VBA/VBArrayVariant",
    "VBA/VBParamArray",      "VBA/VBArrayChar",      "VBA/VBArrayObject",   "VBA/IVBArray",
    "VBA/Interaction",       "VBA/Conversion",       "VBA/IResource",
};

// Two lifetimes meet here: classes and compareTo belong to the current project, while the hashes,
// derived from fixed names, outlive every clear.
struct FrameworkCache {
  std::array<jClassPtr, FW_SLOT_COUNT> classes;
  jMethodPtr compareTo;
  FrameworkNameHashes hashes;
  bool hashesLoaded = false;
};

FrameworkCache& cache() {
  static FrameworkCache theCache;
  return theCache;
}

}  // namespace

const char* frameworkClassName(FrameworkClassSlot slot) {
  // Valid slots run from 0 to 34; FW_SLOT_COUNT itself (35) would read one past the table.
  if (slot < 0 || slot >= FW_SLOT_COUNT) return "";
  return kFrameworkClassNames[slot];
}

void loadHashKeys() {
  FrameworkCache& c = cache();
  if (c.hashesLoaded) return;
  c.hashes.Usercontrol = getHash("VB/Usercontrol");
  c.hashes.IZantroControl = getHash("VB/IZantroControl");
  c.hashes.Iterator = getHash("java/util/Iterator");
  c.hashes.VBEnumClass = getHash("VBA/VBEnumClass");
  c.hashes.VBTypeClass = getHash("VBA/VBTypeClass");
  c.hashes.Base = getHash("Base");
  c.hashes.Class = getHash("Class");
  c.hashesLoaded = true;
}

const FrameworkNameHashes& frameworkHashes() {
  // Loading here spares callers from having to call loadHashKeys first.
  loadHashKeys();
  return cache().hashes;
}

void clearFrameworkClasses() {
  FrameworkCache& c = cache();
  for (jClassPtr& slot : c.classes) slot.reset();
  c.compareTo.reset();
}

void cacheFrameworkClasses(jClassRegistry& registry) {
  FrameworkCache& c = cache();
  // The loop overwrites every class slot but sets compareTo only when it finds a pool, so without
  // this an earlier project's method could survive.
  clearFrameworkClasses();
  for (int slot = 0; slot < FW_SLOT_COUNT; ++slot) {
    c.classes[slot] = registry.getClassByName(kFrameworkClassNames[slot], true, true, true, true);
    // Only slot 11, when its class was found, goes on to the compareTo lookup.
    if (slot != FW_COMPARABLE || !c.classes[slot]) continue;
    // A class path without java/lang/Comparable leaves only this slot empty; the later slots are
    // still filled from the class path, never kept from an earlier project.
    jMethodPoolPtr pool = c.classes[slot]->getMetPoolByHash(getHash("compareTo"));
    if (pool) c.compareTo = pool->getMethodWithJustObjectParam();
  }
}

jClassPtr frameworkClass(FrameworkClassSlot slot) {
  // Null also stands for a valid slot whose class was not found, so callers must test the result.
  if (slot < 0 || slot >= FW_SLOT_COUNT) return nullptr;
  return cache().classes[slot];
}

jMethodPtr frameworkCompareTo() { return cache().compareTo; }

}  // namespace zantro
