#pragma once
// A keyed list of the class model: items in the order added, keys compared without regard to letter
// case, lookups by the case-insensitive name hash in constant time. Adding an existing key stores
// nothing and answers false; nothing is ever removed (a list is cleared by replacing it).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/namehash.h"

namespace zantro {

std::string classModelLowerKey(std::string_view text);

template <typename T>
class NamedList {
public:
    using Ptr = std::shared_ptr<T>;

    // Keys compare without letter case unless the list is made case-sensitive (descriptors).
    explicit NamedList(bool caseSensitive = false) : caseSensitive_(caseSensitive) {}

    // Adds item under key; false (nothing stored) when the key is present. An empty key always adds
    // the item without a key.
    bool add(std::string_view key, Ptr item) {
        if (!key.empty()) {
            std::string lower = keyOf(key);
            if (byName_.count(lower)) return false;
            byName_.emplace(lower, items_.size());
            byHash_.emplace(platform::hashCode(key), items_.size());  // the first of a hash stays
        }
        items_.push_back(std::move(item));
        return true;
    }
    // Blocks a key without an item; false when the key is present.
    bool reserveKey(std::string_view key) {
        std::string lower = keyOf(key);
        if (key.empty() || byName_.count(lower)) return false;
        byName_.emplace(lower, kReserved);
        byHash_.emplace(platform::hashCode(key), kReserved);
        return true;
    }
    bool contains(std::string_view key) const { return byName_.count(keyOf(key)) != 0; }
    Ptr byName(std::string_view key) const {
        auto it = byName_.find(keyOf(key));
        return it == byName_.end() || it->second == kReserved ? nullptr : items_[it->second];
    }
    Ptr byHash(int32_t hash) const {
        auto it = byHash_.find(hash);
        return it == byHash_.end() || it->second == kReserved ? nullptr : items_[it->second];
    }
    // 1-based position, as the class model's users count.
    Ptr item(size_t position) const {
        return position >= 1 && position <= items_.size() ? items_[position - 1] : nullptr;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::vector<Ptr>& items() const { return items_; }

private:
    std::string keyOf(std::string_view key) const {
        return caseSensitive_ ? std::string(key) : classModelLowerKey(key);
    }

    bool caseSensitive_ = false;
    static constexpr size_t kReserved = static_cast<size_t>(-1);
    std::vector<Ptr> items_;
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_map<int32_t, size_t> byHash_;
};

}  // namespace zantro
