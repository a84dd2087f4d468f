#include "classpath/classimport.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "classfile/constantpool.h"
#include "classfile/method.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"
#include "classfile/variable.h"
#include "classpath/classpathhandler.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/ui.h"

namespace zantro {

namespace {

constexpr uint32_t kClassMagic = 0xCAFEBABE;
constexpr int32_t kAccPublic = 0x0001;
constexpr int32_t kAccPrivate = 0x0002;
constexpr int32_t kAccProtected = 0x0004;
constexpr int32_t kAccStatic = 0x0008;
constexpr int32_t kAccFinal = 0x0010;
constexpr int32_t kAccSynchronized = 0x0020;
constexpr int32_t kAccVarargs = 0x0080;  // of a method
constexpr int32_t kAccNative = 0x0100;
constexpr int32_t kAccAbstract = 0x0400;

// Reads big-endian numbers from a class file; any read past the end sets `failed` and answers 0.
class ClassReader {
public:
    explicit ClassReader(const std::vector<uint8_t>& data) : data_(data) {}

    bool failed = false;
    std::string error;

    // The texts the reader looks for by name, told apart once when the pool is scanned.
    enum class Known : uint8_t { None, Code, LocalVariableTable, MethodParameters, Signature };
    // Where each constant lies in the file, by slot: its tag; for a text the offset and length of its
    // bytes and which known name it is, for a class the slot of its name. Names are read from here
    // without copying the pool.
    struct RawSlot {
        uint8_t tag = 0;
        Known known = Known::None;
        uint32_t at = 0;
        uint32_t length = 0;
    };
    std::vector<RawSlot> slots;

    const uint8_t* dataAt(size_t offset) const { return data_.data() + offset; }

    size_t position() const { return pos_; }
    size_t size() const { return data_.size(); }
    bool atEnd() const { return pos_ >= data_.size(); }

    // The numbers are read inline (a class library's class has thousands); an end met early is the rare
    // road, out of line.
    uint32_t u1() { return take(1) ? data_[pos_ - 1] : 0; }
    uint32_t u2() {
        if (failed || data_.size() - pos_ < 2) return endsEarly();
        const uint8_t* p = data_.data() + pos_;
        pos_ += 2;
        return uint32_t(p[0]) << 8 | p[1];
    }
    uint32_t u4() {
        if (failed || data_.size() - pos_ < 4) return endsEarly();
        const uint8_t* p = data_.data() + pos_;
        pos_ += 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    void skip(uint64_t count) { bytes(count); }
    const uint8_t* bytes(uint64_t count) {
        if (failed || count > data_.size() - pos_) {
            endsEarly();
            return nullptr;
        }
        const uint8_t* p = data_.data() + pos_;
        pos_ += size_t(count);
        return p;
    }
    const uint8_t* end() const { return data_.data() + data_.size(); }
    void seek(size_t to) {
        if (to > data_.size()) fail("class file ends early");
        else pos_ = to;
    }
    bool fail(const std::string& text) {
        if (!failed) error = text;
        failed = true;
        return false;
    }

private:
    bool take(uint64_t count) {
        if (failed) return false;
        if (count > data_.size() - pos_) return fail("class file ends early");
        pos_ += size_t(count);
        return true;
    }
    [[gnu::noinline]] uint32_t endsEarly() {
        if (!failed) fail("class file ends early");
        return 0;
    }

    const std::vector<uint8_t>& data_;
    size_t pos_ = 0;
};

bool hasTag(const ClassReader& in, uint32_t slot, uint32_t tag) {
    return slot != 0 && slot < in.slots.size() && in.slots[slot].tag == tag;
}

bool isPlainAscii(const uint8_t* bytes, size_t count, const uint8_t* end);

// The text of a Utf8 slot; fails the reader for any other slot. Plain ASCII is answered in place,
// other texts are decoded into `holder` (the pool reader has checked them already).
std::string_view utf8At(ClassReader& in, uint32_t slot, std::string& holder) {
    if (!hasTag(in, slot, CP_UTF)) {
        in.fail("constant " + std::to_string(slot) + " is no text");
        return {};
    }
    const ClassReader::RawSlot& raw = in.slots[slot];
    const uint8_t* bytes = in.dataAt(raw.at);
    if (isPlainAscii(bytes, raw.length, in.end())) return std::string_view(reinterpret_cast<const char*>(bytes), raw.length);
    holder.clear();
    if (!fromModifiedUtf8(bytes, raw.length, holder)) in.fail("malformed text constant");
    return holder;
}

// True when a slot holds the text of this known name.
bool isText(const ClassReader& in, uint32_t slot, ClassReader::Known known) { return hasTag(in, slot, CP_UTF) && in.slots[slot].known == known; }

ClassReader::Known knownName(const uint8_t* text, uint32_t length) {
    using Known = ClassReader::Known;
    auto is = [&](std::string_view name) { return std::memcmp(text, name.data(), name.size()) == 0; };
    switch (length) {
        case 4: return is("Code") ? Known::Code : Known::None;
        case 9: return is("Signature") ? Known::Signature : Known::None;
        case 16: return is("MethodParameters") ? Known::MethodParameters : Known::None;
        case 18: return is("LocalVariableTable") ? Known::LocalVariableTable : Known::None;
        default: return Known::None;
    }
}

// A slot that must hold a Class entry (0 allowed when `optional`).
bool checkClassSlot(ClassReader& in, uint32_t slot, bool optional) {
    if (slot == 0 && optional) return true;
    if (!hasTag(in, slot, CP_CLASS)) return in.fail("constant " + std::to_string(slot) + " is no class");
    return true;
}

// A Class slot whose name slot holds a text.
bool classNameIsText(const ClassReader& in, uint32_t slot) { return hasTag(in, slot, CP_CLASS) && hasTag(in, in.slots[slot].at, CP_UTF); }

bool readConstant(ClassReader& in, uint32_t tag, jCPItem& item) {
    switch (tag) {
        case CP_UTF: {
            uint32_t length = in.u2();
            const uint8_t* text = in.bytes(length);
            if (!text) return false;
            if (!fromModifiedUtf8(text, length, item.StrValue)) return in.fail("malformed text constant");
            return true;
        }
        case CP_INTEGER:
            item.lngValue = int32_t(in.u4());
            item.dblValue = double(item.lngValue);
            return !in.failed;
        case CP_FLOAT: {
            uint32_t bits = in.u4();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            item.dblValue = f;
            return !in.failed;
        }
        case CP_LONG: {
            uint64_t high = in.u4();
            uint64_t bits = high << 32 | in.u4();
            item.lngValue = int64_t(bits);
            item.dblValue = double(item.lngValue);
            return !in.failed;
        }
        case CP_DOUBLE: {
            uint64_t high = in.u4();
            uint64_t bits = high << 32 | in.u4();
            std::memcpy(&item.dblValue, &bits, sizeof bits);
            return !in.failed;
        }
        case CP_CLASS:
            item.IcpClassPointer = int32_t(in.u2());
            return !in.failed;
        case CP_STRING:
            item.IcpString = int32_t(in.u2());
            return !in.failed;
        case CP_FIELDREF:
        case CP_METHODREF:
        case CP_IMETHODREF:
            item.IcpClassPointer = int32_t(in.u2());
            item.IcpNameType = int32_t(in.u2());
            return !in.failed;
        case CP_NAMETYPE:
            item.IcpName = int32_t(in.u2());
            item.IcpType = int32_t(in.u2());
            return !in.failed;
        case CP_METHODHANDLE:  // reference kind, then the referenced member
            item.IcpName = int32_t(in.u1());
            item.IcpClassPointer = int32_t(in.u2());
            return !in.failed;
        case CP_METHODTYPE:
            item.IcpType = int32_t(in.u2());
            return !in.failed;
        case CP_DYNAMIC:
        case CP_INVOKEDYNAMIC:  // bootstrap method index, then the name and type
            item.IcpClassPointer = int32_t(in.u2());
            item.IcpNameType = int32_t(in.u2());
            return !in.failed;
        case CP_MODULE:
        case CP_PACKAGE:
            item.IcpName = int32_t(in.u2());
            return !in.failed;
        default:
            return false;
    }
}

bool isKnownTag(uint32_t tag) { return tag == 1 || (tag >= 3 && tag <= 12) || (tag >= 15 && tag <= 20); }

// True when a text is plain ASCII without NUL bytes: then its modified UTF-8 is the text itself. Eight
// bytes a step (a class library's class holds thousands of texts, most of them short): the last step
// reads the final eight bytes of the text again, or, for a text shorter than that, eight bytes of the
// file with those past the text made 0x01 (neither NUL nor beyond ASCII). `end` is the end of the file.
bool isPlainAscii(const uint8_t* bytes, size_t count, const uint8_t* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    auto plain = [](uint64_t word) { return (word & kHigh) == 0 && ((word - kOnes) & ~word & kHigh) == 0; };
    uint64_t word;
    if (count >= 8) {
        for (size_t i = 0; i + 8 <= count; i += 8) {
            std::memcpy(&word, bytes + i, 8);
            if (!plain(word)) return false;
        }
        std::memcpy(&word, bytes + count - 8, 8);
        return plain(word);
    }
    if constexpr (std::endian::native == std::endian::little) {
        if (end - bytes >= 8) {
            std::memcpy(&word, bytes, 8);
            const uint64_t text = count == 0 ? 0 : ~uint64_t(0) >> (64 - 8 * count);
            return plain((word & text) | (kOnes & ~text));
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] == 0 || bytes[i] >= 0x80) return false;
    return true;
}

bool readPool(ClassReader& in, jConstantpool& pool) {
    uint32_t count = in.u2();
    if (in.failed) return false;
    if (count == 0) return in.fail("constant pool count 0");
    pool.reserve(count);
    in.slots.assign(count, ClassReader::RawSlot{});
    // Numbers go through one record, emptied each time; every other constant is filed from what it
    // holds. A text in plain ASCII is filed straight from the file's bytes, any other is decoded into
    // `decoded` (which keeps its room from text to text).
    jCPItem item;
    std::string decoded;
    for (uint32_t i = 1; i < count; ++i) {
        uint32_t tag = in.u1();
        if (in.failed) return false;
        if (!isKnownTag(tag)) {
            reportError(21, 1, "Constantpool: ");
            return in.fail("unknown constant-pool tag " + std::to_string(tag) + " at " + std::to_string(i));
        }
        ClassReader::RawSlot& raw = in.slots[i];
        raw.tag = uint8_t(tag);
        int32_t slot = 0;
        const bool wide = tag == CP_LONG || tag == CP_DOUBLE;
        if (tag == CP_INTEGER || tag == CP_FLOAT || wide) {
            item.dblValue = 0.0;
            item.lngValue = 0;
            item.Index = int32_t(i);
            item.Typ = CP_ITEM(tag);
            if (!readConstant(in, tag, item)) return in.fail(in.error.empty() ? "bad constant" : in.error);
            if (wide && i + 1 >= count) return in.fail("a wide constant takes the last slot");
            slot = pool.addItem(item, true);
        } else if (tag == CP_UTF) {
            uint32_t length = in.u2();
            const uint8_t* text = in.bytes(length);
            if (!text) return in.fail(in.error.empty() ? "bad constant" : in.error);
            raw.at = uint32_t(in.position() - length);
            raw.length = length;
            std::string_view filed(reinterpret_cast<const char*>(text), length);
            if (!isPlainAscii(text, length, in.end())) {
                if (!fromModifiedUtf8(text, length, decoded)) return in.fail("malformed text constant");
                filed = decoded;
            }
            slot = pool.addImportedEntry(CP_UTF, 0, 0, filed);
        } else {
            // As readConstant reads them: a method handle's kind is one byte, then its member.
            int32_t a = 0, b = 0;
            switch (tag) {
                case CP_METHODHANDLE:
                    a = int32_t(in.u1());
                    b = int32_t(in.u2());
                    break;
                case CP_FIELDREF:
                case CP_METHODREF:
                case CP_IMETHODREF:
                case CP_NAMETYPE:
                case CP_DYNAMIC:
                case CP_INVOKEDYNAMIC:
                    a = int32_t(in.u2());
                    b = int32_t(in.u2());
                    break;
                default:  // Class, String, MethodType, Module, Package: one slot
                    a = int32_t(in.u2());
                    break;
            }
            if (in.failed) return in.fail(in.error.empty() ? "bad constant" : in.error);
            if (tag == CP_CLASS) raw.at = uint32_t(a);
            slot = pool.addImportedEntry(CP_ITEM(tag), a, b, {});
        }
        if (slot != int32_t(i)) return in.fail("constant pool too large");
        if (wide) ++i;
    }
    return true;
}

// Where each constant lies: each text's bytes and each class's name slot, without making a pool (an
// imported class's names and members are read from here). On import (`check`) every constant is checked
// as readPool checks it, with the same messages; the method pass reads a pool checked before.
bool scanPoolSlots(ClassReader& in, bool check) {
    uint32_t count = in.u2();
    if (in.failed) return false;
    if (count == 0) return check ? in.fail("constant pool count 0") : false;
    in.slots.assign(count, ClassReader::RawSlot{});
    // Walked with a pointer, each constant's room checked once (a class library's class holds
    // thousands of constants): the bytes after the tag, by tag; 0xFF for tags no class file holds,
    // 0 for a text (its length follows).
    static constexpr uint8_t kRoom[] = {0xFF, 0, 0xFF, 4, 4, 8, 8, 2, 2, 4, 4, 4, 4, 0xFF, 0xFF, 3, 2, 4, 4, 2, 2};
    const uint8_t* const begin = in.dataAt(0);
    const uint8_t* const end = in.end();
    const uint8_t* p = begin + in.position();
    auto endsEarly = [&] {
        in.seek(size_t(end - begin));
        return in.fail("class file ends early");
    };
    ClassReader::RawSlot* slots = in.slots.data();
    std::string decoded;
    for (uint32_t i = 1; i < count; ++i) {
        if (p == end) return endsEarly();
        const uint32_t tag = *p++;
        const uint32_t room = tag < sizeof kRoom ? kRoom[tag] : 0xFF;
        if (room == 0xFF) {
            if (!check) return in.fail("unknown constant-pool tag");
            reportError(21, 1, "Constantpool: ");
            return in.fail("unknown constant-pool tag " + std::to_string(tag) + " at " + std::to_string(i));
        }
        ClassReader::RawSlot& raw = slots[i];
        raw.tag = uint8_t(tag);
        if (tag == CP_UTF) {
            if (end - p < 2) return endsEarly();
            const uint32_t length = uint32_t(p[0]) << 8 | p[1];
            p += 2;
            if (uint64_t(end - p) < length) return endsEarly();
            raw.at = uint32_t(p - begin);
            raw.length = length;
            if (check && !isPlainAscii(p, length, end) && !fromModifiedUtf8(p, length, decoded))
                return in.fail("malformed text constant");
            raw.known = knownName(p, length);
            p += length;
            continue;
        }
        if (uint64_t(end - p) < room) return endsEarly();
        if (tag == CP_CLASS) raw.at = uint32_t(p[0]) << 8 | p[1];
        p += room;
        if (tag == CP_LONG || tag == CP_DOUBLE) {
            if (check && i + 1 >= count) return in.fail("a wide constant takes the last slot");
            ++i;
        }
    }
    in.seek(size_t(p - begin));
    return true;
}

// The name of a Class slot ("" when the slot names no text), decoded into `holder` unless plain ASCII.
std::string_view classNameAt(ClassReader& in, uint32_t slot, std::string& holder) {
    if (!classNameIsText(in, slot)) return {};
    return utf8At(in, in.slots[slot].at, holder);
}

void skipAttributes(ClassReader& in) {
    uint32_t count = in.u2();
    for (uint32_t a = 0; a < count && !in.failed; ++a) {
        in.u2();
        in.skip(in.u4());
    }
}

void readFields(ClassReader& in, jClass& cls) {
    std::string nameHolder, descHolder;
    uint32_t count = in.u2();
    for (uint32_t f = 0; f < count && !in.failed; ++f) {
        int32_t access = int32_t(in.u2());
        uint32_t name = in.u2();
        uint32_t descriptor = in.u2();
        skipAttributes(in);
        if (in.failed || !(access & kAccPublic)) continue;
        std::string_view nameText = utf8At(in, name, nameHolder);
        std::string_view descText = utf8At(in, descriptor, descHolder);
        if (in.failed) return;
        auto field = std::make_shared<jVariable>();
        field->setOwner(cls.hash());
        field->myAttribute = (access & kAccPrivate) ? JPrivate : JPublic;
        field->bStatic = (access & kAccStatic) != 0;
        // A final field takes no store: the program reads it as it reads a constant of its own.
        field->bConst = (access & kAccFinal) != 0;
        field->setByBinary(nameText, descText);
        cls.addVariable(field);
    }
}

// The Code attribute of a kept method: only the local-variable names are taken (into `method` when
// there is one; without, the attribute is only checked).
void readCode(ClassReader& in, jMethod* method, size_t end) {
    in.u2();  // max_stack
    in.u2();  // max_locals
    in.skip(in.u4());
    in.skip(uint64_t(in.u2()) * 8);  // exception table
    uint32_t count = in.u2();
    std::string nameHolder, descHolder;
    for (uint32_t a = 0; a < count && !in.failed; ++a) {
        uint32_t name = in.u2();
        if (!hasTag(in, name, CP_UTF)) in.fail("constant " + std::to_string(name) + " is no text");
        uint32_t length = in.u4();
        size_t next = in.position() + length;
        if (in.failed || length > in.size() - in.position() || next > end) {
            in.fail("attribute beyond its Code attribute");
            return;
        }
        if (isText(in, name, ClassReader::Known::LocalVariableTable)) {
            uint32_t entries = in.u2();
            for (uint32_t e = 0; e < entries && !in.failed; ++e) {
                in.u2();  // start_pc
                in.u2();  // length
                if (!method) {
                    // Only checked: the pool's texts were checked when it was read.
                    for (int text = 0; text < 2; ++text) {
                        uint32_t slot = in.u2();
                        if (!hasTag(in, slot, CP_UTF)) in.fail("constant " + std::to_string(slot) + " is no text");
                    }
                    in.u2();  // slot
                    continue;
                }
                std::string_view varName = utf8At(in, in.u2(), nameHolder);
                std::string_view varDesc = utf8At(in, in.u2(), descHolder);
                in.u2();  // slot
                if (!in.failed) method->addVarNameByBinary(varName, varDesc, int32_t(e));
            }
            if (in.position() > next) in.fail("LocalVariableTable longer than its attribute");
        }
        in.seek(next);
    }
    if (!in.failed && in.position() > end) in.fail("Code attribute longer than declared");
}

// A method's MethodParameters attribute (javac -parameters): the parameter names, filed as the local-variable
// table files them (an instance method's "this" comes first there). A parameter without a name keeps none.
void readMethodParameters(ClassReader& in, jMethod& method, size_t end) {
    uint32_t count = in.u1();
    if (in.failed || in.position() + size_t(count) * 4 > end) {
        in.fail("MethodParameters longer than its attribute");
        return;
    }
    std::string holder;
    const int32_t first = method.bStatic ? 0 : 1;
    for (uint32_t p = 0; p < count && !in.failed; ++p) {
        uint32_t name = in.u2();
        in.u2();  // access flags
        if (name == 0) continue;
        if (!hasTag(in, name, CP_UTF)) {
            in.fail("constant " + std::to_string(name) + " is no text");
            return;
        }
        std::string_view text = utf8At(in, name, holder);
        if (!in.failed && !text.empty()) method.addVarNameByBinary(text, {}, first + int32_t(p));
    }
}

// The methods table is read twice. On import every method is checked, and only the static ones are made:
// the registry files them at once (in class-file order, as unqualified names find them). The others are
// made when the class is first asked for its methods (most imported classes never are); that second
// reading adds all of them to the class in class-file order, the static ones as made before.
enum class MethodPass { Import, Rest };

void readMethods(ClassReader& in, jClass& cls, MethodPass pass, std::vector<jMethodPtr>& statics) {
    std::string nameHolder, descHolder;
    size_t nextStatic = 0;
    uint32_t count = in.u2();
    for (uint32_t m = 0; m < count && !in.failed; ++m) {
        int32_t access = int32_t(in.u2());
        uint32_t name = in.u2();
        uint32_t descriptor = in.u2();
        uint32_t attributes = in.u2();
        bool keep = (access & kAccPublic) || access == kAccProtected;
        const bool isStatic = (access & kAccStatic) != 0;
        if (!keep && pass == MethodPass::Rest && !in.failed && !isStatic && (access & kAccProtected) && (access & kAccFinal)) {
            std::string_view nameText = utf8At(in, name, nameHolder);
            std::string_view descText = utf8At(in, descriptor, descHolder);
            if (in.failed) return;
            cls.addProtectedFinalMethod(nameText, descText);
        }
        jMethodPtr method;  // the method made now, whose Code is read into it
        jMethodPtr added;   // the method the class gets in this pass
        if (keep && !in.failed && pass == MethodPass::Import && !isStatic) {
            // Left for later: only checked now (the pool's texts were checked when it was read).
            for (uint32_t slot : {name, descriptor})
                if (!hasTag(in, slot, CP_UTF)) in.fail("constant " + std::to_string(slot) + " is no text");
            if (in.failed) return;
        } else if (keep && !in.failed) {
            std::string_view nameText = utf8At(in, name, nameHolder);
            std::string_view descText = utf8At(in, descriptor, descHolder);
            if (in.failed) return;
            if (pass == MethodPass::Rest && isStatic) {
                if (nextStatic >= statics.size()) {
                    in.fail("static methods changed");
                    return;
                }
                added = statics[nextStatic++];
            } else if (pass == MethodPass::Rest || isStatic) {
                method = std::make_shared<jMethod>();
                method->myAttribute = (access & kAccPublic) ? JPublic : (access & kAccPrivate) ? JPrivate : JFriend;
                method->bStatic = isStatic;
                method->bNative = (access & kAccNative) != 0;
                method->bAbstract = (access & kAccAbstract) != 0;
                method->bSync = (access & kAccSynchronized) != 0;
                method->bVarargs = (access & kAccVarargs) != 0;
                method->bFinal = (access & kAccFinal) != 0;
                method->isImported = true;
                method->setByBinary(nameText, descText);
                method->setOwnerClass(cls);
                added = method;
            }
        }
        for (uint32_t a = 0; a < attributes && !in.failed; ++a) {
            uint32_t attrName = in.u2();
            uint32_t length = in.u4();
            if (in.failed) return;
            if (length > in.size() - in.position()) {
                in.fail("attribute longer than the class file");
                return;
            }
            size_t end = in.position() + length;
            if (keep && !hasTag(in, attrName, CP_UTF)) in.fail("constant " + std::to_string(attrName) + " is no text");
            // The Code of a method not made in this pass is checked (on import) or skipped (read before).
            if (keep && isText(in, attrName, ClassReader::Known::Code) && (method || pass == MethodPass::Import)) readCode(in, method.get(), end);
            if (keep && method && isText(in, attrName, ClassReader::Known::MethodParameters)) readMethodParameters(in, *method, end);
            in.seek(end);
        }
        if (in.failed) return;
        if (pass == MethodPass::Rest && added) {
            cls.addMethod(added);
        } else if (pass == MethodPass::Import && method) {
            statics.push_back(method);
            if (jClassRegistry* reg = currentRegistry()) reg->addStaticMethod(method, true);
        }
    }
}

// The class's own attributes: only its generic Signature is taken. A file that ends before them (or
// whose attributes are damaged) still gives the class read so far.
void readClassAttributes(ClassReader& in, jClass& cls) {
    if (in.atEnd()) return;
    uint32_t count = in.u2();
    for (uint32_t a = 0; a < count && !in.failed; ++a) {
        uint32_t name = in.u2();
        uint32_t length = in.u4();
        if (in.failed || length > in.size() - in.position()) return;
        size_t end = in.position() + length;
        if (isText(in, name, ClassReader::Known::Signature) && length == 2) {
            uint32_t slot = in.u2();
            std::string holder;
            if (hasTag(in, slot, CP_UTF)) cls.setSignatureByBinary(utf8At(in, slot, holder));
        }
        in.seek(end);
    }
}

// A constant as text: its kind and everything it names, followed through the slots it refers to. Numbers
// by their bits, so that two constants are the same text exactly when they hold the same value.
std::string constantText(const jConstantpool& pool, int32_t slot, int depth = 0) {
    // A reference names a name-and-type, which names texts: three steps reach every text.
    if (depth > 3) return {};
    const jCPItem item = pool.getItem(slot);
    auto at = [&](int32_t named) { return constantText(pool, named, depth + 1); };
    const std::string kind = std::to_string(int(item.Typ)) + ":";
    switch (item.Typ) {
        case CP_NONE: return {};
        case CP_UTF: return kind + item.StrValue;
        case CP_INTEGER:
        case CP_LONG: return kind + std::to_string(item.lngValue);
        case CP_FLOAT:
        case CP_DOUBLE: return kind + std::to_string(std::bit_cast<uint64_t>(item.dblValue));
        case CP_CLASS: return kind + at(item.IcpClassPointer);
        case CP_STRING: return kind + at(item.IcpString);
        case CP_NAMETYPE: return kind + at(item.IcpName) + " " + at(item.IcpType);
        case CP_METHODHANDLE: return kind + std::to_string(item.IcpName) + " " + at(item.IcpClassPointer);
        case CP_METHODTYPE: return kind + at(item.IcpType);
        case CP_MODULE:
        case CP_PACKAGE: return kind + at(item.IcpName);
        default:  // field and method references; dynamic constants (bootstrap method, name and type)
            return kind + (item.Typ == CP_DYNAMIC || item.Typ == CP_INVOKEDYNAMIC ? std::to_string(item.IcpClassPointer)
                                                                                 : at(item.IcpClassPointer)) +
                   " " + at(item.IcpNameType);
    }
}

// A member's access, name and descriptor; the reader fails when the names are no texts.
ClassOutline::Member readMember(ClassReader& in) {
    ClassOutline::Member member;
    member.access = int32_t(in.u2());
    std::string holder;
    member.name = std::string(utf8At(in, in.u2(), holder));
    member.descriptor = std::string(utf8At(in, in.u2(), holder));
    return member;
}

// A method's Code attribute into the outline: its code and exception table (its own attributes skipped).
void readOutlineCode(ClassReader& in, ClassOutline::Method& method, size_t end) {
    in.u2();  // max_stack
    in.u2();  // max_locals
    const uint32_t length = in.u4();
    if (const uint8_t* code = in.bytes(length)) method.code.assign(code, code + length);
    const uint32_t rows = in.u2();
    for (uint32_t r = 0; r < rows && !in.failed; ++r) {
        ClassOutline::Handler handler;
        handler.start = in.u2();
        handler.end = in.u2();
        handler.handler = in.u2();
        handler.catchType = in.u2();
        method.handlers.push_back(handler);
    }
    skipAttributes(in);
    if (!in.failed && in.position() > end) in.fail("Code attribute longer than declared");
}

}  // namespace

std::optional<ClassOutline> jImport::readOutline(const std::vector<uint8_t>& data, std::string* error) {
    ClassReader in(data);
    auto failed = [&](const std::string& text) -> std::optional<ClassOutline> {
        if (error) *error = in.error.empty() ? text : in.error;
        return std::nullopt;
    };
    if (data.size() < 10 || in.u4() != kClassMagic) return failed("no class file");
    in.u2();  // minor version
    in.u2();  // major version
    jConstantpool pool;
    if (!readPool(in, pool)) return failed("bad constant pool");
    ClassOutline outline;
    outline.constants.resize(in.slots.size());
    for (size_t slot = 1; slot < in.slots.size(); ++slot) outline.constants[slot] = constantText(pool, int32_t(slot));
    std::string holder;
    outline.access = int32_t(in.u2());
    in.u2();  // this class
    const uint32_t superClass = in.u2();
    if (superClass != 0 && !checkClassSlot(in, superClass, false)) return failed("bad super class");
    outline.superName = std::string(classNameAt(in, superClass, holder));
    const uint32_t interfaces = in.u2();
    for (uint32_t i = 0; i < interfaces && !in.failed; ++i) {
        const uint32_t slot = in.u2();
        if (checkClassSlot(in, slot, false)) outline.interfaces.emplace_back(classNameAt(in, slot, holder));
    }
    const uint32_t fields = in.u2();
    for (uint32_t f = 0; f < fields && !in.failed; ++f) {
        outline.fields.push_back(readMember(in));
        skipAttributes(in);
    }
    const uint32_t methods = in.u2();
    for (uint32_t m = 0; m < methods && !in.failed; ++m) {
        ClassOutline::Method method;
        static_cast<ClassOutline::Member&>(method) = readMember(in);
        const uint32_t attributes = in.u2();
        for (uint32_t a = 0; a < attributes && !in.failed; ++a) {
            const uint32_t name = in.u2();
            const uint32_t length = in.u4();
            if (in.failed || length > in.size() - in.position()) {
                in.fail("attribute longer than the class file");
                break;
            }
            const size_t end = in.position() + length;
            // (The full pool reader does not tell the known names apart: the name is compared here.)
            std::string nameHolder;
            if (hasTag(in, name, CP_UTF) && utf8At(in, name, nameHolder) == "Code") readOutlineCode(in, method, end);
            in.seek(end);
        }
        outline.methods.push_back(std::move(method));
    }
    // The class's own attributes are not compared, but the file must hold them whole.
    skipAttributes(in);
    if (in.failed) return failed("bad class file");
    return outline;
}

jImport& jImport::instance() {
    static jImport importer;
    return importer;
}

jClassPtr jImport::loadByteClass(const std::vector<uint8_t>& data, std::string* error) {
    return loadByteClass(std::vector<uint8_t>(data), error);
}

jClassPtr jImport::loadByteClass(std::vector<uint8_t>&& bytes, std::string* error) {
    auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const std::vector<uint8_t>& data = *kept;
    ClassReader in(data);
    auto answer = [&](jClassPtr cls) -> jClassPtr {
        if (in.failed) {
            if (error) *error = in.error;
            return nullptr;
        }
        return cls;
    };
    if (data.size() < 10) {
        in.fail("no class file (too short)");
        return answer(nullptr);
    }
    if (in.u4() != kClassMagic) {
        in.fail("no class file (bad magic number)");
        return answer(nullptr);
    }
    in.u2();  // minor version
    uint32_t major = in.u2();
    if (major > uint32_t(kMaxClassMajorVersion) || major < 45) {
        in.fail("unsupported class file version " + std::to_string(major));
        return answer(nullptr);
    }
    jClassPtr cls = jClass::createNewJClass(true);
    cls->isImported = true;
    if (!scanPoolSlots(in, true)) return answer(nullptr);

    cls->setCPAccess(int32_t(in.u2()));
    uint32_t thisClass = in.u2();
    uint32_t superClass = in.u2();
    if (in.failed || !checkClassSlot(in, thisClass, false) || !checkClassSlot(in, superClass, true)) return answer(nullptr);
    if (!classNameIsText(in, thisClass) || (superClass && !classNameIsText(in, superClass))) {
        in.fail("class name is no text");
        return answer(nullptr);
    }
    std::string thisHolder, superHolder;
    const std::string_view thisName = classNameAt(in, thisClass, thisHolder);
    if (superClass) cls->setByBinary(thisName, classNameAt(in, superClass, superHolder));
    else cls->setByBinary(thisName, std::nullopt);
    cls->ConstantPool->setOwner(cls->hash());

    uint32_t interfaces = in.u2();
    std::vector<uint32_t> interfaceSlots;
    for (uint32_t i = 0; i < interfaces && !in.failed; ++i) {
        uint32_t slot = in.u2();
        if (checkClassSlot(in, slot, false)) interfaceSlots.push_back(slot);
    }
    if (in.failed) return answer(nullptr);
    readFields(in, *cls);
    const size_t methodsAt = in.position();
    auto statics = std::make_shared<std::vector<jMethodPtr>>();
    readMethods(in, *cls, MethodPass::Import, *statics);
    if (in.failed) return answer(nullptr);
    // A damaged attribute table still gives the class read so far.
    readClassAttributes(in, *cls);
    in.failed = false;
    in.error.clear();
    // The rest of the methods from a copy of the file, when the class is first asked for them.
    cls->setMethodReader([kept, methodsAt, statics](jClass& owner) {
        ClassReader again(*kept);
        again.seek(8);  // after the magic number and the versions
        if (!scanPoolSlots(again, false)) return;
        again.seek(methodsAt);
        readMethods(again, owner, MethodPass::Rest, *statics);
    }, statics);
    cls->setPoolReader([kept](jConstantpool& pool) {
        ClassReader again(*kept);
        again.seek(8);
        readPool(again, pool);
    });
    // Interfaces are resolved last: resolving may import other classes, which must not see a half-read one.
    std::string interfaceHolder;
    for (uint32_t slot : interfaceSlots) cls->addClassInterfaceByBinary(classNameAt(in, slot, interfaceHolder));
    return cls;
}

void jImport::clearFrameworkClassCache() { cache_ = NamedList<jClass>(); }

void jImport::showProgress(const std::string& className) {
    if (onProgress) {
        onProgress(className);
        return;
    }
    if (session().bBuildMode) return;
    // The busy text disables the window: right for a project being loaded, but an import asked for while
    // the user types (a member list, a placed control) would swallow the keys typed meanwhile and switch
    // the view away. The status bar names the class then, taking nothing from the user.
    if (!userInterface().isEmptyFrameShown()) {
      userInterface().printStatusBar("Load " + className);
      statusShown = true;
      return;
    }
    userInterface().setEmptyText("Load " + className);
    progressShown = true;
}

jClassPtr jImport::addImportClassByName(const std::string& importClass, bool withGUI, zClassPathHandler& classPath,
                                        jClassRegistry& registry) {
    lastError_.clear();
    jClassPtr first;
    std::string s = importClass;
    // Each round reads one class further up the hierarchy; a cycle of super classes ends at the limit.
    constexpr int kMaxSuperClassDepth = 256;
    for (int depth = 0; depth < kMaxSuperClassDepth; ++depth) {
        std::replace(s.begin(), s.end(), '#', '/');
        if (s.size() >= 6 && equalsNoCase(std::string_view(s).substr(s.size() - 6), ".class")) s.resize(s.size() - 6);
        if (trim(s).empty()) break;
        if (jClassPtr known = registry.getClassByName(s, true, false, false, true)) {
            if (!first) first = known;
            break;
        }
        // The cache (full and simple names) answers only with a class this class path takes from a
        // framework entry: a project whose class path lacks (or overrides) it must not see it.
        jClassPtr cls = cache_.byName(s);
        if (cls) {
            zClasspath* holder = classPath.getClassPathFromClassname(cls->CPName() + ".class");
            if (!holder || !holder->isFramework()) cls = nullptr;
        }
        if (cls) {
            cls->ResetFrameworkClass();
        } else {
            zClasspath* entry = nullptr;
            std::vector<uint8_t> bytes;
            if (!classPath.getClass(s, entry, bytes)) break;
            std::string error;
            cls = loadByteClass(std::move(bytes), &error);
            if (!cls) {
                lastError_ = s + ": " + error;
                break;
            }
            if (entry && entry->isFramework()) {
                cache_.add(cls->CPName(), cls);
                cache_.add(cls->CPNameSimple(), cls);
            }
            if (withGUI && !registry.getClassByName(cls->CPName(), false, false, false, true)) showProgress(cls->CPName());
        }
        registry.addClass(cls, true, true);
        if (!first) first = cls;
        std::string super = cls->SuperClassName();
        if (super.empty()) break;
        classPath.addXMLClassByClassName("/" + cls->CPName());
        if (registry.getClassByName(super, false, true, true, true)) break;
        s = super;
    }
    return first;
}

void jImport::addImportClasses(zClassPathHandler& classPath, jClassRegistry& registry) {
    if (running_) return;
    running_ = true;
    struct Held {
        zClassPathHandler& classPath;
        ~Held() { classPath.releaseImplementsNames(); }
    } held{classPath};
    classPath.holdImplementsNames();
    for (const std::string& name : classPath.getXMLImplementClassNameList()) addImportClassByName(name, true, classPath, registry);
    running_ = false;
}

void importClearingProgress(const std::function<void()>& import) {
    jImport& importer = jImport::instance();
    const bool shownBefore = importer.progressShown;
    importer.progressShown = false;
    import();
    // The progress text disables the main window: an import of its own must not leave it so.
    if (importer.progressShown) userInterface().setEmptyText("");
    importer.progressShown = shownBefore;
    if (importer.statusShown) userInterface().printStatusBar("");
    importer.statusShown = false;
}

void installClassImporter(jClassRegistry& registry, zClassPathHandler& classPath) {
    jClassRegistry* reg = &registry;  // the registry owns the importer, so it outlives it
    std::weak_ptr<zClassPathHandler*> token = classPath.lifeToken();
    registry.setClassImporter([reg, token](std::string_view name) -> jClassPtr {
        std::shared_ptr<zClassPathHandler*> alive = token.lock();
        if (!alive) return nullptr;
        jClassPtr cls;
        importClearingProgress([&] { cls = jImport::instance().addImportClassByName(std::string(name), true, **alive, *reg); });
        return cls;
    });
}

}  // namespace zantro
