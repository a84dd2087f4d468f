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

std::string javaClassNamedWithPackage(const cSrc& src) {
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
        if (reg && reg->getClassByName(internal, false, true, true, true)) return written;
    }
    return {};
}

bool reportJavaClassNamedWithPackage(cSrc& src) {
    const std::string named = javaClassNamedWithPackage(src);
    if (named.empty()) return false;
    src.pushErr("GLOBAL::JAVA_CLASS_WITH_PACKAGE", named, named.substr(named.rfind('.') + 1));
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

std::string typeDisplayName(const JVarType& type) {
    return getVarTypeName(type, false, true, false, currentRegistry());
}

}  // namespace zantro
