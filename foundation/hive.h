#pragma once
// cHive: the append-only keyed collection used everywhere. Items are numbered from 1 in the order of
// addition and never removed or renumbered (a list is cleared by replacing the collection). A key maps
// to its item number; lookups ignore letter case unless asked, and always compare the key text, so two
// keys with the same name hash never merge. Store std::shared_ptr<T> to hand out shared objects.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zantro {

// The key table behind cHive: key text -> 32-bit value, bucketed by the name hash.
class HiveKeyIndex {
 public:
  static constexpr int32_t kAbsent = -1;
  static constexpr int32_t kReserved = -2;
  // Stores the key with the value; false (value unchanged) when the key exists in any letter case.
  bool insert(std::string_view key, int32_t value);
  // The value of the key ignoring letter case (or exactly when caseSensitive); kAbsent when absent.
  int32_t find(std::string_view key, bool caseSensitive) const;
  // The value of the first key inserted whose getHash equals the hash; kAbsent when none.
  int32_t findByHash(int32_t hash) const;
  // Number of keys stored.
  size_t size() const { return count_; }

 private:
  struct Entry {
    std::string key;
    int32_t value;
  };
  std::unordered_map<int32_t, std::vector<Entry>> buckets_;
  size_t count_ = 0;
};

// Shows "ERROR ZANTRO (9-1)" / "HashKey failed!" (an empty key used for a lookup).
void reportEmptyHiveKey();
// The capacity after one growth step: round((capacity + 10) * 1.02), halves to even.
int32_t nextHiveCapacity(int32_t capacity);

// The most items a collection holds; adding beyond it fails with a message.
constexpr int32_t kMaxHiveItems = 0x7FFFFFF0;
// Shows the message for a collection that is full.
void reportHiveFull();

template <class T>
class cHive {
 public:
  // Number of item numbers handed out so far.
  int32_t Count() const { return count_; }
  // The highest index the storage holds (0 until the first growth).
  int32_t capacity() const { return capacity_; }

  // Appends the item; true only when a key was given and was new. A duplicate key stores nothing.
  bool Add(T item, std::string_view key = {}) {
    if (count_ >= kMaxHiveItems) {
      reportHiveFull();
      return false;
    }
    int32_t number = count_ + 1;
    bool result = false;
    if (!key.empty()) {
      if (!keys_.insert(key, number)) return false;
      result = true;
    }
    count_ = number;
    growToFit();
    slots_[count_] = std::move(item);
    return result;
  }
  // Add(text, key = text).
  bool AddStringAsKey(std::string_view text)
    requires std::is_constructible_v<T, std::string_view>
  {
    return Add(T(text), text);
  }
  // Hands out the next item number without storing anything (an empty slot).
  void CountPP() {
    if (count_ >= kMaxHiveItems) return;
    ++count_;
  }
  // Blocks a key without an item; true when the key was new.
  bool reserveKey(std::string_view key) { return keys_.insert(key, HiveKeyIndex::kReserved); }

  // Item i (1 to Count); nullptr outside that range and for an empty slot. Pointers stay valid until
  // the next Add or PreDimElements.
  T* ItemIDX(int32_t i) {
    if (i < 1 || i > count_ || i > capacity_ || !slots_[i]) return nullptr;
    return &*slots_[i];
  }
  const T* ItemIDX(int32_t i) const { return const_cast<cHive*>(this)->ItemIDX(i); }
  // The item of the key; nullptr when absent or reserved. An empty key is reported as a failure.
  T* Item(std::string_view key, bool caseSensitive = false) {
    if (key.empty()) {
      reportEmptyHiveKey();
      return nullptr;
    }
    return ItemIDX(keys_.find(key, caseSensitive));
  }
  const T* Item(std::string_view key, bool caseSensitive = false) const {
    return const_cast<cHive*>(this)->Item(key, caseSensitive);
  }
  // The item whose key has this name hash (getHash); nullptr for 0 or when absent.
  const T* ItemHash(int32_t hash) const { return const_cast<cHive*>(this)->ItemHash(hash); }
  T* ItemHash(int32_t hash) {
    if (hash == 0) return nullptr;
    int32_t number;
    if (hash == cachedHash_) {
      number = cachedNumber_;
    } else {
      number = keys_.findByHash(hash);
      if (number != HiveKeyIndex::kAbsent) {
        cachedHash_ = hash;
        cachedNumber_ = number;
      }
    }
    return ItemIDX(number);
  }
  // The item number of the key; -1 when absent or the key is empty, -2 for a reserved key.
  int32_t getHashIndex(std::string_view key, bool caseSensitive = false) const {
    if (key.empty()) return HiveKeyIndex::kAbsent;
    return keys_.find(key, caseSensitive);
  }
  // The item number for a name hash; -1 for 0 or when absent.
  int32_t getHashIndexByHash(int32_t hash) const {
    if (hash == 0) return HiveKeyIndex::kAbsent;
    return keys_.findByHash(hash);
  }
  // Makes room for NewCount items (capacity NewCount + 5), keeping the contents.
  void PreDimElements(int32_t newCount) {
    if (newCount < 0 || newCount > kMaxHiveItems - 5) return;
    capacity_ = std::max(newCount + 5, count_);
    slots_.resize(static_cast<size_t>(capacity_) + 1);
  }
  // Every item as text, in order (empty slots as "").
  std::vector<std::string> getInternalArray() const
    requires std::is_convertible_v<T, std::string>
  {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(count_));
    for (int32_t i = 1; i <= count_; ++i) {
      const T* item = ItemIDX(i);
      out.push_back(item ? std::string(*item) : std::string());
    }
    return out;
  }

 private:
  void growToFit() {
    while (count_ > capacity_) capacity_ = nextHiveCapacity(capacity_);
    if (slots_.size() < static_cast<size_t>(capacity_) + 1) slots_.resize(static_cast<size_t>(capacity_) + 1);
  }

  HiveKeyIndex keys_;
  std::vector<std::optional<T>> slots_;  // slot 0 is never used
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  mutable int32_t cachedHash_ = 0;    // one-entry cache of ItemHash: the last hash and its item number
  mutable int32_t cachedNumber_ = 0;
};

}  // namespace zantro
