// The class-file side of the class model: the Code attribute of a method and the whole class file.
#include <algorithm>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/filewriter.h"
#include "classfile/registry.h"

namespace zantro {
namespace {

constexpr std::string_view kObjectClass = "java/lang/Object";

// A member whose type has no descriptor cannot be written; the build fails instead of the class loader.
bool reportMissingSignature(const std::string& varName, const std::string& methodName, const std::string& className) {
    classfileShowMessage(classfileMessageText("ZANTRO_CANTFIND_SIGNATURE", {varName, methodName, className}),
                         kMsgCritical);
    classfileEnvironment().compileError = true;
    return false;
}

}  // namespace

int classFileMajorVersion(std::string_view minimumJre) {
    // The generated code uses jsr/ret and carries no stack maps, which class files from version 51 on
    // must have: newer runtimes are served by version 50, which every later JVM still loads.
    if (minimumJre == "1.5") return 49;
    if (minimumJre == "1.6" || minimumJre == "1.7" || minimumJre == "1.8" || minimumJre == "1.9") return 50;
    return 48;
}

// --- Code attribute ---

const AssembledCode& jMethod::getAssembledCode() {
    if (!assembled_.isDefined)
        if (auto& hook = classfileEnvironment().assembleMethod) hook(*this);
    return assembled_;
}

bool jMethod::addCodeAttributeToFileWriter(cFileWriter& writer) {
    jConstantpool* pool = ownerPool();
    if (!pool) return false;
    const AssembledCode& code = getAssembledCode();
    auto owner = OwnerClass();
    std::string ownerName = owner ? owner->CPName() : std::string();
    if (code.code.size() > kMaxCodeLength) {
        classfileCompileError(owner.get(), "CLASSFILE::METHOD_TOO_LARGE", {name_, ownerName});
        return false;
    }
    if (VarCount > kMaxLocals) {
        classfileCompileError(owner.get(), "CLASSFILE::TOO_MANY_LOCALS", {name_, ownerName});
        return false;
    }
    writer.addU2(pool->addItemString("Code"));
    cFileWriter body;
    body.addU2(std::max(kDefaultMaxStack, code.maxStack));
    body.addU2(VarCount);
    body.addU4(static_cast<uint32_t>(code.code.size()));
    body.AddBuffer(code.code);
    addExceptionTableToFileWriter(body);
    bool debug = writer.DebugMode();
    body.addU2(debug ? 2 : 1);
    addLocalVariableTableToFileWriter(body);
    if (debug) addLineNumberAttributeToFileWriter(body);
    writer.addU4(static_cast<uint32_t>(body.getBufferLen()));
    writer.addFileWriter(body);
    return true;
}

void jMethod::addExceptionTableToFileWriter(cFileWriter& writer) {
    const AssembledCode& code = getAssembledCode();
    writer.addU2(static_cast<uint32_t>(code.exceptions.size()));
    for (const ExceptionRow& row : code.exceptions) {
        writer.addU2(row.start_pc);
        writer.addU2(row.end_pc);
        writer.addU2(row.catch_pc);
        writer.addU2(row.catch_type);
    }
}

bool jMethod::addLineNumberAttributeToFileWriter(cFileWriter& writer) {
    jConstantpool* pool = ownerPool();
    if (!pool) return false;
    const AssembledCode& code = getAssembledCode();
    // A row outside the code would make the whole class unloadable; debug rows are not worth that.
    std::vector<LineNumberRow> rows;
    for (const LineNumberRow& row : code.lines)
        if (row.start_pc >= 0 && static_cast<size_t>(row.start_pc) < code.code.size()) rows.push_back(row);
    writer.addU2(pool->addItemString("LineNumberTable"));
    writer.addU4(static_cast<uint32_t>(4 * rows.size() + 2));
    writer.addU2(static_cast<uint32_t>(rows.size()));
    for (const LineNumberRow& row : rows) {
        writer.addU2(row.start_pc);
        writer.addU2(std::clamp(row.line_number, 0, 65535));
    }
    return true;
}

bool jMethod::addLocalVariableTableToFileWriter(cFileWriter& writer) {
    jConstantpool* pool = ownerPool();
    if (!pool) return false;
    writer.addU2(pool->addItemString("LocalVariableTable"));
    cFileWriter rows;
    bool failed = false;
    int32_t n = addLocalVariableEntries(rows, failed);
    if (failed) n = 0;
    writer.addU4(static_cast<uint32_t>(10 * n + 2));
    writer.addU2(static_cast<uint32_t>(n));
    if (n > 0) writer.addFileWriter(rows);
    return true;
}

int32_t jMethod::addLocalVariableEntries(cFileWriter& rows, bool& failed) {
    jConstantpool* pool = ownerPool();
    const AssembledCode& code = getAssembledCode();
    int32_t n = 0;
    for (const auto& var : vars_.items()) {
        if (!var || var->Typ() == JReturnAddress) continue;
        std::string desc = var->CPDesc();
        if (desc.empty()) {
            auto owner = OwnerClass();
            std::string ownerName = owner ? owner->CPName() : std::string();
            classfileShowMessage(classfileMessageText("ZANTRO_CANTFIND_SIGNATURE", {var->CPName(), name_, ownerName}),
                                 kMsgCritical);
            classfileEnvironment().compileError = true;
            failed = true;
            return 0;
        }
        rows.addU2(0);
        rows.addU2(static_cast<uint32_t>(code.code.size()));
        rows.addU2(pool->addItemString(var->CPName()));
        rows.addU2(pool->addItemString(desc));
        rows.addU2(var->Index);
        ++n;
    }
    return n;
}

// --- class file ---

bool jClass::WriteFile(cFileWriter& master) {
    auto& env = classfileEnvironment();
    std::string name = CPName();
    if (name.empty()) return false;

    if (interfaces_.size() > kMaxClassMembers || ownFields_.size() > kMaxClassMembers ||
        ownMethods_.size() > kMaxClassMembers) {
        classfileCompileError(this, "CLASSFILE::TOO_MANY_MEMBERS", {name, std::to_string(kMaxClassMembers)});
        return false;
    }

    cFileWriter head;
    for (const char* hex : {"CA", "FE", "BA", "BE", "00", "00", "00"}) head.addBufferHex(hex);
    std::string jre = env.projectProperty ? env.projectProperty("JRE (minimum)") : std::string();
    head.addU1(static_cast<uint32_t>(classFileMajorVersion(jre)));

    cFileWriter body;
    body.addU2(static_cast<uint32_t>(CPAccess()));
    body.addU2(ConstantPool->addItemClass(name));
    std::string superName = SuperClassName();
    if (bInterface || superName.empty()) {
        superName = std::string(kObjectClass);
    } else {
        auto super = lookupSuperByName(true);
        if (!super) return false;
        superName = super->CPName();
    }
    body.addU2(ConstantPool->addItemClass(superName));

    body.addU2(static_cast<uint32_t>(interfaces_.size()));
    jClassRegistry* reg = currentRegistry();
    for (const auto& ifaceName : interfaces_) {
        auto iface = reg ? reg->getClassByName(ifaceName, false, true, true, true) : nullptr;
        if (!iface) {
            classfileCompileError(this, "GLOBAL::MISSING_CLASS", {ifaceName});
            return false;
        }
        body.addU2(iface->CPIndex(*ConstantPool));
    }

    body.addU2(static_cast<uint32_t>(ownFields_.size()));
    for (const auto& f : ownFields_.items()) {
        std::string desc = f->CPDesc();
        if (desc.empty()) return reportMissingSignature(f->CPName(), "", name);
        body.addU2(static_cast<uint32_t>(f->getCPAccess()));
        body.addU2(ConstantPool->addItemString(f->CPName()));
        body.addU2(ConstantPool->addItemString(desc));
        body.addU2(0);
    }

    body.addU2(static_cast<uint32_t>(ownMethods_.size()));
    for (const auto& m : ownMethods_) {
        if (m->CPDesc().empty()) return reportMissingSignature("", m->CPName(), name);
        body.addU2(static_cast<uint32_t>(m->getCPAccess()));
        body.addU2(ConstantPool->addItemString(m->CPName()));
        body.addU2(ConstantPool->addItemString(m->CPDesc()));
        if (m->bAbstract || m->bNative) {
            body.addU2(0);
            continue;
        }
        body.addU2(1);
        if (!m->addCodeAttributeToFileWriter(body)) return false;
    }

    body.addU2(1);
    body.addU2(ConstantPool->addItemString("SourceFile"));
    body.addU4(2);
    body.addU2(ConstantPool->addItemString(Owner ? Owner->SourceFileName() : std::string("Internal")));

    if (!ConstantPool->addToFileWriter(head)) return false;
    head.addFileWriter(body);
    return head.WriteFile(name + ".class", master);
}

}  // namespace zantro
