#include "editor/completion.h"

#include <algorithm>
#include <cctype>

#include "classfile/registry.h"
#include "editor/completioncontexts.h"
#include "foundation/sort.h"
#include "foundation/strings.h"

namespace zantro::editor {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool listedMethod(jClass& owner, const jMethodPtr& method) {
  if (!method) return false;
  jClassPtr declaring = method->OwnerClass();
  return isListedMethod(owner.isZantroControl(), declaring && declaring->isZantroControl(),
                        declaring ? declaring->CPName() : std::string(), method->CPName(), method->CPDesc());
}

// Whether every procedure of the set is one that Java's Object declares.
bool declaredOnlyByObject(const jMethodPoolPtr& pool) {
  if (!pool) return false;
  for (int32_t i = 1; i <= pool->Count(); ++i) {
    jMethodPtr method = pool->Item(i);
    jClassPtr declaring = method ? method->OwnerClass() : nullptr;
    if (!declaring || declaring->CPName() != "java/lang/Object") return false;
  }
  return pool->Count() > 0;
}

// Whether the control's procedure is one of Java's that its class overrides (addNotify, setFont …), which
// a class of Java up its line declares by the same name: the control's own are named as the language
// names them (Move, not Java's move).
bool overridesJava(const jMethodPoolPtr& pool) {
  const jMethodPtr first = pool->Item(1);
  if (!first) return false;
  for (int32_t i = 2; i <= pool->Count(); ++i) {
    const jMethodPtr method = pool->Item(i);
    const jClassPtr declaring = method ? method->OwnerClass() : nullptr;
    if (declaring && !declaring->isZantroControl() && method->CPName() == first->CPName()) return true;
  }
  return false;
}

void addMethodPoolEntry(jClass& owner, ListGatherer& list, const jMethodPoolPtr& pool) {
  if (!pool || !pool->isAccessibleForEditor()) return;
  // A set is filed under the name the program writes: a property's accessors too (a "$" of a class file
  // is not part of it).
  const std::string name(pool->Name());
  if (name.empty()) return;
  if (pool->isProperty()) {
    list.add(name + "?1");
    return;
  }
  if (pool->isEvent() || name.find('_') != std::string::npos || pool->isConstructor()) return;
  if (!listedMethod(owner, pool->Item(1))) return;
  if (owner.isZantroControl() && overridesJava(pool)) return;
  list.add(name + "?2");
}

void addFieldEntry(jClass& owner, ListGatherer& list, const jVariablePtr& field) {
  if (owner.isZantroControl()) {
    jClassPtr declaring = field->OwnerClass();
    if (!declaring || !declaring->isZantroControl() || declaring->CPName().find('$') != std::string::npos) return;
  }
  list.add(field->CPName() + "?1");
}

void addClassEntry(jClass& cls, ListGatherer& list, bool afterNew) {
  const std::string name = cls.CPNameSimple();
  if (name.find('$') != std::string::npos) return;
  int image = 4;
  if (cls.bTypeClass) {
    image = 6;
  } else if (cls.bEnumClass) {
    image = 5;
  } else if (cls.bStatic) {
    return;  // modules are never offered
  }
  if (afterNew && image != 4) return;
  list.add(name + "?" + std::to_string(image), name);
}

}  // namespace

void ListGatherer::add(const std::string& item, const std::string& key) {
  if (!key.empty()) {
    const std::string folded = lower(key);
    if (std::find(keys_.begin(), keys_.end(), folded) != keys_.end()) return;
    keys_.push_back(folded);
  }
  items_.push_back(item);
}

std::string ListGatherer::finish() const {
  std::vector<std::string> sorted = items_;
  sortArray(sorted, 0);
  std::string text;
  for (const std::string& item : sorted) {
    if (!text.empty()) text += ' ';
    text += item;
  }
  return text;
}

std::string memberList(jClass& cls) {
  // A variable declared WithEvents holds an object of a class the build makes to receive its events: its
  // members are those of the class the program named, not the receiver's own.
  jClassPtr super = cls.CPName().find('$') != std::string::npos ? cls.SuperClass() : nullptr;
  jClass& owner = super ? *super : cls;
  jClass& listed = super && !super->isZantroControl() ? *super : cls;
  // An object of the program's own class offers what the program wrote, not what every Java object has
  // (equals, getClass, hashCode, notify, toString, wait, and the class literal).
  const bool ownClass = !owner.isImported && !owner.isZantroControl();
  ListGatherer list;
  for (const jMethodPoolPtr& pool : listed.getMethodHive().items()) {
    if (ownClass && declaredOnlyByObject(pool)) continue;
    addMethodPoolEntry(owner, list, pool);
  }
  for (size_t i = 1; i <= listed.getFieldHiveInternal().size(); ++i) {
    jVariablePtr field = listed.getField(i);
    if (field && field->myAttribute != JPrivate) addFieldEntry(owner, list, field);
  }
  // A control's class is the runtime's, which the program did not write.
  if (!owner.isZantroControl() && !ownClass) list.add("class?1", "class");
  return list.finish();
}

std::string typeList(jClassRegistry& registry, bool afterNew, zClassPathHandler* classPath) {
  ListGatherer list;
  if (!afterNew) {
    list.add("#?7", "x#x");
    for (const char* name : {"String", "Integer", "Char", "Boolean", "Single", "Long", "Double", "Byte", "Date",
                             "Variant", "Object"}) {
      list.add(std::string(name) + "?3", name);
    }
  }
  for (const jClassPtr& cls : registry.getProjectClasses().items()) {
    if (cls) addClassEntry(*cls, list, afterNew);
  }
  for (const jClassPtr& cls : registry.getImplementedClasses().items()) {
    if (cls) addClassEntry(*cls, list, afterNew);
  }
  if (classPath) addTopLevelFolders(*classPath, list, true);
  return list.finish();
}

std::string booleanList() {
  ListGatherer list;
  list.add("True?3", "True");
  list.add("False?3", "False");
  return list.finish();
}

std::string enumList(jClass& cls) {
  ListGatherer list;
  for (size_t i = 1; i <= cls.getFieldHiveInternal().size(); ++i) {
    if (jVariablePtr field = cls.getField(i)) list.add(field->CPName() + "?5");
  }
  return list.finish();
}

}  // namespace zantro::editor
