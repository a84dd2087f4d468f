#include "compiler/translator/framework.h"

#include <array>
#include <string>

#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/context/source.h"
#include "foundation/strings.h"

namespace zantro {

jClassPtr classByHash(int32_t hash) {
    jClassRegistry* reg = currentRegistry();
    if (!reg || hash == 0) return nullptr;
    return reg->getClassByHash(hash, false, true, true);
}

jClassPtr findClassByName(std::string_view name) {
    jClassRegistry* reg = currentRegistry();
    if (!reg || name.empty()) return nullptr;
    // Internal names (the common case) are looked up as they are; only written forms are copied.
    bool written = false;
    for (char c : name) written |= c == '#' || c == '.';
    if (!written) return reg->getClassByName(name, false, true, true, true);
    std::string internal(name);
    for (char& c : internal) {
        if (c == '#' || c == '.') c = '/';
    }
    return reg->getClassByName(internal, false, true, true, true);
}

namespace {

// The Java class that the dotted words from the cursor on name with its package: as written, its internal
// name and the offset of the word after it; an empty name when they name none.
struct NamedWithPackage {
    std::string written;
    std::string internal;
    int32_t after = 0;
};

NamedWithPackage classNamedWithPackage(const cSrc& src) {
    std::string internal(src.getWrittenWord(0));
    std::string written = internal;
    if (internal.empty() || src.getKeyWordByOffset(0) == BK_V_DOT) return {};
    // A package path names no class: the words up to the first that makes one with the path before it.
    for (int32_t at = 1; src.getKeyWordByOffset(at) == BK_V_DOT; at += 2) {
        const std::string_view word = src.getWrittenWord(at + 1);
        if (word.empty() || src.getKeyWordByOffset(at + 1) == BK_V_DOT) return {};
        internal += "/" + std::string(word);
        written += "." + std::string(word);
        jClassRegistry* reg = currentRegistry();
        if (reg && reg->getClassByName(internal, false, true, true, true)) return {written, internal, at + 2};
    }
    return {};
}

}  // namespace

std::string javaClassNamedWithPackage(const cSrc& src) { return classNamedWithPackage(src).written; }

bool reportJavaClassNamedWithPackage(cSrc& src) {
    const NamedWithPackage named = classNamedWithPackage(src);
    if (named.written.empty()) return false;
    const std::string simple = named.written.substr(named.written.rfind('.') + 1);
    // A class named like a word of the language (java.util.Set, java.lang.Long) cannot be named after an
    // Import either: the advice to Import it would only lead to the next refusal. (String and Class name
    // their classes as the compiler knows them.)
    if (keywordCode(simple) != BK_UNDEFINED && !equalsNoCase(simple, "String") && !equalsNoCase(simple, "Class")) {
        const jClassPtr cls = findClassByName(named.internal);
        const char* key = "GLOBAL::JAVA_CLASS_NAMED_BY_KEYWORD";
        if (src.getKeyWordByOffset(named.after) == BK_V_DOT) {
            key = cls && cls->bInterface ? "GLOBAL::JAVA_INTERFACE_MEMBER_NAMED_BY_KEYWORD"
                                         : "GLOBAL::JAVA_CLASS_MEMBER_NAMED_BY_KEYWORD";
        }
        src.pushErr(key, named.written, simple);
        return true;
    }
    src.pushErr("GLOBAL::JAVA_CLASS_WITH_PACKAGE", named.written, simple);
    return true;
}

bool reportNewOfLanguageType(cSrc& src) {
    const int32_t keyword = src.getKeyWord();
    for (const TypeKeyword& type : kTypeKeywords) {
        if (type.keywordCode != keyword) continue;
        src.pushErr("GLOBAL::NEW_OF_LANGUAGE_TYPE", std::string(src.getWrittenWord()));
        return true;
    }
    return false;
}

bool reportNewOfNoClass(cSrc& src, jClass& cls) {
    // The classes the compiler makes for these hold no object of the program's: a Type's record is made
    // with its variable, an Enum's members are its own, a module has no object at all.
    const char* key = nullptr;
    if (cls.bTypeClass) key = "GLOBAL::NEW_OF_RECORD";
    else if (cls.bEnumClass) key = "GLOBAL::NEW_OF_ENUM";
    else if (cls.bStatic && !cls.isImported) key = "GLOBAL::NEW_OF_MODULE";
    if (!key) return false;
    src.pushErr(key, classDisplayName(cls.CPName()));
    return true;
}

bool isObjectArrayClass(int32_t classHash) {
    return classHash != 0 && (classHash == frameworkClassHash(kClassObject) ||
                              classHash == frameworkClassHash(kClassVBArray) ||
                              classHash == frameworkClassHash("VBA/VBArrayObject"));
}

// Java hands out the elements of its collections (list.get, map.get, queue.poll) as Objects and parsed
// numbers as Numbers: the value in them is the program's.
bool holdsValue(const JVarType& type) {
    if (type.Typ != JObject || type.iAryDim >= 0) return false;
    if (type.objRefClass == frameworkClassHash(kClassObject)) return true;
    jClassPtr cls = classByHash(type.objRefClass);
    return cls && cls->getClassInterfaces().byHash(frameworkClassHash(kClassNumber)) != nullptr;
}

jClassPtr frameworkModule(std::string_view simpleName) {
    static constexpr std::string_view kModules[] = {"Strings", "DateTime", "Interaction", "Conversion"};
    for (std::string_view module : kModules) {
        if (equalsNoCase(simpleName, module)) return findClassByName("VBA/" + std::string(module));
    }
    return nullptr;
}

jClassPtr frameworkModuleQualified(std::string_view simpleName) {
    // The arithmetic functions (Sqr, Abs, Atn, Exp, Log, Rnd, Sgn, Int, Fix, Round) live with the
    // conversions; a class of their own would take the bare name Math from java.lang.Math.
    if (equalsNoCase(simpleName, "Math")) return findClassByName("VBA/Conversion");
    return frameworkModule(simpleName);
}

jClassPtr frameworkClass(std::string_view internalName) {
    // The translator asks for the framework's classes by name all through a build (the runtime behind
    // operators, conversions and every method's error handler): an answer is kept, and used again while
    // the registry's class lists are as they were when it was found. Answers that imported a class (the
    // lists changed meanwhile) and lookups that are noted in a journal go the whole way each time.
    jClassRegistry* reg = currentRegistry();
    if (!reg || reg->journalling() || internalName.empty()) return findClassByName(internalName);
    struct Known {
        std::string name;
        uint64_t stamp = 0;
        jClass* cls = nullptr;  // held by the registry while its stamp is unchanged
    };
    static thread_local std::array<Known, 64> known;
    const size_t n = internalName.size();
    const auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(internalName[i])); };
    Known& k = known[(n * 7 + byte(n - 1) * 31 + byte(n / 2) * 3 + byte(n > 4 ? n - 5 : 0)) & 63];
    const uint64_t stamp = reg->classListStamp();
    if (k.cls && k.stamp == stamp && k.name == internalName) {
        if (jClassPtr cls = k.cls->weak_from_this().lock()) return cls;
    }
    jClassPtr cls = findClassByName(internalName);
    if (cls && reg->classListStamp() == stamp) {
        k.name.assign(internalName);
        k.stamp = stamp;
        k.cls = cls.get();
    }
    return cls;
}

int32_t frameworkClassHash(std::string_view internalName) {
    jClassPtr cls = frameworkClass(internalName);
    return cls ? cls->hash() : getHash(internalName);
}

std::string classDisplayName(std::string_view internalName) {
    std::string name(internalName.substr(internalName.rfind('/') + 1));
    for (char& c : name) {
        if (c == '$') c = '.';
    }
    return name;
}

std::string typeDisplayName(const JVarType& type) {
    // (An array's element class too: "java/util/Date()" is Date().)
    return classDisplayName(getVarTypeName(type, false, true, false, currentRegistry()));
}

}  // namespace zantro
