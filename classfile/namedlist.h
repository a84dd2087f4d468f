#pragma once
// A keyed list of the class model: items in the order added, keys compared without regard to letter
// case, lookups by the case-insensitive name hash in constant time. Adding an existing key stores
// nothing and answers false; nothing is ever removed (a list is cleared by replacing it).
//
// Keys are filed by the one name hash and compared exactly on a hit, so a lookup makes no temporary
// string. Short lists (most overload sets and method locals) are searched along their keys; longer
// ones through an open-addressing table of key positions.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/namehash.h"

namespace zantro {

std::string classModelLowerKey(std::string_view text);
// ASCII letters compared without case, every other byte exactly (as classModelLowerKey folds).
bool classModelKeysEqual(std::string_view a, std::string_view b);

// A growable array that holds its first element in place of the pointer to its storage: most lists of
// the class model hold one item, and those then need no block of their own.
template <typename T>
class OneInlineArray {
public:
    OneInlineArray() noexcept {}
    OneInlineArray(const OneInlineArray& other) {
        reserve(other.size_);
        for (uint32_t i = 0; i < other.size_; ++i) push_back(other.data()[i]);
    }
    OneInlineArray& operator=(const OneInlineArray&) = delete;
    ~OneInlineArray() {
        T* d = data();
        for (uint32_t i = 0; i < size_; ++i) d[i].~T();
        if (capacity_ > 1) std::allocator<T>().deallocate(many_, capacity_);
    }

    T* data() { return capacity_ > 1 ? many_ : &one_; }
    const T* data() const { return capacity_ > 1 ? many_ : &one_; }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    void push_back(T value) {
        if (size_ == capacity_) grow(capacity_ * 2);
        new (data() + size_) T(std::move(value));
        ++size_;
    }
    void reserve(size_t count) {
        if (count > capacity_) grow(count);
    }

private:
    void grow(size_t count) {
        T* moved = std::allocator<T>().allocate(count);
        T* old = data();
        for (uint32_t i = 0; i < size_; ++i) {
            new (moved + i) T(std::move(old[i]));
            old[i].~T();
        }
        if (capacity_ > 1) std::allocator<T>().deallocate(many_, capacity_);
        many_ = moved;
        capacity_ = static_cast<uint32_t>(count);
    }

    union {
        T one_;
        T* many_;
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;
};

// The items of a list in the order added; converts to a vector for callers that keep a copy.
template <typename Ptr>
class NamedListItems {
public:
    NamedListItems(const Ptr* first, size_t count) : first_(first), count_(count) {}
    const Ptr* begin() const { return first_; }
    const Ptr* end() const { return first_ + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Ptr& operator[](size_t i) const { return first_[i]; }
    const Ptr& front() const { return first_[0]; }
    const Ptr& back() const { return first_[count_ - 1]; }
    operator std::vector<Ptr>() const { return std::vector<Ptr>(begin(), end()); }

private:
    const Ptr* first_;
    size_t count_;
};

// Keys compare without letter case unless the list is made case-sensitive (descriptors). The choice is
// part of the type: a list is then one pointer.
template <typename T, bool CaseSensitive = false>
class NamedList {
public:
    using Ptr = std::shared_ptr<T>;

    NamedList() = default;
    NamedList(const NamedList& other) : body_(other.body_ ? std::make_unique<Body>(*other.body_) : nullptr) {}
    NamedList& operator=(const NamedList& other) {
        if (this != &other) *this = NamedList(other);
        return *this;
    }
    NamedList(NamedList&&) noexcept = default;
    NamedList& operator=(NamedList&&) noexcept = default;

    // Adds item under key; false (nothing stored) when the key is present. An empty key always adds
    // the item without a key.
    bool add(std::string_view key, Ptr item) {
        if (!key.empty()) {
            int32_t hash = platform::hashCode(key);
            if (findKey(key, hash) != kAbsent) return false;
            addKey(key, hash, static_cast<uint32_t>(size()));
        }
        body().items.push_back(std::move(item));
        return true;
    }
    // Blocks a key without an item; false when the key is present.
    bool reserveKey(std::string_view key) {
        if (key.empty()) return false;
        int32_t hash = platform::hashCode(key);
        if (findKey(key, hash) != kAbsent) return false;
        addKey(key, hash, kReserved);
        return true;
    }
    bool contains(std::string_view key) const {
        return !key.empty() && findKey(key, platform::hashCode(key)) != kAbsent;
    }
    Ptr byName(std::string_view key) const {
        if (key.empty()) return nullptr;
        return itemAt(findKey(key, platform::hashCode(key)));
    }
    // The item of the first key with this hash.
    Ptr byHash(int32_t hash) const { return itemAt(findHash(hash)); }
    // The item of the first key (in the order added) with this hash whose item `accept(position, item)`
    // takes, positions counting from 0; nullptr when none does.
    template <typename Accept>
    Ptr firstByHash(int32_t hash, Accept accept) const {
        if (!body_) return nullptr;
        const KeyRow* keys = body_->keys.data();
        auto take = [&](const KeyRow& row) {
            return row.hash == hash && row.item != kReserved && accept(size_t{row.item}, body_->items[row.item]);
        };
        if (!body_->table) {
            for (size_t r = 0, n = body_->keys.size(); r < n; ++r)
                if (take(keys[r])) return body_->items[keys[r].item];
            return nullptr;
        }
        // Rows of one hash lie along its probe path in the order added.
        const std::vector<uint32_t>& table = *body_->table;
        size_t mask = table.size() - 1;
        for (size_t c = startCell(hash, table.size());; c = (c + 1) & mask) {
            uint32_t cell = table[c];
            if (cell == 0) return nullptr;
            if (take(keys[cell - 1])) return body_->items[keys[cell - 1].item];
        }
    }
    // The position (from 0) of a key's item; SIZE_MAX for a key not present or reserved.
    size_t positionOf(std::string_view key) const {
        if (key.empty()) return kAbsent;
        size_t row = findKey(key, platform::hashCode(key));
        if (row == kAbsent || body_->keys[row].item == kReserved) return kAbsent;
        return body_->keys[row].item;
    }
    // 1-based position, as the class model's users count.
    Ptr item(size_t position) const {
        return position >= 1 && position <= size() ? body_->items[position - 1] : nullptr;
    }
    // Room for this many items and keys in all (and keyBytes of key text), so a list filled in one go
    // is not grown by doubling.
    void reserve(size_t count, size_t keyBytes = 0) {
        if (count == 0) return;
        Body& b = body();
        b.items.reserve(count);
        b.keys.reserve(count);
        if (keyBytes > b.keyText.capacity()) b.keyText.reserve(keyBytes);
    }
    size_t size() const { return body_ ? body_->items.size() : 0; }
    bool empty() const { return size() == 0; }
    NamedListItems<Ptr> items() const {
        return body_ ? NamedListItems<Ptr>(body_->items.data(), body_->items.size()) : NamedListItems<Ptr>(nullptr, 0);
    }

private:
    // A key: its hash, its item and where its text lies in keyText.
    struct KeyRow {
        int32_t hash;
        uint32_t item;  // position in items, or kReserved
        uint32_t textStart;
        uint32_t textLength;
    };
    // The class model holds a great many lists, most of them empty or short: an empty list is one
    // pointer, and everything else lies behind it.
    // A list of one keyed item is this one block.
    struct Body {
        Body() = default;
        Body(const Body& other)
            : items(other.items), keys(other.keys), keyText(other.keyText),
              table(other.table ? std::make_unique<std::vector<uint32_t>>(*other.table) : nullptr) {}
        OneInlineArray<Ptr> items;
        OneInlineArray<KeyRow> keys;
        std::string keyText;                          // every key's text back to back
        std::unique_ptr<std::vector<uint32_t>> table;  // key row + 1; 0 = free cell; only for long lists
    };

    static constexpr uint32_t kReserved = UINT32_MAX;
    static constexpr size_t kAbsent = SIZE_MAX;
    // Up to this many keys a list is searched along its keys (their hashes lie side by side), without
    // a table: a class's methods with those it inherits from Object are about this many.
    static constexpr size_t kLinearKeys = 16;

    Body& body() {
        if (!body_) body_ = std::make_unique<Body>();
        return *body_;
    }
    Ptr itemAt(size_t keyRow) const {
        if (keyRow == kAbsent) return nullptr;
        uint32_t position = body_->keys[keyRow].item;
        return position == kReserved ? nullptr : body_->items[position];
    }
    bool sameKey(const KeyRow& row, std::string_view key, int32_t hash) const {
        if (row.hash != hash) return false;
        std::string_view stored = std::string_view(body_->keyText).substr(row.textStart, row.textLength);
        return CaseSensitive ? stored == key : classModelKeysEqual(stored, key);
    }
    static size_t startCell(int32_t hash, size_t cells) {
        uint32_t h = static_cast<uint32_t>(hash) * 0x9E3779B1u;
        return (h ^ (h >> 15)) & (cells - 1);
    }

    // The key row of a key, or kAbsent.
    size_t findKey(std::string_view key, int32_t hash) const {
        if (!body_) return kAbsent;
        const KeyRow* keys = body_->keys.data();
        if (!body_->table) {
            for (size_t r = 0, n = body_->keys.size(); r < n; ++r)
                if (sameKey(keys[r], key, hash)) return r;
            return kAbsent;
        }
        const std::vector<uint32_t>& table = *body_->table;
        size_t mask = table.size() - 1;
        for (size_t c = startCell(hash, table.size());; c = (c + 1) & mask) {
            uint32_t cell = table[c];
            if (cell == 0) return kAbsent;
            if (sameKey(keys[cell - 1], key, hash)) return cell - 1;
        }
    }
    // The first key row with this hash (rows of one hash lie along the probe path in the order added).
    size_t findHash(int32_t hash) const {
        if (!body_) return kAbsent;
        const KeyRow* keys = body_->keys.data();
        if (!body_->table) {
            for (size_t r = 0, n = body_->keys.size(); r < n; ++r)
                if (keys[r].hash == hash) return r;
            return kAbsent;
        }
        const std::vector<uint32_t>& table = *body_->table;
        size_t mask = table.size() - 1;
        for (size_t c = startCell(hash, table.size());; c = (c + 1) & mask) {
            uint32_t cell = table[c];
            if (cell == 0) return kAbsent;
            if (keys[cell - 1].hash == hash) return cell - 1;
        }
    }
    void addKey(std::string_view key, int32_t hash, uint32_t item) {
        Body& b = body();
        b.keys.push_back(KeyRow{hash, item, static_cast<uint32_t>(b.keyText.size()), static_cast<uint32_t>(key.size())});
        b.keyText.append(key);
        if (b.keys.size() <= kLinearKeys) return;
        if (!b.table || b.keys.size() * 2 > b.table->size()) {
            rebuildTable();
            return;
        }
        placeCell(b.keys.size() - 1);
    }
    void placeCell(size_t keyRow) {
        std::vector<uint32_t>& table = *body_->table;
        size_t mask = table.size() - 1;
        size_t c = startCell(body_->keys[keyRow].hash, table.size());
        while (table[c] != 0) c = (c + 1) & mask;
        table[c] = static_cast<uint32_t>(keyRow + 1);
    }
    void rebuildTable() {
        size_t cells = 32;
        while (cells < body_->keys.size() * 4) cells *= 2;
        if (!body_->table) body_->table = std::make_unique<std::vector<uint32_t>>();
        body_->table->assign(cells, 0);
        for (size_t r = 0; r < body_->keys.size(); ++r) placeCell(r);
    }

    std::unique_ptr<Body> body_;
};

}  // namespace zantro
