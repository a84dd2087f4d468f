// The class-file side of the class model: the Code attribute of a method and the whole class file.
#include <algorithm>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/filewriter.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"

namespace zantro {
namespace {

constexpr std::string_view kObjectClass = "java/lang/Object";
constexpr uint32_t kClassMagic = 0xCAFEBABE;
// A first guess of a class body's size, so that a typical class is written without regrowing.
constexpr size_t kFirstBodyBytes = 4096;
// Local types whose descriptors a class file's methods share; a class with more works out the rest
// for each local (the list is searched along).
constexpr size_t kSharedLocalDescriptors = 24;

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
    static const AssembledCode kNone;
    if (!parts().assembled || !parts_->assembled->isDefined)
        if (auto& hook = classfileEnvironment().assembleMethod) hook(*this);
    return parts().assembled ? *parts_->assembled : kNone;
}

void jMethod::setAssembledCode(AssembledCode code) {
    CompiledParts& p = parts();
    if (p.assembled)
        *p.assembled = std::move(code);
    else
        p.assembled = std::make_unique<AssembledCode>(std::move(code));
}

namespace {
// The slot of an attribute's name: asked of the pool the first time, then known.
int32_t attributeName(jConstantpool& pool, int32_t& slot, std::string_view name) {
    if (slot == 0) slot = pool.addItemString(name);
    return slot;
}
}  // namespace

bool jMethod::addCodeAttributeToFileWriter(cFileWriter& writer) {
    CodeAttributeNames names;
    names.debug = writer.DebugMode();
    return addCodeAttributeToFileWriter(writer, names);
}

bool jMethod::addCodeAttributeToFileWriter(cFileWriter& writer, CodeAttributeNames& names) {
    jConstantpool* pool = ownerPool();
    if (!pool) return false;
    if (names.pool != pool) {
        names.pool = pool;
        names.code = names.localVariableTable = names.lineNumberTable = 0;
        names.localDescriptors.clear();
    }
    const AssembledCode& code = getAssembledCode();
    if (code.code.size() > kMaxCodeLength || VarCount > kMaxLocals) {
        auto owner = OwnerClass();
        std::string ownerName = owner ? owner->CPName() : std::string();
        const char* key = code.code.size() > kMaxCodeLength ? "CLASSFILE::METHOD_TOO_LARGE" : "CLASSFILE::TOO_MANY_LOCALS";
        classfileCompileError(owner.get(), key, {name_, ownerName});
        return false;
    }
    writer.addU2(attributeName(*pool, names.code, "Code"));
    size_t lengthAt = writer.position();
    writer.addU4(0);
    writer.reserveMore(code.code.size() + 8 * code.exceptions.size() + 4 * code.lines.size() + 64);
    writer.addU2(static_cast<uint16_t>(std::clamp(code.maxStack, 0, 65535)));
    writer.addU2(VarCount);
    writer.addU4(static_cast<uint32_t>(code.code.size()));
    writer.AddBuffer(code.code);
    addExceptionTableToFileWriter(writer);
    writer.addU2(names.debug ? 2 : 1);
    addLocalVariableTableToFileWriter(writer, names);
    if (names.debug) addLineNumberAttributeToFileWriter(writer, names.lineNumberTable);
    writer.patchU4(lengthAt, static_cast<uint32_t>(writer.position() - lengthAt - 4));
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
    int32_t nameSlot = 0;
    return addLineNumberAttributeToFileWriter(writer, nameSlot);
}

bool jMethod::addLineNumberAttributeToFileWriter(cFileWriter& writer, int32_t& nameSlot) {
    jConstantpool* pool = ownerPool();
    if (!pool) return false;
    const AssembledCode& code = getAssembledCode();
    // A row outside the code would make the whole class unloadable; debug rows are not worth that.
    auto inCode = [&code](const LineNumberRow& row) {
        return row.start_pc >= 0 && static_cast<size_t>(row.start_pc) < code.code.size();
    };
    size_t rows = static_cast<size_t>(std::count_if(code.lines.begin(), code.lines.end(), inCode));
    writer.addU2(attributeName(*pool, nameSlot, "LineNumberTable"));
    writer.addU4(static_cast<uint32_t>(4 * rows + 2));
    writer.addU2(static_cast<uint32_t>(rows));
    for (const LineNumberRow& row : code.lines) {
        if (!inCode(row)) continue;
        writer.addU2(row.start_pc);
        writer.addU2(std::clamp(row.line_number, 0, 65535));
    }
    return true;
}

bool jMethod::addLocalVariableTableToFileWriter(cFileWriter& writer, CodeAttributeNames& names) {
    jConstantpool* pool = ownerPool();
    if (!pool) return false;
    writer.addU2(attributeName(*pool, names.localVariableTable, "LocalVariableTable"));
    size_t lengthAt = writer.position();
    writer.addU4(0);
    writer.addU2(0);
    bool failed = false;
    int32_t n = addLocalVariableEntries(writer, failed, names);
    if (failed) {
        n = 0;
        writer.truncate(lengthAt + 6);
    }
    writer.patchU4(lengthAt, static_cast<uint32_t>(10 * n + 2));
    writer.patchU2(lengthAt + 4, static_cast<uint32_t>(n));
    return true;
}

int32_t jMethod::addLocalVariableEntries(cFileWriter& rows, bool& failed, CodeAttributeNames& names) {
    jConstantpool* pool = ownerPool();
    const AssembledCode& code = getAssembledCode();
    int32_t n = 0;
    for (const auto& var : getVarHash().items()) {
        if (!var || var->Typ() == JReturnAddress) continue;
        // A local without a kept descriptor takes the one an earlier local of its type was given (the
        // same text its type gives); a kept one may be older than the type and is taken as it is.
        const bool fromType = !var->keepsCPDesc();
        JVarType type;
        const CodeAttributeNames::LocalDescriptor* known = nullptr;
        if (fromType) {
            type = var->getVarStruct();
            for (const auto& row : names.localDescriptors)
                if (row.type == type) {
                    known = &row;
                    break;
                }
            if (known) var->keepCPDesc(known->desc);
        }
        const std::string& desc = var->CPDesc();
        if (desc.empty()) {
            auto owner = OwnerClass();
            std::string ownerName = owner ? owner->CPName() : std::string();
            classfileShowMessage(classfileMessageText("ZANTRO_CANTFIND_SIGNATURE", {var->CPName(), name_, ownerName}),
                                 kMsgCritical);
            classfileEnvironment().compileError = true;
            failed = true;
            return 0;
        }
        // A name too long for the pool would make the class unwritable; the row is only for debuggers.
        if (tooLongForClassFile(var->CPName()) || tooLongForClassFile(desc)) continue;
        const size_t slot = static_cast<size_t>(var->Index);
        const int32_t start = var->Index >= 0 && slot < code.localStarts.size() && code.localStarts[slot] >= 0 &&
                                      static_cast<size_t>(code.localStarts[slot]) <= code.code.size()
                                  ? code.localStarts[slot]
                                  : 0;
        rows.addU2(static_cast<uint32_t>(start));
        rows.addU2(static_cast<uint32_t>(code.code.size() - static_cast<size_t>(start)));
        rows.addU2(pool->addItemString(var->CPName()));
        int32_t descSlot = known ? known->slot : pool->addItemString(desc);
        if (fromType && !known && descSlot > 0 && names.localDescriptors.size() < kSharedLocalDescriptors)
            names.localDescriptors.push_back({type, desc, descSlot});
        rows.addU2(descSlot);
        rows.addU2(var->Index);
        ++n;
        if (var->Typ() == JCurrency && var->getVarStruct().iAryDim < 0 &&
            !tooLongForClassFile(var->CPName() + std::string(kCurrencyLocalMark))) {
            // The same slot again under the marked name: a Currency is the long over 10,000.
            rows.addU2(static_cast<uint32_t>(start));
            rows.addU2(static_cast<uint32_t>(code.code.size() - static_cast<size_t>(start)));
            rows.addU2(pool->addItemString(var->CPName() + std::string(kCurrencyLocalMark)));
            rows.addU2(descSlot);
            rows.addU2(var->Index);
            ++n;
        }
    }
    return n;
}

// --- class file ---

// The Currency fields, parameters and results of the class, as kCurrencyMembersField lists them; "" when
// it has none. A Currency is a long, as a Long is: the list tells the runtime's late calls and a debugger.
std::string jClass::currencyMembersText() {
    std::string text;
    const auto add = [&text](const std::string& entry) {
        if (!text.empty()) text += ';';
        text += entry;
    };
    for (const auto& f : ownFields_.items()) {
        if (f && f->Typ() == JCurrency && f->getVarStruct().iAryDim < 0) add(f->CPName());
    }
    for (const auto& m : ownMethods_) {
        if (!m || m->isImported) continue;
        std::string places;
        if (m->hasReturnValue() && m->returnTyp() == JCurrency && m->returnVarStruct().iAryDim < 0) places = "r";
        const std::vector<JVarType>& params = m->getParamAsVarType();
        for (size_t k = 0; k < params.size(); ++k) {
            if (params[k].Typ != JCurrency || params[k].iAryDim >= 0) continue;
            places += (places.empty() ? "" : ",") + std::to_string(k);
        }
        if (!places.empty()) add(m->CPName() + "(" + places + ")");
    }
    // A text the pool cannot hold leaves the list out: it only serves late calls and the debugger.
    return tooLongForClassFile(text) ? std::string() : text;
}

std::string jClass::paramArrayMembersText() {
    std::string text;
    for (const auto& m : ownMethods_) {
        if (!m || m->isImported || !m->takesParamArray) continue;
        if (!text.empty()) text += ';';
        text += m->CPName();
    }
    return tooLongForClassFile(text) ? std::string() : text;
}

bool jClass::WriteFile(cFileWriter& master) {
    auto& env = classfileEnvironment();
    std::string name = CPName();
    if (name.empty()) return false;

    if (interfaces_.size() > kMaxClassMembers || ownFields_.size() > kMaxClassMembers ||
        ownMethods_.size() > kMaxClassMembers) {
        classfileCompileError(this, "CLASSFILE::TOO_MANY_MEMBERS", {name, std::to_string(kMaxClassMembers)});
        return false;
    }

    // The pool comes first in the file but is complete only after the body: the body is written
    // aside, then the pool and the body follow the header in one buffer.
    cFileWriter body;
    body.reserveMore(kFirstBodyBytes);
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

    const std::string currencyMembers = currencyMembersText();
    const std::string paramArrayMembers = paramArrayMembersText();
    body.addU2(static_cast<uint32_t>(ownFields_.size() + (currencyMembers.empty() ? 0 : 1) +
                                     (paramArrayMembers.empty() ? 0 : 1)));
    for (const auto& f : ownFields_.items()) {
        const std::string& desc = f->CPDesc();
        if (desc.empty()) return reportMissingSignature(f->CPName(), "", name);
        body.addU2(static_cast<uint32_t>(f->getCPAccess()));
        body.addU2(ConstantPool->addItemString(f->CPName()));
        body.addU2(ConstantPool->addItemString(desc));
        body.addU2(0);
    }
    const auto listField = [&](std::string_view field, const std::string& text) {
        // public static final synthetic String, its text a constant
        body.addU2(0x1019);
        body.addU2(ConstantPool->addItemString(field));
        body.addU2(ConstantPool->addItemString("Ljava/lang/String;"));
        body.addU2(1);
        body.addU2(ConstantPool->addItemString("ConstantValue"));
        body.addU4(2);
        body.addU2(ConstantPool->addItemStringString(text));
    };
    if (!currencyMembers.empty()) listField(kCurrencyMembersField, currencyMembers);
    if (!paramArrayMembers.empty()) listField(kParamArrayMembersField, paramArrayMembers);

    body.addU2(static_cast<uint32_t>(ownMethods_.size()));
    jMethod::CodeAttributeNames codeNames;
    codeNames.debug = body.DebugMode();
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
        if (!m->addCodeAttributeToFileWriter(body, codeNames)) return false;
    }

    body.addU2(1);
    body.addU2(ConstantPool->addItemString("SourceFile"));
    body.addU4(2);
    body.addU2(ConstantPool->addItemString(Owner ? Owner->SourceFileName() : std::string("Internal")));

    cFileWriter file;
    file.reserveMore(8 + body.getBufferLen() + kFirstBodyBytes);
    file.addU4(kClassMagic);
    file.addU2(0);  // minor version
    std::string jre = env.projectProperty ? env.projectProperty("JRE (minimum)") : std::string();
    file.addU2(static_cast<uint32_t>(classFileMajorVersion(jre)));
    if (!ConstantPool->addToFileWriter(file)) return false;
    file.addFileWriter(body);
    return file.handOverFile(name + ".class", master);
}

}  // namespace zantro
