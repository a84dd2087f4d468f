#pragma once
// An index of items by a 32-bit hash of their key, for the project's lists of source files: one
// small entry per item (no node, no key copy), the caller checks the key of a hit on the item itself.
// Items added lately wait in a short unsorted tail; the rest is sorted by hash and searched by halving.
// Among items of one hash, lookups meet them in the order added.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zantro {

// FNV-1a over the key; `foldCase` hashes A-Z as a-z (as the project compares names), every other byte
// as it is.
inline uint32_t projectKeyHash(std::string_view key, bool foldCase) {
  uint32_t h = 2166136261u;
  for (char c : key) {
    if (foldCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return h;
}

template <typename T>
class HashedIndex {
public:
  void clear() {
    entries_.clear();
    sorted_ = 0;
  }
  size_t size() const { return entries_.size(); }
  void add(uint32_t hash, T* item) {
    entries_.push_back(Entry{hash, item});
    if (entries_.size() - sorted_ > kTail) settle();
  }
  // The first item (in the order added) of this hash that `accept(item)` takes; nullptr when none does.
  // `anyOfHash` (when given) tells whether any item of the hash is filed at all.
  template <typename Accept>
  T* find(uint32_t hash, Accept accept, bool* anyOfHash = nullptr) const {
    bool any = false;
    auto sortedEnd = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    auto it = std::lower_bound(entries_.begin(), sortedEnd, hash,
                               [](const Entry& e, uint32_t h) { return e.hash < h; });
    T* found = nullptr;
    for (; it != sortedEnd && it->hash == hash; ++it) {
      any = true;
      if (accept(it->item)) {
        found = it->item;
        break;
      }
    }
    for (it = sortedEnd; !found && it != entries_.end(); ++it) {
      if (it->hash != hash) continue;
      any = true;
      if (accept(it->item)) found = it->item;
    }
    if (anyOfHash) *anyOfHash = any;
    return found;
  }

private:
  struct Entry {
    uint32_t hash;
    T* item;
  };
  // The tail is merged in once it holds this many: a lookup scans at most this many entries, a merge
  // moves every entry (rarely: once per this many added).
  static constexpr size_t kTail = 128;

  void settle() {
    auto byHash = [](const Entry& a, const Entry& b) { return a.hash < b.hash; };
    auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    // Stable both ways: older entries of a hash stay in front of newer ones.
    std::stable_sort(middle, entries_.end(), byHash);
    std::inplace_merge(entries_.begin(), middle, entries_.end(), byHash);
    sorted_ = entries_.size();
  }

  std::vector<Entry> entries_;
  size_t sorted_ = 0;  // entries_[0, sorted_) are sorted by hash
};

}  // namespace zantro
