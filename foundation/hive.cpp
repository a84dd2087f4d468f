/*
 * Keeps the key table as buckets of entries under the name hash, and holds the growth rule and
 * failure messages of the collection. insert and find walk one bucket comparing key texts, while
 * findByHash has only the number to go by.
 */
#include "foundation/hive.h"

#include <cmath>

#include "foundation/messages.h"
#include "foundation/strings.h"

namespace zantro {

bool HiveKeyIndex::insert(std::string_view key, int32_t value) {
  std::vector<Entry>& bucket = buckets_[getHash(key)];
  // A key in another letter case is noticed only when getHash puts it into this same bucket.
  for (const Entry& entry : bucket) {
    if (equalsNoCase(entry.key, key)) return false;
  }
  bucket.push_back(Entry{std::string(key), value});
  ++count_;
  return true;
}

int32_t HiveKeyIndex::find(std::string_view key, bool caseSensitive) const {
  auto it = buckets_.find(getHash(key));
  if (it == buckets_.end()) return kAbsent;
  for (const Entry& entry : it->second) {
    bool same = caseSensitive ? entry.key == key : equalsNoCase(entry.key, key);
    if (same) return entry.value;
  }
  return kAbsent;
}

int32_t HiveKeyIndex::findByHash(int32_t hash) const {
  auto it = buckets_.find(hash);
  if (it == buckets_.end() || it->second.empty()) return kAbsent;
  // Entries are appended, so the front one is the oldest key with this hash.
  return it->second.front().value;
}

void reportEmptyHiveKey() { showMessage("ERROR ZANTRO (9-1)\r\nHashKey failed!", MB_ICONCRITICAL); }

void reportHiveFull() { showMessage("ERROR ZANTRO (9-2)\r\nThe collection is full.", MB_ICONCRITICAL); }

int32_t nextHiveCapacity(int32_t capacity) {
  // Capacity 0 gives 10.2, so 10; then 20.4, so 20. Working in double keeps a capacity near the
  // limit from overflowing before the clamp.
  double grown = std::nearbyint((static_cast<double>(capacity) + 10.0) * 1.02);
  if (grown > kMaxHiveItems) return kMaxHiveItems;
  return static_cast<int32_t>(grown);
}

}  // namespace zantro
