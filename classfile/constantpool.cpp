#include "classfile/constantpool.h"

#include <cstdio>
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

bool isNumberTag(CP_ITEM t) { return t == CP_INTEGER || t == CP_FLOAT || t == CP_LONG || t == CP_DOUBLE; }
bool takesTwoSlots(CP_ITEM t) { return t == CP_LONG || t == CP_DOUBLE; }

std::string keyLetter(CP_ITEM t) { return std::string(1, static_cast<char>('A' + static_cast<int>(t))); }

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

void jConstantpool::SetCPItemImportedKey(jCPItem& item) {
    if (isNumberTag(item.Typ)) {
        item.Key = keyLetter(item.Typ) + "#" + std::to_string(item.Index);
        return;
    }
    SetCPItemKey(item);
}

void jConstantpool::reportOverflow() {
    if (overflowed_) return;
    overflowed_ = true;
    std::string name = ownerClass_ ? ownerClass_->CPName() : std::string();
    classfileCompileError(ownerClass_, "CLASSFILE::CONSTANTPOOL_OVERFLOW", {name, std::to_string(kMaxSlots)});
}

int32_t jConstantpool::addItem(jCPItem& item, bool bImport) {
    if (classfileEnvironment().editorAnalysis && !bImport) return 0;
    if (item.Key.empty()) {
        if (bImport) item.Index = count_ + 1, SetCPItemImportedKey(item);
        else SetCPItemKey(item);
    }
    if (!bImport && !item.Key.empty()) {
        auto found = byKey_.find(item.Key);
        if (found != byKey_.end()) {
            item.Index = found->second;
            return found->second;
        }
    }
    int32_t slots = takesTwoSlots(item.Typ) ? 2 : 1;
    if (count_ + slots > kMaxSlots) {
        reportOverflow();
        return 0;
    }
    item.Index = count_ + 1;
    items_.push_back(item);
    if (!item.Key.empty()) byKey_.emplace(item.Key, item.Index);  // an imported twin keeps the first slot
    count_ += 1;
    if (slots == 2) {
        items_.push_back(jCPItem{});
        count_ += 1;
    }
    return item.Index;
}

int32_t jConstantpool::addItemString(std::string_view text) {
    jCPItem item;
    item.Typ = CP_UTF;
    item.StrValue = std::string(text);
    return addItem(item);
}

int32_t jConstantpool::addItemStringString(std::string_view text) {
    int32_t utf = addItemString(text);
    if (utf <= 0) return 0;
    jCPItem item;
    item.Typ = CP_STRING;
    item.IcpString = utf;
    return addItem(item);
}

int32_t jConstantpool::addItemClass(std::string_view className) {
    if (className.empty()) return 0;
    if (className.size() >= 2 && className.front() == 'L' && className.back() == ';')
        className = className.substr(1, className.size() - 2);
    int32_t utf = addItemString(className);
    if (utf <= 0) return 0;
    jCPItem item;
    item.Typ = CP_CLASS;
    item.IcpClassPointer = utf;
    return addItem(item);
}

int32_t jConstantpool::addItemNameType(std::string_view name, std::string_view descriptor) {
    int32_t n = addItemString(name);
    int32_t t = addItemString(descriptor);
    if (n <= 0 || t <= 0) return 0;
    jCPItem item;
    item.Typ = CP_NAMETYPE;
    item.IcpName = n;
    item.IcpType = t;
    return addItem(item);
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
    int32_t cls = addItemClass(className);
    int32_t nt = addItemNameType(name, descriptor);
    if (cls <= 0 || nt <= 0) return 0;
    jCPItem item;
    item.Typ = tag;
    item.IcpClassPointer = cls;
    item.IcpNameType = nt;
    return addItem(item);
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

int32_t jConstantpool::addItemDouble(double value) {
    jCPItem item;
    item.Typ = CP_DOUBLE;
    item.dblValue = value;
    return addItem(item);
}

int32_t jConstantpool::addItemFloat(float value) {
    jCPItem item;
    item.Typ = CP_FLOAT;
    item.dblValue = value;
    return addItem(item);
}

int32_t jConstantpool::addItemLong(int64_t value) {
    jCPItem item;
    item.Typ = CP_LONG;
    item.lngValue = value;
    item.dblValue = static_cast<double>(value);
    return addItem(item);
}

int32_t jConstantpool::addItemInteger(int32_t value) {
    jCPItem item;
    item.Typ = CP_INTEGER;
    item.lngValue = value;
    item.dblValue = value;
    return addItem(item);
}

jCPItem jConstantpool::getItem(int32_t index) const {
    if (index <= 0 || index >= static_cast<int32_t>(items_.size())) return {};
    return items_[index];
}

jCPItem jConstantpool::getItemClassPointerValueStr(int32_t index) const {
    jCPItem cls = getItem(index);
    if (cls.Typ != CP_CLASS) return {};
    return getItem(cls.IcpClassPointer);
}

jCPItem jConstantpool::getItemStringString(int32_t index) const {
    jCPItem str = getItem(index);
    if (str.Typ != CP_STRING) return {};
    return getItem(str.IcpString);
}

int32_t jConstantpool::findString(std::string_view text) const {
    auto found = byKey_.find(keyLetter(CP_UTF) + std::string(text));
    return found == byKey_.end() ? 0 : found->second;
}

std::vector<std::shared_ptr<jClass>> jConstantpool::getReferedLocalClassFiles() const {
    std::vector<std::shared_ptr<jClass>> result;
    auto reg = classfileEnvironment().registry;
    if (!reg) return result;
    std::unordered_set<const jClass*> seen;
    for (const auto& item : items_) {
        if (item.Typ != CP_CLASS) continue;
        jCPItem name = getItem(item.IcpClassPointer);
        if (name.Typ != CP_UTF) continue;
        auto cls = reg->getProjectClassByName(name.StrValue);
        if (cls && seen.insert(cls.get()).second) result.push_back(cls);
    }
    return result;
}

bool jConstantpool::addToFileWriter(cFileWriter& w) const {
    if (classfileEnvironment().editorAnalysis) return true;
    if (overflowed_) return false;
    w.addU2(static_cast<uint32_t>(count_ + 1));
    for (size_t i = 1; i < items_.size(); ++i) {
        const jCPItem& it = items_[i];
        switch (it.Typ) {
        case CP_UTF: {
            std::vector<uint8_t> bytes = toModifiedUtf8(it.StrValue);
            if (bytes.size() > kMaxClassFileTextBytes) {
                std::string name = ownerClass_ ? ownerClass_->CPName() : std::string();
                classfileCompileError(ownerClass_, "CLASSFILE::CONSTANT_TOO_LONG",
                                      {name, std::to_string(kMaxClassFileTextBytes)});
                return false;
            }
            w.addU1(CP_UTF);
            w.addU2(static_cast<uint32_t>(bytes.size()));
            w.AddBuffer(bytes);
            break;
        }
        case CP_INTEGER:
            w.addU1(CP_INTEGER);
            w.addBufferInteger(static_cast<int32_t>(it.lngValue), 4);
            break;
        case CP_FLOAT: {
            w.addU1(CP_FLOAT);
            auto b = cIEEE::Ieee32vtos(static_cast<float>(it.dblValue), true);
            w.AddBuffer(b.data(), b.size());
            break;
        }
        case CP_LONG:
            w.addU1(CP_LONG);
            w.addBufferInteger(it.lngValue, 8);
            ++i;
            break;
        case CP_DOUBLE: {
            w.addU1(CP_DOUBLE);
            auto b = cIEEE::Ieee64vtos(it.dblValue, true);
            w.AddBuffer(b.data(), b.size());
            ++i;
            break;
        }
        case CP_CLASS:
            w.addU1(CP_CLASS);
            w.addU2(it.IcpClassPointer);
            break;
        case CP_STRING:
            w.addU1(CP_STRING);
            w.addU2(it.IcpString);
            break;
        case CP_FIELDREF:
        case CP_METHODREF:
        case CP_IMETHODREF:
            w.addU1(it.Typ);
            w.addU2(it.IcpClassPointer);
            w.addU2(it.IcpNameType);
            break;
        case CP_NAMETYPE:
            w.addU1(CP_NAMETYPE);
            w.addU2(it.IcpName);
            w.addU2(it.IcpType);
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
