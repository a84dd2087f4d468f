/*
 * Holds what the compiler knows about one method: its name and descriptor, result, locals, labels
 * and block state. The bulky parts sit in side objects that are made when first needed, while the
 * const readers answer from shared empty values instead of making them. An imported method arrives
 * through setByBinary, and its result and parameter types are worked out when asked for. A
 * compiled one gets its owner first, then "Me", then its parameters and other locals, because
 * slots and parameter positions follow from that order. The release methods and Destroy take this
 * state down again in stages.
 */
#include "classfile/method.h"

#include "classfile/class.h"
#include "classfile/constantpool.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "platform/namehash.h"

namespace zantro {
namespace {

constexpr std::string_view kParamArrayClass = "VBA/VBParamArray";
// Locals of a typical compiled method, and the bytes of their names.
constexpr size_t kUsualLocals = 8;
constexpr size_t kUsualLocalKeyBytes = 64;

// Tells how far addVariable moves the slot counter. The JVM gives a long or double two local
// slots, and a Currency is carried as a long.
bool takesTwoSlots(jVariable& var) {
    JVariableTypes t = var.Typ();
    if (t != JLong && t != JCurrency && t != JDouble) return false;
    // Any array, the JVM's own included, is one reference: one slot, as the method descriptor counts it.
    return var.iAryDim() == -1;
}

// Names the element type alone; the array dimension is removed from a copy because the signature
// text adds its own "()".
std::string typeText(const JVarType& t) {
    JVarType element = t;
    element.iAryDim = -1;
    return getVarTypeName(element, true, false, true, currentRegistry());
}

}  // namespace

jMethod::jMethod() = default;

// Makes the object on the first call, so code that just wants to look should test parts_ instead;
// a plain read through here would allocate it for every method asked.
jMethod::CompiledParts& jMethod::parts() {
    if (!parts_) parts_ = std::make_unique<CompiledParts>();
    return *parts_;
}

jMethod::RareParts& jMethod::rare() {
    if (!rare_) rare_ = std::make_unique<RareParts>();
    return *rare_;
}

const std::string& jMethod::winapiModule() const {
    // The shared empty string lets the method return a reference without making RareParts for a
    // method that has no such entry.
    static const std::string kNone;
    return rare_ ? rare_->winapiModule : kNone;
}

const std::string& jMethod::winapiAlias() const {
    static const std::string kNone;
    return rare_ ? rare_->winapiAlias : kNone;
}

void jMethod::setWinapiModule(std::string module) { rare().winapiModule = std::move(module); }

void jMethod::setWinapiAlias(std::string alias) { rare().winapiAlias = std::move(alias); }

jMethod::CompileHandles& jMethod::handles() {
    if (!handles_) handles_ = std::make_unique<CompileHandles>();
    return *handles_;
}

namespace {
// True once none of the four handles is set, which is when the parking methods may give the whole
// object back.
bool holdsNothing(const jMethod::CompileHandles& handles) {
    return !handles.Handler && !handles.Asm && !handles.myExceptionVar && !handles.myExceptionVarReturnAddress;
}
}  // namespace

// Gives up the handler but keeps its state number, in eight bits, so the state has to lie within 0
// to 255. The flag is set even when there were no handles. The holder itself goes too, unless the
// Asm or an exception variable still needs it.
void jMethod::parkHandler(int32_t state) {
    parkedState_ = static_cast<uint8_t>(state);
    handlerParked_ = true;
    if (!handles_) return;
    handles_->Handler.reset();
    if (holdsNothing(*handles_)) handles_.reset();
}

void jMethod::parkAsm() {
    asmParked_ = true;
    if (!handles_) return;
    handles_->Asm.reset();
    if (holdsNothing(*handles_)) handles_.reset();
}

const jVariablePtr& jMethod::exceptionVar() const {
    static const jVariablePtr kNone;
    return handles_ ? handles_->myExceptionVar : kNone;
}

const jVariablePtr& jMethod::exceptionReturnAddressVar() const {
    static const jVariablePtr kNone;
    return handles_ ? handles_->myExceptionVarReturnAddress : kNone;
}

// The block state hangs below CompiledParts, so asking for it may create both objects, and
// dropping parts_ drops the blocks as well.
jMethod::BlockParts& jMethod::blocks() {
    CompiledParts& p = parts();
    if (!p.blocks) p.blocks = std::make_unique<BlockParts>();
    return *p.blocks;
}

const NamedList<jVariable>& jMethod::getVarHash() const {
    static const NamedList<jVariable> kNone;
    return parts_ ? parts_->vars : kNone;
}

// Makes the result variable on the first request, from whichever pending note is set: void, or the
// descriptor of an imported method. Without a note it is a default variable. The note is cleared
// as it is used, so later calls return the same object.
const jVariablePtr& jMethod::myReturnValue() {
    if (returnValue_) return returnValue_;
    returnValue_ = std::make_shared<jVariable>();
    if (voidReturnPending_) {
        voidReturnPending_ = false;
        returnValue_->setTyp(JVOID);
        // returnCPDesc has already answered from the prototype, so the same request is repeated on
        // the real variable to bring it to the same state.
        if (voidDescAsked_) returnValue_->CPDesc();
    } else if (binaryReturnPending_) {
        binaryReturnPending_ = false;
        size_t close = desc_.find(')');
        std::string_view desc = desc_;
        // The result type is what follows the parameter list: "(IJ)V" hands over "V". A descriptor
        // without ")" hands over an empty view.
        returnValue_->setByBinary(name_, close == std::string::npos ? std::string_view() : desc.substr(close + 1));
    }
    return returnValue_;
}

namespace {
// What a result variable made void answers (the pending one is made exactly so).
jVariable& voidResultPrototype() {
    static jVariable prototype = [] {
        jVariable v;
        v.setTyp(JVOID);
        v.CPDesc();  // kept from now on: the shared prototype is only read
        return v;
    }();
    return prototype;
}
}  // namespace

// Leaves just a note when there is no result yet. A variable that exists, or one waiting to be
// made from a descriptor, is changed itself, since callers may already hold it or its descriptor
// would still be applied.
void jMethod::setVoidReturn() {
    if (returnValue_ || binaryReturnPending_) {
        myReturnValue()->setTyp(JVOID);
        return;
    }
    voidReturnPending_ = true;
}

// Answers for a pending void result without making the variable; returnVarStruct and returnCPDesc
// take the same shortcut through the shared prototype.
JVariableTypes jMethod::returnTyp() {
    if (voidReturnPending_) return JVOID;
    return myReturnValue()->Typ();
}

JVarType jMethod::returnVarStruct() {
    if (voidReturnPending_) return voidResultPrototype().getVarStruct();
    return myReturnValue()->getVarStruct();
}

const std::string& jMethod::returnCPDesc() {
    if (voidReturnPending_) {
        // Remembered so that myReturnValue can repeat the request if the variable is made later.
        voidDescAsked_ = true;
        return voidResultPrototype().CPDesc();
    }
    return myReturnValue()->CPDesc();
}

void jMethod::resetDissolvedReturnValue() {
    if (returnValue_) returnValue_->bDissolved = false;
}

// Zero stands for "not computed yet". A name whose hash really is zero is simply hashed again on
// each call, with the same result.
int32_t jMethod::CPHash() {
    if (nameHash_ == 0 && !name_.empty()) nameHash_ = platform::hashCode(name_);
    return nameHash_;
}

// "(IJ)V" gives "(IJ)"; text without ")" is returned whole. The view points into desc_, so it must
// not be kept across a change of the descriptor.
std::string_view jMethod::CPDescParamOnly() const {
    std::string_view desc = desc_;
    size_t close = desc.find(')');
    return close == std::string_view::npos ? desc : desc.substr(0, close + 1);
}

// Takes one helper local per parameter, in descriptor order. Each is marked in use as it is handed
// out, so "(II)V" ends up with two separate locals rather than one taken twice.
void jMethod::setCPDescAndInit(std::string_view desc) {
    setCPDesc(desc);
    for (const JVarType& t : getParamAsVarType()) getHelpVariable(t, nullptr, false, -1);
}

// The weak pointer avoids the registry search while the class is alive. Once it has expired, or
// was never set, the owner is looked up by its hash; without a current registry the answer is
// null, which callers have to check.
std::shared_ptr<jClass> jMethod::OwnerClass() const {
    if (auto cached = ownerCache_.lock()) return cached;
    jClassRegistry* reg = currentRegistry();
    return reg ? reg->getClassByHash(ownerHash_, isImported, true, true) : nullptr;
}

// Stores both the hash and a weak reference. If the class is not held by a shared_ptr,
// weak_from_this is empty and OwnerClass falls back to the hash.
void jMethod::setOwnerClass(const jClass& owner) {
    auto& cls = const_cast<jClass&>(owner);
    ownerHash_ = cls.hash();
    ownerCache_ = cls.weak_from_this();
}

// The pointer belongs to the owner class and this call does not keep that class alive, so the
// caller must make sure something else does.
jConstantpool* jMethod::ownerPool() const {
    auto owner = OwnerClass();
    return owner ? owner->ConstantPool.get() : nullptr;
}

// Enters the method into the pool passed in, which may be another class's than the owner's. The
// JVM has separate constant kinds for methods of interfaces and of classes, hence the two calls.
// Zero, returned when there is no owner, is not a valid constant pool index.
int32_t jMethod::CPIndex(jConstantpool& pool) {
    auto owner = OwnerClass();
    if (!owner) return 0;
    if (owner->bInterface) return pool.addItemInterfaceMethod(name_, desc_, owner->CPName());
    return pool.addItemMethod(name_, desc_, owner->CPName());
}

// Builds the access flags of the class file format; JFriend becomes protected (4). A public static
// synchronized method gives 1 | 8 | 32 = 41. An attribute outside the list gives 0, without the
// modifier bits.
int32_t jMethod::getCPAccess() const {
    int32_t base;
    switch (myAttribute) {
    case JNothing: base = 0; break;
    case JPublic: base = 1; break;
    case JPrivate: base = 2; break;
    case JFriend: base = 4; break;
    case JFinal: base = 16; break;
    default: return 0;
    }
    return base | (bStatic ? 8 : 0) | (bSync ? 32 : 0) | (bAbstract ? 1024 : 0) | (bNative ? 256 : 0);
}

void jMethod::setByBinary(std::string_view name, std::string_view descriptor) {
    // The flag also steers later answers: parameters are then read from the descriptor and the
    // binary names, not from the variable list.
    isImported = true;
    // The result variable is made from the descriptor only when asked for: most imported methods
    // are never called.
    if (returnValue_) {
        size_t close = descriptor.find(')');
        returnValue_->setByBinary(name, close == std::string_view::npos ? std::string_view() : descriptor.substr(close + 1));
    } else {
        binaryReturnPending_ = true;
    }
    desc_ = std::string(descriptor);
    name_ = std::string(name);
    if (!name.empty()) {
        // The first character decides the kind: "_" an event, "$" a property, "<" a constructor,
        // as in "<init>". An empty name leaves the three flags as they were.
        isEvent = name.front() == '_';
        isProperty = name.front() == '$';
        isConstructor = name.front() == '<';
    }
}

void jMethod::addVarNameByBinary(std::string_view name, std::string_view, int32_t position) {
    // Rows come in ascending order; only an out-of-order row needs the search for an earlier twin.
    // Only imported methods with a local variable table have names: the list is made for the first.
    std::vector<std::pair<int32_t, std::string>>& names = rare().binaryNames;
    // With rows 0, 1 and 2 stored, position 3 is appended without a search. A second row for
    // position 1 finds its twin and is dropped, so the first name given to a position stays.
    if (!names.empty() && position <= names.back().first)
        for (const auto& row : names)
            if (row.first == position) return;
    names.emplace_back(position, std::string(name));
}

// Gives the variable the next free slot and adds it under its name. A static variable just
// reserves its name and takes no slot. If the count stands at 1 after "Me", a Double gets slot 1
// and the next variable slot 3.
bool jMethod::addVariable(const jVariablePtr& var) {
    if (!var) return false;
    if (var->bStatic) return parts().vars.reserveKey(var->CPName());
    var->myAttribute = JPrivate;
    var->Index = VarCount;
    VarCount += takesTwoSlots(*var) ? 2 : 1;
    NamedList<jVariable>& vars = parts().vars;
    // A method with a second local mostly gets several more (its error handler's, parameters, Dims,
    // helpers), one at a time: room for the usual number then, rather than growing by doubling. A
    // method with "Me" alone (a default constructor) stays one item.
    if (vars.size() == 1) vars.reserve(kUsualLocals, kUsualLocalKeyBytes);
    return vars.add(var->CPName(), var);
}

bool jMethod::addStaticVariable(const jVariablePtr& var, std::string_view key) {
    if (!var) return false;
    return parts().staticVars.add(key, var);
}

jVariablePtr jMethod::getStaticVarByHash(int32_t hash) const {
    return parts_ ? parts_->staticVars.byHash(hash) : nullptr;
}

jVariablePtr jMethod::getVarByHash(int32_t hash) const {
    return parts_ ? parts_->vars.byHash(hash) : nullptr;
}

// Answers for the name "Base" alone, and just when createThisVariable noted a parent class. The
// variable is made on the first request and kept outside the variable list, so it neither takes a
// slot nor shifts the parameter positions.
jVariablePtr jMethod::getBaseVarByHash(int32_t hash) const {
    static const int32_t kBaseHash = platform::hashCode("Base");
    if (!parts_) return nullptr;
    if (hash == kBaseHash && parts_->hasBase) {
        if (!parts_->baseVar) {
            auto base = std::make_shared<jVariable>();
            base->setCPName("Base");
            base->setTyp(JObject);
            base->setRefClass(parts_->baseRefClass);
            // The parent class's view: a method called through it is the parent's own (invokespecial),
            // never an override of this class.
            base->setInternType(BaseClassVar);
            base->myAttribute = JPrivate;
            // Slot 0 holds the receiver of an instance method, so "Base" reads the same object as
            // "Me" under another type.
            base->Index = 0;
            parts_->baseVar = std::move(base);
        }
        return parts_->baseVar;
    }
    return nullptr;
}

jVariablePtr jMethod::getVarByName(std::string_view name) const {
    if (name.empty() || !parts_) return nullptr;
    return parts_->vars.byName(name);
}

// Returns a position in the variable list, which counts from 1 and includes "Me". For an instance
// method with parameters a and Optional b the answer is 3; without an optional one it is -1.
int32_t jMethod::getOptionalStart() const {
    const auto& vars = getVarHash();
    for (size_t i = 1; i <= vars.size(); ++i)
        if (vars.item(i)->bByOptional) return static_cast<int32_t>(i);
    return -1;
}

// Joins the descriptors of every variable after "Me", so the text matches the parameter list just
// as long as no other locals have been added.
std::string jMethod::getAllVarTypeString() {
    std::string out;
    const auto& vars = getVarHash();
    for (size_t i = bStatic ? 1 : 2; i <= vars.size(); ++i) out += vars.item(i)->CPDesc();
    return out;
}

// Must run before other variables are added, because "Me" has to take the first slot and the first
// list position; the parameter lookups skip one item for instance methods. It does nothing for a
// static method or without an owner.
void jMethod::createThisVariable() {
    if (bStatic) return;
    auto owner = OwnerClass();
    if (!owner) return;
    auto me = std::make_shared<jVariable>();
    me->setCPName("Me");
    me->setTyp(JObject);
    me->setRefClass(owner->hash());
    addVariable(me);
    if (owner->SuperClassName().empty()) return;
    CompiledParts& p = parts();
    // Drops a "Base" made earlier, which would still refer to the previous parent class.
    p.baseVar.reset();
    p.baseRefClass = owner->getSuperClassHash();
    p.hasBase = true;
}

// Hands out a scratch local: a free helper of the same type if there is one, otherwise a new one.
// It stays taken until its in-use mark is cleared. Initialization through the hook happens for new
// variables, so a reused one comes back as it was left.
jVariablePtr jMethod::getHelpVariable(const JVarType& type, std::string* name, bool bSetToNull, int32_t lineNr) {
    std::string wanted = name ? *name : std::string();
    for (const auto& v : getVarHash().items()) {
        if (!v || !v->bHilfsVariable || v->bHilfsVariable_InUse || v->Typ() != type.Typ) continue;
        if (!wanted.empty() && v->CPName() != wanted) continue;
        v->bHilfsVariable_InUse = true;
        return v;
    }
    auto var = std::make_shared<jVariable>();
    var->setVarStruct(type);
    if (wanted.empty()) {
        // "$" keeps the name out of the program's reach (no name of the language holds it) and apart
        // from every name the program declares; the slot makes it the method's only one so named.
        wanted = "$h" + std::to_string(VarCount);
        if (name) *name = wanted;
    }
    var->setCPName(wanted);
    var->bHilfsVariable = true;
    var->bHilfsVariable_InUse = true;
    auto& hook = classfileEnvironment().initHelperLocal;
    // With a hook installed, a new Variant is left to it entirely: this path returns before
    // addVariable, so entering the variable into the method is up to the hook, and its false
    // becomes a null result.
    if (type.Typ == JVariant && hook) return hook(*this, *var, bSetToNull, lineNr) ? var : nullptr;
    if (!addVariable(var)) return nullptr;
    if (hook && (bSetToNull || lineNr > -1)) hook(*this, *var, bSetToNull, lineNr);
    return var;
}

// True while at least one sync block, loop or Case is open. The counters live in the block state,
// so a method without that state has nothing open.
bool jMethod::isStateNestedAmbit() const {
    if (!parts_ || !parts_->blocks) return false;
    const BlockParts& b = *parts_->blocks;
    return b.OffLabel_Thread_Sync >= 1 || b.OffLabel_Loop_ForNext >= 1 || b.OffLabel_Loop_Do >= 1 ||
           b.OffLabel_Loop_Wend >= 1 || b.CaseDeep >= 1;
}

// Labels are kept by the hash of their name, so two names with equal hashes count as the same
// label. A name already present gives -1.
int32_t jMethod::addLabel(std::string_view name) {
    if (getLabelIndex(platform::hashCode(name)) != 0) return -1;
    int32_t number = getNextFreeLabel();
    blocks().labels.emplace(platform::hashCode(name), number);
    return number;
}

// Zero means "no such label", which is why addLabel compares with 0 and why label numbers must not
// be zero.
int32_t jMethod::getLabelIndex(int32_t nameHash) const {
    if (!parts_ || !parts_->blocks) return 0;
    auto found = parts_->blocks->labels.find(nameHash);
    return found == parts_->blocks->labels.end() ? 0 : found->second;
}

// Makes a triple of codes the active one and returns the row of the triple active before, for
// resetOffCodes to restore. Starting from an empty table, (5,0,0) takes row 0 and returns -1; a
// nested (7,0,0) takes row 1 and returns 0, and resetOffCodes(0) brings the 5 back.
int32_t jMethod::setOffCodes(int32_t s1, int32_t s2, int32_t s3) {
    BlockParts& b = blocks();
    auto& offCodes = b.offCodes;
    auto rowOf = [&offCodes](int32_t a, int32_t b, int32_t c) -> int32_t {
        for (size_t r = 0; r < offCodes.size(); ++r)
            if (offCodes[r][0] == a && offCodes[r][1] == b && offCodes[r][2] == c) return static_cast<int32_t>(r);
        return -1;
    };
    int32_t prev =
        (b.OffCode == 0 && b.OffCode2 == 0 && b.OffCode3 == 0) ? -1 : rowOf(b.OffCode, b.OffCode2, b.OffCode3);
    int32_t row = (s1 == 0 && s2 == 0 && s3 == 0) ? -1 : rowOf(s1, s2, s3);
    if (row < 0) {
        // An all-zero row counts as free. When none is left, the message is shown and the active
        // triple stays as it was.
        row = rowOf(0, 0, 0);
        if (row < 0) {
            classfileShowMessage("ERROR ZANTRO (26-1)\r\nToo many nested block kinds in " + name_, kMsgCritical);
            return prev;
        }
        offCodes[row] = {s1, s2, s3};
    }
    resetOffCodes(row);
    return prev;
}

// Level -1 means that no triple was active and clears the three codes. A level outside the table
// returns false and changes nothing.
bool jMethod::resetOffCodes(int32_t level) {
    BlockParts& b = blocks();
    if (level == -1) {
        b.OffCode = b.OffCode2 = b.OffCode3 = 0;
        return true;
    }
    auto& offCodes = b.offCodes;
    if (level < 0 || level >= static_cast<int32_t>(offCodes.size())) return false;
    b.OffCode = offCodes[level][0];
    b.OffCode2 = offCodes[level][1];
    b.OffCode3 = offCodes[level][2];
    return true;
}

// Works out the parameter types from the descriptor and keeps them until bDisolvedParam is
// cleared. The reference points to the kept list, or to a shared empty one while there is no
// descriptor.
const std::vector<JVarType>& jMethod::getParamAsVarType() {
    static const std::vector<JVarType> kNone;
    if (desc_.empty()) return kNone;
    if (bDisolvedParam) return params_;
    jClassRegistry* reg = currentRegistry();
    DescriptorCache* cache = reg ? &reg->descriptorCache() : nullptr;
    // Worked out again after a reset: the kept list is replaced only when it changed, so that a caller
    // still walking it is not left with a dangling list.
    std::vector<JVarType> parsed = parseMethodDescriptor(CPDescParamOnly(), isImported, reg, cache);
    if (!isImported && parts_) {
        // A Currency is a long in the descriptor, as a Long is: the program's own parameter says which.
        const auto& vars = parts_->vars;
        const size_t first = bStatic ? 1 : 2;
        // Parameters are the first variables after "Me", so parsed[0] of an instance method
        // belongs to item 2. The bound on the list size covers calls made before all parameters
        // have been added.
        for (size_t k = 0; k < parsed.size() && first + k <= vars.size(); ++k) {
            const jVariablePtr& var = vars.item(first + k);
            if (parsed[k].Typ == JLong && var && var->Typ() == JCurrency) parsed[k].Typ = JCurrency;
        }
    }
    if (parsed != params_) params_ = std::move(parsed);
    size_t close = desc_.find(')');
    // For an imported method the result type is refreshed in the same pass, which makes the result
    // variable if it was still pending.
    if (isImported && close != std::string::npos) {
        std::vector<JVarType> ret = parseMethodDescriptor(desc_.substr(close + 1), isImported, reg, nullptr);
        if (!ret.empty()) myReturnValue()->setVarStruct(ret.front());
    }
    // An empty result is final just for a descriptor starting with "()". Otherwise the parse
    // yielded nothing and is tried again on the next call.
    bool emptyList = desc_.rfind("()", 0) == 0;
    bDisolvedParam = emptyList || !params_.empty();
    return params_;
}

JVarType jMethod::getLastParam() {
    const std::vector<JVarType>& params = getParamAsVarType();
    return params.empty() ? JVarType{} : params.back();
}

// One less than the number of parameters: "(II)V" gives 1 and "()I" gives -1. The marker for "not
// computed" is therefore -2, which the subtraction cannot produce.
int32_t jMethod::getPropertyCount() {
    if (propertyCount_ == -2) propertyCount_ = static_cast<int32_t>(getParamAsVarType().size()) - 1;
    return propertyCount_;
}

// The index counts parameters from 0. In an instance method position 0 belongs to the receiver, so
// index 0 looks for binary name 1, or for item 2 of the variable list. An imported parameter
// without a stored name is called "arg0", "arg1" and so on.
std::string jMethod::getParamName(int32_t index) {
    if (index < 0) return "";
    if (isImported) {
        int32_t number = bStatic ? index : index + 1;
        if (rare_)
            for (const auto& row : rare_->binaryNames)
                if (row.first == number) return row.second;
        return "arg" + std::to_string(index);
    }
    auto v = getVar(static_cast<size_t>(index) + (bStatic ? 1 : 2));
    return v ? v->CPName() : "";
}

std::string jMethod::getParamValue(int32_t index) {
    if (isImported || index < 0) return "";
    auto v = getVar(static_cast<size_t>(index) + (bStatic ? 1 : 2));
    return v ? v->byOptionalValue() : "";
}

bool jMethod::isParamOptional(int32_t index) {
    if (isImported || index < 0) return false;
    auto v = getVar(static_cast<size_t>(index) + (bStatic ? 1 : 2));
    return v && v->bByOptional;
}

// Builds the readable signature once for each setting of withPropertyParam and keeps it. The
// prefix and the index parameter are added to a copy afterwards, so they stay out of the kept
// text. Each parameter is enclosed in "#", as in "f(#a As T#, #[b As T = 1]#)".
std::string jMethod::getMetDescAsString(bool withPreFix, bool withPropertyParam, bool withIndex) {
    std::string& kept = rare().signatureText[withPropertyParam ? 1 : 0];
    std::string text = kept;
    if (text.empty()) {
        std::vector<JVarType> params = getParamAsVarType();
        JVariableTypes retType = returnTyp();
        // A property without a result receives the assigned value as its last parameter, which is
        // left out here. params is a copy, so the kept list keeps its full length.
        if (isProperty && !withPropertyParam && (retType == JUndefined || retType == JVOID) && !params.empty())
            params.pop_back();
        static const int32_t kParamArrayHash = platform::hashCode(kParamArrayClass);
        std::string list;
        for (size_t i = 0; i < params.size(); ++i) {
            const JVarType& t = params[i];
            std::string pname = getParamName(static_cast<int32_t>(i));
            std::string arr = t.iAryDim > -1 ? "()" : "";
            if (isParamOptional(static_cast<int32_t>(i))) {
                std::string value = getParamValue(static_cast<int32_t>(i));
                list += "#[" + pname + arr + " As " + typeText(t) + (value.empty() ? "" : " = " + value) + "]#, ";
            } else if (t.objRefClass == kParamArrayHash && t.objRefClass != 0) {
                list += "#...#, ";
            } else {
                list += "#" + pname + arr + " As " + typeText(t) + "#, ";
            }
        }
        // Each entry ends in ", ", so the last two characters go; an empty list has nothing to
        // cut.
        if (list.size() >= 2) list.resize(list.size() - 2);
        // A procedure kept apart from Java's is named as the program spells it.
        text = (isKeptApart ? std::string(PoolName()) : name_) + "(" + list;
        if (retType == JVOID) {
            text += ")";
        } else {
            JVarType rt = returnVarStruct();
            text += ") As " + typeText(rt) + (rt.iAryDim > -1 ? "()" : "");
        }
        // The leading character is the internal mark by which setByBinary recognizes events and
        // properties, not part of the name to show.
        if ((isEvent || isProperty) && !text.empty() && (text.front() == '$' || text.front() == '_'))
            text.erase(0, 1);
        kept = text;
    }
    if (withPreFix) text = (returnTyp() == JVOID ? "Sub " : "Function ") + text;
    if (withIndex) {
        size_t open = text.find('(');
        if (open == std::string::npos) return text;
        // The inserted parameter is marked with "#" just when the others are, so the text stays
        // uniform.
        bool marks = text.find('#') != std::string::npos;
        std::string insert = std::string(marks ? "#" : "") + "Index As Integer" + (marks ? "#" : "");
        if (text.find("()") == std::string::npos) insert += ", ";
        text.insert(open + 1, insert);
    }
    return text;
}

// The owner is set before the hook runs, so OwnerClass already answers inside it.
void jMethod::createInstances(const std::shared_ptr<jClass>& owner) {
    if (!owner) return;
    setOwnerClass(*owner);
    if (auto& hook = classfileEnvironment().createMethodInstances) hook(*this, *owner);
}

// Frees what was needed for generating code once the assembled code is there. Variables and the
// assembled code remain for the writing of the class file.
void jMethod::releaseCompileState() {
    // Without assembled code the context is still needed to make it.
    if (!parts_ || !parts_->assembled || !parts_->assembled->isDefined) return;
    parts_->blocks.reset();
    releaseHandles();
}

// Goes further than releaseCompileState: variables and assembled code go as well, so getVarHash is
// empty afterwards. Name, descriptor and parameter types already worked out remain.
void jMethod::releaseWrittenState() {
    parts_.reset();
    releaseHandles();
}

void jMethod::releaseHandles() {
    handles_.reset();
    handlerParked_ = false;
    asmParked_ = false;
    parkedState_ = 0;
}

// Empties the variable lists and drops the result. With the pending notes cleared too, a later
// myReturnValue makes a plain default variable instead of one from the old descriptor.
void jMethod::Destroy() {
    if (parts_) {
        parts_->staticVars = NamedList<jVariable>();
        parts_->vars = NamedList<jVariable>();
        parts_->blocks.reset();
    }
    if (handles_) {
        handles_->Handler.reset();
        handles_->Asm.reset();
    }
    asmParked_ = false;
    returnValue_.reset();
    binaryReturnPending_ = false;
    voidReturnPending_ = false;
    voidDescAsked_ = false;
}

}  // namespace zantro
