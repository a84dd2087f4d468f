#include "compiler/translator/framework.h"

#include "classfile/registry.h"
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

bool isObjectArrayClass(int32_t classHash) {
    return classHash != 0 && (classHash == frameworkClassHash(kClassObject) ||
                              classHash == frameworkClassHash(kClassVBArray) ||
                              classHash == frameworkClassHash("VBA/VBArrayObject"));
}

jClassPtr frameworkModule(std::string_view simpleName) {
    static constexpr std::string_view kModules[] = {"Strings", "DateTime", "Interaction", "Conversion"};
    for (std::string_view module : kModules) {
        if (equalsNoCase(simpleName, module)) return findClassByName("VBA/" + std::string(module));
    }
    return nullptr;
}

jClassPtr frameworkClass(std::string_view internalName) {
    return findClassByName(internalName);
}

int32_t frameworkClassHash(std::string_view internalName) {
    jClassPtr cls = frameworkClass(internalName);
    return cls ? cls->hash() : getHash(internalName);
}

std::string typeDisplayName(const JVarType& type) {
    return getVarTypeName(type, false, true, false, currentRegistry());
}

}  // namespace zantro
