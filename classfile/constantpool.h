#pragma once
// jConstantpool: the constant pool of one class. Additions answer the slot that bytecode operands and
// class-file structures refer to; an entry equal to one already present (same text, or for numbers the
// same bit pattern) answers the earlier slot. The pool writes itself in class-file form after the class
// body is complete. The class-file reader fills a pool slot by slot with bImport, mirroring the file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

class cFileWriter;
class jClass;

enum CP_ITEM : int {
    CP_NONE = 0,  // an empty record (slot 0, the reserved slot after a Long or Double)
    CP_UTF = 1,
    CP_INTEGER = 3,
    CP_FLOAT = 4,
    CP_LONG = 5,
    CP_DOUBLE = 6,
    CP_CLASS = 7,
    CP_STRING = 8,
    CP_FIELDREF = 9,
    CP_METHODREF = 10,
    CP_IMETHODREF = 11,
    CP_NAMETYPE = 12,
    // Only met in class files that are read (never produced by the compiler).
    CP_METHODHANDLE = 15,
    CP_METHODTYPE = 16,
    CP_DYNAMIC = 17,
    CP_INVOKEDYNAMIC = 18,
    CP_MODULE = 19,
    CP_PACKAGE = 20,
};

// One entry. Numbers: dblValue for CP_FLOAT and CP_DOUBLE, lngValue for CP_INTEGER and CP_LONG (the
// double field mirrors them for callers that read numbers as doubles).
struct jCPItem {
    int32_t Index = 0;
    CP_ITEM Typ = CP_NONE;
    double dblValue = 0.0;
    int64_t lngValue = 0;
    std::string StrValue;
    int32_t IcpClassPointer = 0;  // CP_CLASS: Utf8 slot of the name; references: CP_CLASS slot
    int32_t IcpNameType = 0;      // references: CP_NAMETYPE slot
    int32_t IcpName = 0;          // CP_NAMETYPE: Utf8 slot of the member name
    int32_t IcpType = 0;          // CP_NAMETYPE: Utf8 slot of the descriptor
    int32_t IcpString = 0;        // CP_STRING: Utf8 slot of the text
    std::string Key;              // de-duplication key; empty until computed
};

class jConstantpool {
public:
    // The length in modified UTF-8 (what the class file counts) of the pool's longest text.
    size_t longestTextBytes() const;
    // A class file counts its pool in a u2 that includes slot 0, so 65534 slots are usable.
    static constexpr int32_t kMaxSlots = 65534;

    jConstantpool() = default;
    jConstantpool(const jConstantpool&) = delete;
    jConstantpool& operator=(const jConstantpool&) = delete;

    // Owning class: its name hash, and the class itself for references whose class is left empty.
    void setOwner(int32_t ownerHash) { Owner = ownerHash; }
    void setOwnerClass(jClass* owner) { ownerClass_ = owner; }
    int32_t Owner = 0;

    // A readable de-duplication key of an entry (tag letter and text, slot numbers or bit pattern). The
    // pool itself compares entries directly and needs no key; these remain for callers that show keys.
    static void SetCPItemKey(jCPItem& item);
    // Entries read from a class file stay in their own slots and need no key: leaves the item as it is.
    static void SetCPItemImportedKey(jCPItem& item);

    // Stores the entry or answers its equal twin's slot. 0 in the editor's analysis mode (unless
    // importing) and when the pool is full (the build then fails with a compile error). An imported
    // entry always takes the next slot.
    int32_t addItem(jCPItem& item, bool bImport = false);
    // Appends an entry read from a class file as addItem(item, true) files it, without the item: `a` and
    // `b` are the entry's numbers (slots, a method handle's kind and member), `text` a Utf8 entry's text.
    // Answers the slot, 0 when the pool is full. Numbers (Integer, Float, Long, Double) go through addItem.
    int32_t addImportedEntry(CP_ITEM tag, int32_t a, int32_t b, std::string_view text);
    int32_t addItemString(std::string_view text);
    int32_t addItemStringString(std::string_view text);
    int32_t addItemClass(std::string_view className);
    int32_t addItemNameType(std::string_view name, std::string_view descriptor);
    int32_t addItemFieldRef(std::string_view name, std::string_view descriptor, std::string_view className = "");
    int32_t addItemMethod(std::string_view name, std::string_view descriptor, std::string_view className = "");
    int32_t addItemInterfaceMethod(std::string_view name, std::string_view descriptor, std::string_view className = "");
    int32_t addItemDouble(double value);
    int32_t addItemFloat(float value);
    int32_t addItemLong(int64_t value);
    int32_t addItemInteger(int32_t value);

    // A copy of the record in a slot; an empty record for 0, reserved and unknown slots.
    jCPItem getItem(int32_t index) const;
    // The Utf8 record named by the CP_CLASS / CP_STRING entry at index.
    jCPItem getItemClassPointerValueStr(int32_t index) const;
    jCPItem getItemStringString(int32_t index) const;
    // Without copies: the tag of a slot (CP_NONE for 0, reserved and unknown slots), the text of a
    // Utf8 slot ("" for any other slot; valid until the next addition), and the Utf8 text named by a
    // CP_CLASS slot.
    CP_ITEM tagAt(int32_t index) const {
        if (index <= 0 || index >= static_cast<int32_t>(entries_.size())) return CP_NONE;
        return static_cast<CP_ITEM>(entries_[static_cast<size_t>(index)].tag);
    }
    std::string_view textAt(int32_t index) const {
        if (tagAt(index) != CP_UTF) return {};
        return textOf(entries_[static_cast<size_t>(index)]);
    }
    std::string_view classNameAt(int32_t index) const {
        if (tagAt(index) != CP_CLASS) return {};
        return textAt(entries_[static_cast<size_t>(index)].a);
    }
    // The descriptor named by a Fieldref, Methodref or InterfaceMethodref slot ("" for any other slot);
    // valid until the next addition.
    std::string_view memberDescriptorAt(int32_t index) const {
        CP_ITEM tag = tagAt(index);
        if (tag != CP_FIELDREF && tag != CP_METHODREF && tag != CP_IMETHODREF) return {};
        int32_t nameType = entries_[static_cast<size_t>(index)].b;
        if (tagAt(nameType) != CP_NAMETYPE) return {};
        return textAt(entries_[static_cast<size_t>(nameType)].b);
    }
    // The name and the class name of a Fieldref, Methodref or InterfaceMethodref slot ("" for any other
    // slot); valid until the next addition.
    std::string_view memberNameAt(int32_t index) const {
        CP_ITEM tag = tagAt(index);
        if (tag != CP_FIELDREF && tag != CP_METHODREF && tag != CP_IMETHODREF) return {};
        int32_t nameType = entries_[static_cast<size_t>(index)].b;
        if (tagAt(nameType) != CP_NAMETYPE) return {};
        return textAt(entries_[static_cast<size_t>(nameType)].a);
    }
    std::string_view memberClassAt(int32_t index) const {
        CP_ITEM tag = tagAt(index);
        if (tag != CP_FIELDREF && tag != CP_METHODREF && tag != CP_IMETHODREF) return {};
        return classNameAt(entries_[static_cast<size_t>(index)].a);
    }
    // The slot of a text's Utf8 entry, 0 when absent.
    int32_t findString(std::string_view text) const;

    int32_t Count() const { return count_; }
    bool overflowed() const { return overflowed_; }
    // Prepares room for a file's entries (reader).
    void reserve(size_t slots);
    // Gives back the room the pool holds beyond its entries: the lookup table (filed again from the
    // entries when the next addition looks something up) and the unused ends of the entry and text
    // stores. A build that holds the pools of many classes at once keeps only the pool it works on whole.
    void compact();
    // True while the pool is small enough to be searched along its entries, without a lookup table.
    bool searchedAlongEntries() const;
    // Gives back every entry once the class file is written and nothing reads the pool again (a build
    // whose process ends with it): the pool is empty afterwards.
    void release();

    // Names of project classes this pool refers to through CP_CLASS entries (registry of the current
    // project), each once, in pool order.
    std::vector<std::shared_ptr<jClass>> getReferedLocalClassFiles() const;

    // Appends constant_pool_count and the entries. False (a compile error is reported) when the pool
    // overflowed or a text is too long for a class file.
    bool addToFileWriter(cFileWriter& writer) const;

private:
    // One slot in 12 bytes. Texts: a = offset in texts_, b = byte length. Numbers: the 64-bit pattern
    // (a low, b high; a float as its 32 bits in a). References: the slots they name (see entryOf).
    struct Entry {
        uint8_t tag = CP_NONE;
        bool imported = false;
        int32_t a = 0;
        int32_t b = 0;
    };
    // One cell of the lookup table: the entry's hash and its slot (0 = free cell).
    struct Cell {
        uint32_t hash = 0;
        int32_t slot = 0;
    };

    // knownTextHash: textHash of a Utf8 entry's text when the caller has it already (0: not known).
    int32_t addEntry(const Entry& e, std::string_view text, bool bImport, uint32_t knownTextHash = 0);
    // On a miss, *freeCell (when given) is the free cell that ended the probe: the entry's cell if it is
    // filed before the table changes.
    int32_t lookup(const Entry& e, std::string_view text, uint32_t hash, size_t* freeCell) const;
    bool usesTable() const;
    int32_t scan(const Entry& e, std::string_view text) const;
    uint32_t hashOf(const Entry& e, std::string_view text, uint32_t knownTextHash) const;
    bool sameEntry(const Entry& stored, const Entry& e, std::string_view text) const;
    bool isIndexed(const Entry& e) const;
    bool tableHasRoom() const;
    void insertCell(uint32_t hash, int32_t slot) const;
    void growIndex() const;
    // Files the entries added without the table (imported ones) before a lookup.
    void catchUpIndex() const;
    // Every text lies inside texts_ (filed by addEntry), so no bounds check is needed.
    std::string_view textOf(const Entry& e) const {
        return std::string_view(texts_.data() + e.a, static_cast<size_t>(e.b));
    }
    // The text hashes of a member reference's three texts (class, name, descriptor).
    struct TextHashes {
        uint32_t classText;
        uint32_t name;
        uint32_t descriptor;
    };
    static uint32_t referenceHash(CP_ITEM tag, const TextHashes& texts);
    int32_t addText(std::string_view text, uint32_t knownTextHash);
    // addItemClass (of the entry's text) and addItemNameType, with the texts' hashes when known (0: not).
    int32_t addClassText(std::string_view classText, uint32_t knownTextHash);
    int32_t addNameType(std::string_view name, std::string_view descriptor, uint32_t nameHash, uint32_t descriptorHash);
    int32_t findReference(CP_ITEM tag, std::string_view classText, std::string_view name,
                          std::string_view descriptor, uint32_t hash) const;
    void fileReference(uint32_t hash, int32_t slot);
    int32_t addReference(CP_ITEM tag, std::string_view name, std::string_view descriptor, std::string_view className);
    int32_t addComposite(CP_ITEM tag, int32_t a, int32_t b);
    // The CP_CLASS or CP_STRING entry naming the Utf8 slot utf (see naming_).
    int32_t addNaming(CP_ITEM tag, int32_t utf);
    int32_t addNumber(CP_ITEM tag, uint64_t bits);
    void reportOverflow();

    std::vector<Entry> entries_;  // position = slot; empty until the first entry, then slot 0 is unused
    std::string texts_;           // the Utf8 texts back to back
    // Open addressing, linear probing, power-of-two size; filed lazily (see catchUpIndex), and only
    // once the pool outgrows a short scan.
    mutable std::vector<Cell> index_;
    mutable int32_t indexedUpTo_ = 0;  // last slot looked at for the table
    mutable int32_t indexUsed_ = 0;
    // Member references known by their texts (see findReference); same layout as index_, filed eagerly.
    std::vector<Cell> references_;
    // By Utf8 slot: the class and string entries that name it (0 = not asked for yet). Slots fit in 16
    // bits (kMaxSlots). A cache of addComposite's answers, dropped with the table by compact().
    struct Naming {
        uint16_t classSlot = 0;
        uint16_t stringSlot = 0;
    };
    std::vector<Naming> naming_;
    int32_t referencesUsed_ = 0;
    int32_t count_ = 0;
    bool overflowed_ = false;
    bool hasImported_ = false;  // some entry came from a class file (twins possible)
    jClass* ownerClass_ = nullptr;
};

}  // namespace zantro
