/*
 * Works out a variable's type from its JVM descriptor, or the descriptor from its type, whichever
 * was given first. A variable filled by setByBinary holds only texts until a getter needs the
 * type; any other has its descriptor built by CPDesc, which keeps it. Classes are held as hashes
 * and looked up in the current registry at each call, so those lookups answer null without one.
 * Initialisers, default texts and known values share one side record, allocated by the first
 * setter with something to store.
 */
#include "classfile/variable.h"

#include "classfile/class.h"
#include "classfile/constantpool.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "platform/namehash.h"

namespace zantro {

std::shared_ptr<jVariable> jVariable::clone() const {
    auto v = std::make_shared<jVariable>();
    v->type_.Typ = type_.Typ;
    v->type_.iAryDim = type_.iAryDim;
    v->type_.iInternType = type_.iInternType;
    v->type_.bByJava = type_.bByJava;
    v->type_.objRefClass = type_.objRefClass;
    // Taken from the current flag, not from the source's own byJavaMem_: a source whose flag was
    // set and later cleared gives a copy that remembers nothing.
    v->byJavaMem_ = type_.bByJava;
    v->bByOptional = bByOptional;
    v->bByVal = bByVal;
    v->bByOptionalInitAsm = bByOptionalInitAsm;
    v->bConst = bConst;
    v->bDissolved = bDissolved;
    v->bHilfsVariable = bHilfsVariable;
    v->bInitAsm = bInitAsm;
    v->bStatic = bStatic;
    v->bWithEvents = bWithEvents;
    v->name_ = name_;
    v->isNestedAmbit = isNestedAmbit;
    return v;
}

const std::string& jVariable::byOptionalValue() const {
    static const std::string kNone;
    return lists_ ? lists_->byOptionalValue : kNone;
}

void jVariable::setByOptionalValue(std::string text) {
    if (!lists_) {
        if (text.empty()) return;
        lists_ = std::make_unique<InstructionLists>();
    }
    lists_->byOptionalValue = std::move(text);
}

void jVariable::setInitAsm(std::shared_ptr<jInstructionList> list) {
    if (!list || list->instructionCount() == 0) return;
    if (!lists_) lists_ = std::make_unique<InstructionLists>();
    lists_->init = std::move(list);
    bInitAsm = true;
}

void jVariable::setByOptionalInitAsm(std::shared_ptr<jInstructionList> list) {
    if (!list || list->instructionCount() == 0) return;
    if (!lists_) lists_ = std::make_unique<InstructionLists>();
    lists_->optional = std::move(list);
    bByOptionalInitAsm = true;
}

void jVariable::setValueCursor(std::pair<int32_t, int32_t> at) {
    if (!lists_) lists_ = std::make_unique<InstructionLists>();
    lists_->valueCursor = at;
}

bool jVariable::valueCursor(std::pair<int32_t, int32_t>& at) const {
    // The record may exist for another reason, such as a default text; a negative first number
    // then marks the cursor as unset, and the caller's pair stays untouched.
    if (!lists_ || lists_->valueCursor.first < 0) return false;
    at = lists_->valueCursor;
    return true;
}

void jVariable::setKnownValue(bool known, double value) {
    if (!lists_) {
        if (!known) return;
        lists_ = std::make_unique<InstructionLists>();
    }
    lists_->valueKnown = known;
    lists_->knownValue = value;
}

bool jVariable::knownValue(double& value) const {
    if (!lists_ || !lists_->valueKnown) return false;
    value = lists_->knownValue;
    return true;
}

int32_t jVariable::getCPAccess() const {
    // These are the JVM access bits: a private static constant gives 2 | 8 | 16 = 26, or 24 when
    // bReadByRecord drops the private bit.
    int32_t modifiers = (bStatic ? 8 : 0) | (bConst ? 16 : 0);
    switch (myAttribute) {
    // Without an attribute the final bit is left out, even for a constant.
    case JNothing: return bStatic ? 8 : 0;
    case JPublic: return 1 | modifiers;
    // A private WithEvents variable is read by its event connector, another class of the same package,
    // which hands on an event only while the variable still holds the object that raised it.
    case JPrivate: return (bReadByRecord || bWithEvents ? 0 : 2) | modifiers;
    case JFriend: return 4 | modifiers;
    default: return 0;
    }
}

bool jVariable::equalsVar(int32_t nameHash) const { return nameHash == platform::hashCode(name_); }

void jVariable::dissolveImported() {
    // Set before parsing, so a descriptor that yields no type is not parsed again on every call;
    // the variable then keeps the type it had.
    bDissolved = true;
    jClassRegistry* reg = currentRegistry();
    std::vector<JVarType> types =
        parseMethodDescriptor(desc_, imported_, reg, reg ? &reg->descriptorCache() : nullptr);
    if (types.empty()) return;
    type_ = types.front();
    if (type_.bByJava) byJavaMem_ = true;
}

void jVariable::setVarStruct(const JVarType& type) {
    type_.Typ = type.Typ;
    type_.iAryDim = type.iAryDim;
    type_.objRefClass = type.objRefClass;
}

std::shared_ptr<jClass> jVariable::OwnerClass() const {
    jClassRegistry* reg = currentRegistry();
    return reg ? reg->getClassByHash(ownerHash_, imported_, true, true) : nullptr;
}

int32_t jVariable::CPIndex(jConstantpool& pool) {
    auto owner = OwnerClass();
    const std::string& desc = CPDesc();
    return pool.addItemFieldRef(name_, desc, owner ? owner->CPName() : std::string());
}

void jVariable::setTyp(JVariableTypes typ) {
    type_.Typ = typ;
    // The kept descriptor belonged to the old type; emptying it makes CPDesc build a new one.
    desc_.clear();
}

bool jVariable::bByJava() {
    dissolveParam();
    return type_.bByJava;
}

void jVariable::setByJava(bool value) {
    type_.bByJava = value;
    // Clearing the flag later leaves byJavaMem_ set, so bByJavaMem still tells that it was once
    // true.
    if (value) byJavaMem_ = true;
}

EnumInternType jVariable::iInternType() {
    dissolveParam();
    return type_.iInternType;
}

int32_t jVariable::objRefClassHash() {
    dissolveParam();
    return type_.objRefClass;
}

std::shared_ptr<jClass> jVariable::objRefClass() {
    dissolveParam();
    jClassRegistry* reg = currentRegistry();
    return reg ? reg->getClassByHash(type_.objRefClass, imported_, true, true) : nullptr;
}

const std::string& jVariable::CPDesc() {
    dissolveParam();
    if (!desc_.empty()) return desc_;
    desc_ = getVarTypeDescriptor(type_, currentRegistry());
    return desc_;
}

void jVariable::setByBinary(std::string_view name, std::string_view descriptor) {
    // Both texts are copied because the importer passes views into the file's bytes or into a
    // holder it reuses for the next field.
    name_ = std::string(name);
    desc_ = std::string(descriptor);
    imported_ = true;
}

}  // namespace zantro
