#pragma once
// The texts of completion lists: items "name?image" (image 1 member variable, 2 method, 3 built-in type,
// 4 class, 5 enum, 6 type, 7 folder), de-duplicated by key where the list keys them, sorted the way the
// editor's lists are sorted and joined with one blank.
#include <string>
#include <vector>

#include "classfile/class.h"

namespace zantro {
class jClassRegistry;
class zClassPathHandler;
}

namespace zantro::editor {

// Gathers list items: an item with a key is dropped when the key (letter case ignored) is present.
class ListGatherer {
 public:
  void add(const std::string& item, const std::string& key = {});
  // Sorted ("#" before "." before "?" before "_" before digits before letters) and joined.
  std::string finish() const;
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
  std::vector<std::string> keys_;
};

// Public methods, properties and non-private own fields of a class, and "class".
std::string memberList(jClass& cls);
// The types offered after "as " (with the built-in types and "#") or "new " (classes only), and the
// top-level packages of the class path when one is given.
std::string typeList(jClassRegistry& registry, bool afterNew, zClassPathHandler* classPath = nullptr);
// "False?3 True?3".
std::string booleanList();
// The own fields of a class as enum values; "" when it has none.
std::string enumList(jClass& cls);

}  // namespace zantro::editor
