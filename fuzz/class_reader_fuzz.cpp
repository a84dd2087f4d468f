// The class-file reader: any bytes give a class or an error, and a class read that way answers the
// questions the compiler asks of imported classes (names, super class, members and their types).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "classfile/environment.h"
#include "classpath/classimport.h"
#include "fuzz/fuzz_support.h"

using namespace zantro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::installSilentUi();
        classfileEnvironment().showMessage = [](const std::string&, int) { return 0; };
        classfileEnvironment().registry.reset();  // nothing is imported on the side
        return true;
    }();
    (void)ready;
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    jClassPtr cls = jImport::loadByteClass(bytes, &error);
    if (!cls) return 0;
    (void)cls->CPName();
    (void)cls->CPNameSimple();
    (void)cls->PackageName(true);
    (void)cls->SuperClassName();
    (void)cls->signatureText();
    (void)cls->getInterfaces();
    cls->transferMethodPoolToSimple();  // reads the methods the import left for first use
    for (const jMethodPtr& m : cls->getMethodHiveSimple()) {
        if (!m) continue;
        (void)m->CPDescParamOnly();
        (void)m->getAllVarTypeString();
        (void)m->getOptionalStart();
    }
    for (size_t i = 1; i <= cls->getFieldHiveInternal().size(); ++i) {
        jVariablePtr field = cls->getField(i);
        if (!field) continue;
        field->dissolveParam();
        (void)field->getVarStruct();
        (void)field->getCPAccess();
    }
    (void)cls->getMethodHive();
    cls->Destroy();
    return 0;
}
