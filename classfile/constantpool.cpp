#include "classfile/constantpool.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/filewriter.h"
#include "classfile/ieee.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"

namespace zantro {
namespace {

std::string hexBits(uint64_t bits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
    return buf;
}

bool isNumberTag(int t) { return t == CP_INTEGER || t == CP_FLOAT || t == CP_LONG || t == CP_DOUBLE; }
bool takesTwoSlots(int t) { return t == CP_LONG || t == CP_DOUBLE; }
bool isReferenceTag(int t) {
    return t == CP_FIELDREF || t == CP_METHODREF || t == CP_IMETHODREF || t == CP_DYNAMIC || t == CP_INVOKEDYNAMIC;
}

std::string keyLetter(CP_ITEM t) { return std::string(1, static_cast<char>('A' + static_cast<int>(t))); }

// Spreads a 32-bit value over all bits (the finaliser of MurmurHash3), so that the low bits index well.
uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

uint64_t bitsOf(int32_t low, int32_t high) {
    return static_cast<uint64_t>(static_cast<uint32_t>(low)) | (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32);
}

float floatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Unaligned reads of eight and four bytes of a text, for hashing and comparing it a word at a time.
inline uint64_t word8(const char* at) {
    uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

inline uint64_t word4(const char* at) {
    uint32_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// The pool's own text hash (nothing outside the table sees it): eight bytes a step instead of one, since
// every addition of a name or descriptor hashes the whole text. Short texts read overlapping words.
uint32_t textHash(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(n) * 0xC2B2AE3D27D4EB4Full);
    auto step = [&h](uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    };
    if (n >= 8) {
        const char* last = p + n - 8;
        for (; p < last; p += 8) step(word8(p));
        step(word8(last));  // the tail, overlapping the last full word
    } else if (n >= 4) {
        step(word4(p) | (word4(p + n - 4) << 32));
    } else if (n > 0) {
        step(static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
             static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
             static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// Text equality without a call to memcmp: the pool compares short names and descriptors on every hit, eight
// bytes a step, the last step overlapping as in textHash.
inline bool sameText(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (word8(p + i) != word8(q + i)) return false;
        }
        return word8(p + n - 8) == word8(q + n - 8);
    }
    if (n >= 4) return word4(p) == word4(q) && word4(p + n - 4) == word4(q + n - 4);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

// "Lname;" as a class entry names "name" (what addItemClass files).
std::string_view classEntryText(std::string_view className) {
    if (className.size() >= 2 && className.front() == 'L' && className.back() == ';')
        return className.substr(1, className.size() - 2);
    return className;
}

double doubleFromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// A first table; it grows by doubling, so a small class's pool pays for little room it never uses.
constexpr size_t kFirstIndexCells = 32;
// Up to this many slots a pool is searched along its entries: most classes' pools stay that small, and a
// table for each of them cost more memory than the scans cost time.
constexpr size_t kScannedSlots = 32;
constexpr size_t kFirstEntries = 32;
// A first step for a class being compiled; kept small because a build holds every class's pool at once
// (30,000 small classes paid 4 KB each for room they never used), and the tables grow by doubling.
constexpr size_t kFirstCompiledEntries = 16;
constexpr size_t kFirstCompiledTextBytes = 128;

}  // namespace

void jConstantpool::SetCPItemKey(jCPItem& item) {
    std::string letter = keyLetter(item.Typ);
    switch (item.Typ) {
    case CP_UTF:
        item.Key = letter + item.StrValue;
        return;
    case CP_INTEGER:
    case CP_LONG:
        item.Key = letter + std::to_string(item.lngValue);
        return;
    case CP_FLOAT:
        item.Key = letter + hexBits(cIEEE::floatBits(static_cast<float>(item.dblValue)));
        return;
    case CP_DOUBLE:
        item.Key = letter + hexBits(cIEEE::doubleBits(item.dblValue));
        return;
    case CP_CLASS:
        item.Key = letter + std::to_string(item.IcpClassPointer);
        return;
    case CP_STRING:
        item.Key = letter + std::to_string(item.IcpString);
        return;
    case CP_FIELDREF:
    case CP_METHODREF:
    case CP_IMETHODREF:
        item.Key = letter + std::to_string(item.IcpClassPointer) + "." + std::to_string(item.IcpNameType);
        return;
    case CP_NAMETYPE:
        item.Key = letter + std::to_string(item.IcpName) + "." + std::to_string(item.IcpType);
        return;
    default:
        item.Key.clear();
        return;
    }
}

void jConstantpool::SetCPItemImportedKey(jCPItem&) {}

void jConstantpool::reportOverflow() {
    if (overflowed_) return;
    overflowed_ = true;
    std::string name = ownerClass_ ? ownerClass_->CPName() : std::string();
    classfileCompileError(ownerClass_, "CLASSFILE::CONSTANTPOOL_OVERFLOW", {name, std::to_string(kMaxSlots)});
}

void jConstantpool::reserve(size_t slots) {
    if (slots > static_cast<size_t>(kMaxSlots)) slots = kMaxSlots;
    entries_.reserve(slots + 1);
    // Roughly half of a class file's entries are texts, most of them short names and descriptors.
    texts_.reserve(slots * 12);
}

void jConstantpool::compact() {
    std::vector<Naming>().swap(naming_);
    std::vector<Cell>().swap(index_);
    std::vector<Cell>().swap(references_);
    referencesUsed_ = 0;
    indexedUpTo_ = 0;
    indexUsed_ = 0;
    entries_.shrink_to_fit();
    texts_.shrink_to_fit();
}

bool jConstantpool::searchedAlongEntries() const { return !usesTable(); }

void jConstantpool::release() {
    std::vector<Naming>().swap(naming_);
    std::vector<Cell>().swap(index_);
    std::vector<Cell>().swap(references_);
    referencesUsed_ = 0;
    indexedUpTo_ = 0;
    indexUsed_ = 0;
    std::vector<Entry>().swap(entries_);
    std::string().swap(texts_);
    count_ = 0;
    hasImported_ = false;
}

// --- the lookup table ---


// Entries that take part in de-duplication: texts, numbers added by the compiler, classes, strings,
// name-and-types and member references. Numbers read from a class file keep their own slots.
inline bool jConstantpool::isIndexed(const Entry& e) const {
    switch (e.tag) {
    case CP_UTF:
    case CP_CLASS:
    case CP_STRING:
    case CP_FIELDREF:
    case CP_METHODREF:
    case CP_IMETHODREF:
    case CP_NAMETYPE:
        return true;
    case CP_INTEGER:
    case CP_FLOAT:
    case CP_LONG:
    case CP_DOUBLE:
        return !e.imported;
    default:
        return false;
    }
}

inline uint32_t jConstantpool::hashOf(const Entry& e, std::string_view text, uint32_t knownTextHash) const {
    uint32_t h = e.tag == CP_UTF ? (knownTextHash != 0 ? knownTextHash : textHash(text))
                                 : static_cast<uint32_t>(e.a) * 0x9E3779B1u ^ static_cast<uint32_t>(e.b) * 0x85EBCA77u;
    h = mix(h ^ (static_cast<uint32_t>(e.tag) << 24));
    return h == 0 ? 1 : h;
}

inline bool jConstantpool::sameEntry(const Entry& stored, const Entry& e, std::string_view text) const {
    if (stored.tag != e.tag || (stored.imported && isNumberTag(stored.tag))) return false;
    if (e.tag == CP_UTF) return sameText(textOf(stored), text);
    return stored.a == e.a && stored.b == e.b;
}

inline bool jConstantpool::usesTable() const { return !index_.empty() || entries_.size() > kScannedSlots; }

// The first slot holding an equal entry, as the table answers (it files each entry's first slot).
int32_t jConstantpool::scan(const Entry& e, std::string_view text) const {
    for (size_t slot = 1; slot < entries_.size(); ++slot) {
        const Entry& stored = entries_[slot];
        if (isIndexed(stored) && sameEntry(stored, e, text)) return static_cast<int32_t>(slot);
    }
    return 0;
}

inline int32_t jConstantpool::lookup(const Entry& e, std::string_view text, uint32_t hash, size_t* freeCell) const {
    if (index_.empty()) return 0;
    size_t mask = index_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Cell& c = index_[i];
        if (c.slot == 0) {
            if (freeCell) *freeCell = i;
            return 0;
        }
        if (c.hash == hash && sameEntry(entries_[static_cast<size_t>(c.slot)], e, text)) return c.slot;
    }
}

inline bool jConstantpool::tableHasRoom() const {
    return !index_.empty() && static_cast<size_t>(indexUsed_ + 1) * 4 <= index_.size() * 3;
}

inline void jConstantpool::insertCell(uint32_t hash, int32_t slot) const {
    if (!tableHasRoom()) growIndex();
    size_t mask = index_.size() - 1;
    size_t i = hash & mask;
    while (index_[i].slot != 0) i = (i + 1) & mask;
    index_[i] = Cell{hash, slot};
    ++indexUsed_;
}

void jConstantpool::growIndex() const {
    std::vector<Cell> old;
    old.swap(index_);
    index_.assign(old.empty() ? kFirstIndexCells : old.size() * 2, Cell{});
    size_t mask = index_.size() - 1;
    for (const Cell& c : old) {
        if (c.slot == 0) continue;
        size_t i = c.hash & mask;
        while (index_[i].slot != 0) i = (i + 1) & mask;
        index_[i] = c;
    }
}

void jConstantpool::catchUpIndex() const {
    int32_t last = static_cast<int32_t>(entries_.size()) - 1;
    while (indexedUpTo_ < last) {
        ++indexedUpTo_;
        const Entry& e = entries_[static_cast<size_t>(indexedUpTo_)];
        if (!isIndexed(e)) continue;
        std::string_view text = e.tag == CP_UTF ? textOf(e) : std::string_view();
        uint32_t h = hashOf(e, text, 0);
        // Entries the compiler added are unique already; only an imported twin must keep the first slot.
        if (!hasImported_ || lookup(e, text, h, nullptr) == 0) insertCell(h, indexedUpTo_);
    }
}

// --- adding ---

int32_t jConstantpool::addEntry(const Entry& entry, std::string_view text, bool bImport, uint32_t knownTextHash) {
    if (classfileEnvironment().editorAnalysis && !bImport) return 0;
    Entry e = entry;
    e.imported = bImport;
    if (bImport) hasImported_ = true;
    uint32_t hash = 0;
    size_t freeCell = 0;  // where a missing entry goes in the table, unless the table grows first
    bool indexed = !bImport && isIndexed(e);
    if (indexed && !usesTable()) {
        if (int32_t found = scan(e, text)) return found;
    } else if (indexed) {
        if (indexedUpTo_ + 1 < static_cast<int32_t>(entries_.size())) catchUpIndex();
        hash = hashOf(e, text, knownTextHash);
        if (int32_t found = lookup(e, text, hash, &freeCell)) return found;
    }
    int32_t slots = takesTwoSlots(e.tag) ? 2 : 1;
    if (count_ + slots > kMaxSlots) {
        reportOverflow();
        return 0;
    }
    if (e.tag == CP_UTF) {
        if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - texts_.size()) {
            reportOverflow();
            return 0;
        }
        e.a = static_cast<int32_t>(texts_.size());
        e.b = static_cast<int32_t>(text.size());
        texts_.append(text);
    }
    if (entries_.empty()) {
        entries_.reserve(bImport ? kFirstEntries : kFirstCompiledEntries);
        if (!bImport) texts_.reserve(kFirstCompiledTextBytes);
        entries_.emplace_back();
    }
    int32_t slot = count_ + 1;
    entries_.push_back(e);
    count_ += slots;
    if (slots == 2) entries_.emplace_back();
    if (indexed && !index_.empty()) {
        if (tableHasRoom()) {
            index_[freeCell] = Cell{hash, slot};
            ++indexUsed_;
        } else {
            insertCell(hash, slot);
        }
        indexedUpTo_ = static_cast<int32_t>(entries_.size()) - 1;
    }
    return slot;
}

int32_t jConstantpool::addItem(jCPItem& item, bool bImport) {
    Entry e;
    e.tag = static_cast<uint8_t>(item.Typ);
    std::string_view text;
    switch (item.Typ) {
    case CP_UTF:
        text = item.StrValue;
        break;
    case CP_INTEGER:
    case CP_LONG: {
        uint64_t bits = static_cast<uint64_t>(item.lngValue);
        e.a = static_cast<int32_t>(bits);
        e.b = static_cast<int32_t>(bits >> 32);
        break;
    }
    case CP_FLOAT:
        e.a = static_cast<int32_t>(cIEEE::floatBits(static_cast<float>(item.dblValue)));
        break;
    case CP_DOUBLE: {
        uint64_t bits = cIEEE::doubleBits(item.dblValue);
        e.a = static_cast<int32_t>(bits);
        e.b = static_cast<int32_t>(bits >> 32);
        break;
    }
    case CP_CLASS:
        e.a = item.IcpClassPointer;
        break;
    case CP_STRING:
        e.a = item.IcpString;
        break;
    case CP_NAMETYPE:
        e.a = item.IcpName;
        e.b = item.IcpType;
        break;
    case CP_METHODHANDLE:
        e.a = item.IcpName;
        e.b = item.IcpClassPointer;
        break;
    case CP_METHODTYPE:
        e.a = item.IcpType;
        break;
    case CP_MODULE:
    case CP_PACKAGE:
        e.a = item.IcpName;
        break;
    default:
        if (isReferenceTag(item.Typ)) {
            e.a = item.IcpClassPointer;
            e.b = item.IcpNameType;
        }
        break;
    }
    int32_t slot = addEntry(e, text, bImport);
    if (slot > 0) item.Index = slot;
    return slot;
}

int32_t jConstantpool::addImportedEntry(CP_ITEM tag, int32_t a, int32_t b, std::string_view text) {
    Entry e;
    e.tag = static_cast<uint8_t>(tag);
    if (tag != CP_UTF) {
        e.a = a;
        e.b = b;
        text = {};
    }
    return addEntry(e, text, true);
}

int32_t jConstantpool::addItemString(std::string_view text) { return addText(text, 0); }

int32_t jConstantpool::addText(std::string_view text, uint32_t knownTextHash) {
    Entry e;
    e.tag = CP_UTF;
    return addEntry(e, text, false, knownTextHash);
}

int32_t jConstantpool::addComposite(CP_ITEM tag, int32_t a, int32_t b) {
    Entry e;
    e.tag = static_cast<uint8_t>(tag);
    e.a = a;
    e.b = b;
    return addEntry(e, {}, false);
}

int32_t jConstantpool::addNumber(CP_ITEM tag, uint64_t bits) {
    return addComposite(tag, static_cast<int32_t>(bits), static_cast<int32_t>(bits >> 32));
}

// A class or string entry is asked for by its text again and again (every call, cast and string literal):
// the text's slot leads straight to the entry that names it. What addComposite answered is kept for the
// text's slot; entries are only appended, so the answer holds until the pool is released or compacted.
int32_t jConstantpool::addNaming(CP_ITEM tag, int32_t utf) {
    const auto at = static_cast<size_t>(utf);
    if (at < naming_.size()) {
        const Naming& known = naming_[at];
        if (uint16_t slot = tag == CP_CLASS ? known.classSlot : known.stringSlot) return slot;
    }
    int32_t slot = addComposite(tag, utf, 0);
    if (slot <= 0) return slot;
    if (at >= naming_.size()) naming_.resize(std::max(entries_.size(), naming_.size() * 2));
    (tag == CP_CLASS ? naming_[at].classSlot : naming_[at].stringSlot) = static_cast<uint16_t>(slot);
    return slot;
}

int32_t jConstantpool::addItemStringString(std::string_view text) {
    int32_t utf = addItemString(text);
    if (utf <= 0) return 0;
    return addNaming(CP_STRING, utf);
}

int32_t jConstantpool::addItemClass(std::string_view className) {
    if (className.empty()) return 0;
    return addClassText(classEntryText(className), 0);
}

int32_t jConstantpool::addClassText(std::string_view classText, uint32_t knownTextHash) {
    int32_t utf = addText(classText, knownTextHash);
    if (utf <= 0) return 0;
    return addNaming(CP_CLASS, utf);
}

int32_t jConstantpool::addItemNameType(std::string_view name, std::string_view descriptor) {
    return addNameType(name, descriptor, 0, 0);
}

int32_t jConstantpool::addNameType(std::string_view name, std::string_view descriptor, uint32_t nameHash,
                                   uint32_t descriptorHash) {
    int32_t n = addText(name, nameHash);
    int32_t t = addText(descriptor, descriptorHash);
    if (n <= 0 || t <= 0) return 0;
    return addComposite(CP_NAMETYPE, n, t);
}

int32_t jConstantpool::addReference(CP_ITEM tag, std::string_view name, std::string_view descriptor,
                                    std::string_view className) {
    std::string ownerName;
    if (className.empty()) {
        if (ownerClass_) {
            ownerName = ownerClass_->CPName();
        } else if (auto reg = classfileEnvironment().registry) {
            if (auto cls = reg->getClassByHash(Owner, false, true, true)) ownerName = cls->CPName();
        }
        className = ownerName;
    }
    if (classfileEnvironment().editorAnalysis) return 0;
    std::string_view classText = classEntryText(className);
    TextHashes texts{textHash(classText), textHash(name), textHash(descriptor)};
    uint32_t hash = referenceHash(tag, texts);
    if (int32_t known = findReference(tag, classText, name, descriptor, hash)) return known;
    // A new reference: its parts as addItemClass and addItemNameType add them, with the texts' hashes
    // already known.
    int32_t cls = className.empty() ? 0 : addClassText(classText, texts.classText);
    int32_t nt = addNameType(name, descriptor, texts.name, texts.descriptor);
    if (cls <= 0 || nt <= 0) return 0;
    int32_t slot = addComposite(tag, cls, nt);
    if (slot > 0) fileReference(hash, slot);
    return slot;
}

// A reference is asked for by its three texts far more often than it is new (every call of a method
// adds it again); this table answers a known one from the texts alone instead of six lookups. The slot it
// files is the one the entry-by-entry road answers, and that answer never changes: entries are only
// appended and every lookup answers an entry's first slot.
uint32_t jConstantpool::referenceHash(CP_ITEM tag, const TextHashes& texts) {
    uint32_t h = texts.classText * 0x9E3779B1u;
    h = (h ^ texts.name) * 0x85EBCA77u;
    h = mix(h ^ texts.descriptor ^ (static_cast<uint32_t>(tag) << 24));
    return h == 0 ? 1 : h;
}

inline int32_t jConstantpool::findReference(CP_ITEM tag, std::string_view classText, std::string_view name,
                                     std::string_view descriptor, uint32_t hash) const {
    if (references_.empty()) return 0;
    size_t mask = references_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Cell& c = references_[i];
        if (c.slot == 0) return 0;
        if (c.hash != hash) continue;
        const Entry& ref = entries_[static_cast<size_t>(c.slot)];
        if (ref.tag != tag || tagAt(ref.b) != CP_NAMETYPE) continue;
        const Entry& nt = entries_[static_cast<size_t>(ref.b)];
        if (sameText(classNameAt(ref.a), classText) && sameText(textAt(nt.a), name) &&
            sameText(textAt(nt.b), descriptor))
            return c.slot;
    }
}

void jConstantpool::fileReference(uint32_t hash, int32_t slot) {
    if (references_.empty() || static_cast<size_t>(referencesUsed_ + 1) * 4 > references_.size() * 3) {
        std::vector<Cell> old;
        old.swap(references_);
        references_.assign(old.empty() ? kFirstIndexCells : old.size() * 2, Cell{});
        referencesUsed_ = 0;
        for (const Cell& c : old) {
            if (c.slot != 0) fileReference(c.hash, c.slot);
        }
    }
    size_t mask = references_.size() - 1;
    size_t i = hash & mask;
    while (references_[i].slot != 0) {
        if (references_[i].slot == slot) return;
        i = (i + 1) & mask;
    }
    references_[i] = Cell{hash, slot};
    ++referencesUsed_;
}

int32_t jConstantpool::addItemFieldRef(std::string_view name, std::string_view descriptor, std::string_view className) {
    return addReference(CP_FIELDREF, name, descriptor, className);
}

int32_t jConstantpool::addItemMethod(std::string_view name, std::string_view descriptor, std::string_view className) {
    return addReference(CP_METHODREF, name, descriptor, className);
}

int32_t jConstantpool::addItemInterfaceMethod(std::string_view name, std::string_view descriptor,
                                              std::string_view className) {
    return addReference(CP_IMETHODREF, name, descriptor, className);
}

int32_t jConstantpool::addItemDouble(double value) { return addNumber(CP_DOUBLE, cIEEE::doubleBits(value)); }

int32_t jConstantpool::addItemFloat(float value) { return addNumber(CP_FLOAT, cIEEE::floatBits(value)); }

int32_t jConstantpool::addItemLong(int64_t value) { return addNumber(CP_LONG, static_cast<uint64_t>(value)); }

int32_t jConstantpool::addItemInteger(int32_t value) {
    return addNumber(CP_INTEGER, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

// --- reading ---

jCPItem jConstantpool::getItem(int32_t index) const {
    jCPItem item;
    CP_ITEM tag = tagAt(index);
    if (tag == CP_NONE) return item;
    const Entry& e = entries_[static_cast<size_t>(index)];
    item.Index = index;
    item.Typ = tag;
    switch (tag) {
    case CP_UTF:
        item.StrValue = std::string(textOf(e));
        break;
    case CP_INTEGER:
    case CP_LONG:
        item.lngValue = static_cast<int64_t>(bitsOf(e.a, e.b));
        item.dblValue = static_cast<double>(item.lngValue);
        break;
    case CP_FLOAT:
        item.dblValue = floatFromBits(static_cast<uint32_t>(e.a));
        break;
    case CP_DOUBLE:
        item.dblValue = doubleFromBits(bitsOf(e.a, e.b));
        break;
    case CP_CLASS:
        item.IcpClassPointer = e.a;
        break;
    case CP_STRING:
        item.IcpString = e.a;
        break;
    case CP_NAMETYPE:
        item.IcpName = e.a;
        item.IcpType = e.b;
        break;
    case CP_METHODHANDLE:
        item.IcpName = e.a;
        item.IcpClassPointer = e.b;
        break;
    case CP_METHODTYPE:
        item.IcpType = e.a;
        break;
    case CP_MODULE:
    case CP_PACKAGE:
        item.IcpName = e.a;
        break;
    default:
        if (isReferenceTag(tag)) {
            item.IcpClassPointer = e.a;
            item.IcpNameType = e.b;
        }
        break;
    }
    return item;
}

jCPItem jConstantpool::getItemClassPointerValueStr(int32_t index) const {
    if (tagAt(index) != CP_CLASS) return {};
    return getItem(entries_[static_cast<size_t>(index)].a);
}

jCPItem jConstantpool::getItemStringString(int32_t index) const {
    if (tagAt(index) != CP_STRING) return {};
    return getItem(entries_[static_cast<size_t>(index)].a);
}

int32_t jConstantpool::findString(std::string_view text) const {
    Entry e;
    e.tag = CP_UTF;
    if (!usesTable()) return scan(e, text);
    catchUpIndex();
    return lookup(e, text, hashOf(e, text, 0), nullptr);
}

std::vector<std::shared_ptr<jClass>> jConstantpool::getReferedLocalClassFiles() const {
    std::vector<std::shared_ptr<jClass>> result;
    auto reg = classfileEnvironment().registry;
    if (!reg) return result;
    std::unordered_set<const jClass*> seen;
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].tag != CP_CLASS) continue;
        if (tagAt(entries_[i].a) != CP_UTF) continue;
        auto cls = reg->getProjectClassByName(classNameAt(static_cast<int32_t>(i)));
        if (cls && seen.insert(cls.get()).second) result.push_back(cls);
    }
    return result;
}

size_t jConstantpool::longestTextBytes() const {
    size_t longest = 0;
    for (size_t i = 1; i < entries_.size(); ++i) {
        // A text's modified UTF-8 form is no shorter than it and at most three times as long.
        if (entries_[i].tag != CP_UTF || static_cast<size_t>(entries_[i].b) * 3 <= longest) continue;
        longest = std::max(longest, modifiedUtf8Length(textOf(entries_[i])));
    }
    return longest;
}

// --- writing ---

bool jConstantpool::addToFileWriter(cFileWriter& w) const {
    if (classfileEnvironment().editorAnalysis) return true;
    if (overflowed_) return false;
    w.reserveMore(texts_.size() + entries_.size() * 5 + 2);
    w.addU2(static_cast<uint32_t>(count_ + 1));
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        switch (e.tag) {
        case CP_UTF: {
            std::string_view text = textOf(e);
            size_t length = modifiedUtf8Length(text);
            if (length > kMaxClassFileTextBytes) {
                std::string name = ownerClass_ ? ownerClass_->CPName() : std::string();
                classfileCompileError(ownerClass_, "CLASSFILE::CONSTANT_TOO_LONG",
                                      {name, std::to_string(kMaxClassFileTextBytes)});
                return false;
            }
            w.addU1(CP_UTF);
            w.addU2(static_cast<uint32_t>(length));
            w.addModifiedUtf8(text);
            break;
        }
        case CP_INTEGER:
        case CP_FLOAT:
            w.addU1(e.tag);
            w.addU4(static_cast<uint32_t>(e.a));
            break;
        case CP_LONG:
        case CP_DOUBLE:
            w.addU1(e.tag);
            w.addU4(static_cast<uint32_t>(e.b));
            w.addU4(static_cast<uint32_t>(e.a));
            ++i;
            break;
        case CP_CLASS:
        case CP_STRING:
            w.addU1(e.tag);
            w.addU2(static_cast<uint32_t>(e.a));
            break;
        case CP_FIELDREF:
        case CP_METHODREF:
        case CP_IMETHODREF:
        case CP_NAMETYPE:
            w.addU1(e.tag);
            w.addU2(static_cast<uint32_t>(e.a));
            w.addU2(static_cast<uint32_t>(e.b));
            break;
        default:
            // Entries of other kinds only exist in pools read from class files, which are never written.
            classfileShowMessage("ERROR ZANTRO (25-1)", kMsgCritical);
            return false;
        }
    }
    return true;
}

}  // namespace zantro
