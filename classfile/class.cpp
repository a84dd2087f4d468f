#include "classfile/class.h"

#include <algorithm>
#include <unordered_map>

#include "classfile/environment.h"
#include "classfile/registry.h"
#include "platform/namehash.h"

namespace zantro {
namespace {

constexpr std::string_view kEnumBase = "VBA/VBEnumClass";
constexpr std::string_view kTypeBase = "VBA/VBTypeClass";

}  // namespace

jClass::jClass() : ConstantPool(std::make_unique<jConstantpool>()) {
    ConstantPool->setOwnerClass(this);
}

jClass::~jClass() = default;

std::shared_ptr<jClass> jClass::createNewJClass(bool bImported) {
    auto cls = std::make_shared<jClass>();
    cls->isImported = bImported;
    cls->NotInCache = true;
    return cls;
}

void jClass::setName(std::string_view internalName) {
    name_ = std::string(internalName);
    hashComputed_ = false;
    if (!isImported) ConstantPool->setOwner(hash());
}

void jClass::setByBinary(std::string_view thisName, std::optional<std::string_view> superName) {
    name_ = std::string(thisName);
    hashComputed_ = false;
    if (!superName) {
        superName_.clear();
        superNameCached_ = true;
        return;
    }
    setSuperClassName(*superName);
    int32_t h = platform::hashCode(superName_);
    if (h == platform::hashCode(kEnumBase)) bEnumClass = true;
    if (h == platform::hashCode(kTypeBase)) bTypeClass = true;
}

void jClass::setSignatureByBinary(std::string_view signature) { importedParts().signature = std::string(signature); }

jConstantpool& jClass::importedConstantPool() {
    if (importedParts_ && importedParts_->poolReader) {
        std::function<void(jConstantpool&)> reader = std::move(importedParts_->poolReader);
        importedParts_->poolReader = nullptr;
        reader(*ConstantPool);
    }
    return *ConstantPool;
}

const std::string& jClass::signatureText() const {
    static const std::string kNone;
    return importedParts_ ? importedParts_->signature : kNone;
}

jClass::ImportedParts& jClass::importedParts() {
    if (!importedParts_) importedParts_ = std::make_unique<ImportedParts>();
    return *importedParts_;
}

void jClass::addProtectedFinalMethod(std::string_view name, std::string_view descriptor) {
    importedParts().protectedFinals.push_back(std::string(name) + std::string(descriptor));
}

bool jClass::hasProtectedFinalMethod(std::string_view name, std::string_view descriptor) {
    readMethodsNow();
    if (!importedParts_) return false;
    const std::string wanted = std::string(name) + std::string(descriptor);
    const auto& finals = importedParts_->protectedFinals;
    return std::find(finals.begin(), finals.end(), wanted) != finals.end();
}

const std::string& jClass::CPName() {
    if (name_.empty() && Owner) {
        std::string package = Owner->PackageName();
        if (!package.empty() && package.back() != '/') package += '/';
        name_ = package + Owner->Name();
        hashComputed_ = false;
    }
    return name_;
}

std::string jClass::CPNameSimple() {
    const std::string& n = CPName();
    size_t slash = n.rfind('/');
    return slash == std::string::npos ? n : n.substr(slash + 1);
}

std::string jClass::PackageName(bool withClose) {
    if (!Owner) return "";
    std::string p = Owner->PackageName();
    if (!withClose && !p.empty() && p.back() == '/') p.pop_back();
    return p;
}

int32_t jClass::hash() {
    if (!hashComputed_) {
        const std::string& n = CPName();
        if (n.empty()) return 0;
        hash_ = platform::hashCode(n);
        hashComputed_ = true;
        if (!isImported) ConstantPool->setOwner(hash_);
    }
    return hash_;
}

std::string jClass::CPHash() { return std::to_string(hash()); }

// --- super class ---

const std::string& jClass::SuperClassName() {
    if (!superNameCached_ && Owner) {
        superName_ = Owner->SuperClass();
        superNameCached_ = true;
    }
    return superName_;
}

void jClass::setSuperClassName(std::string_view name) {
    superName_ = std::string(name);
    superNameCached_ = true;
    superHash_ = 0;
}

int32_t jClass::getSuperClassHash() {
    if (superHash_ != 0) return superHash_;
    const std::string& n = SuperClassName();
    return n.empty() ? 0 : platform::hashCode(n);
}

std::shared_ptr<jClass> jClass::lookupSuperByName(bool reportMissing) {
    jClassRegistry* reg = currentRegistry();
    if (reg && superHash_ != 0)
        if (auto found = reg->getClassByHash(superHash_, false, true, true)) return found;
    std::string n = SuperClassName();
    if (n.empty()) return nullptr;
    std::shared_ptr<jClass> found = reg ? reg->getClassByName(n, false, true, true, true) : nullptr;
    if (found) {
        superHash_ = found->hash();
        return found;
    }
    if (reportMissing) classfileCompileError(this, "GLOBAL::MISSING_BASECLASS", {n});
    return nullptr;
}

std::shared_ptr<jClass> jClass::SuperClass() { return lookupSuperByName(Handler != nullptr || Owner != nullptr); }

void jClass::setSuperClass(const std::shared_ptr<jClass>& superClass) {
    if (!superClass) return;
    superHash_ = superClass->hash();
    superName_ = superClass->CPName();
    superNameCached_ = true;
}

// --- interfaces ---

void jClass::addInterface(std::string_view className) {
    for (const auto& i : interfaces_)
        if (i == className) return;
    interfaces_.emplace_back(className);
}

void jClass::addClassInterface(std::string_view name) {
    // Most names come again through several interfaces: a name the list holds makes no copy.
    if (!name.empty() && !supertypes_.contains(name)) supertypes_.add(name, std::make_shared<std::string>(name));
}

void jClass::addClassInterfaceByClass(const std::shared_ptr<jClass>& cls) {
    if (!cls) return;
    addClassInterface(cls->CPName());
    if (cls.get() == this) return;
    for (const auto& n : cls->getClassInterfaces().items()) addClassInterface(*n);
}

void jClass::addClassInterfaceByBinary(std::string_view name) {
    jClassRegistry* reg = currentRegistry();
    if (!reg || name.empty()) return;
    addClassInterfaceByClass(reg->getClassByName(name, true, true, true, true));
}

const NamedList<std::string, true>& jClass::getClassInterfaces() {
    if (supertypesFilled_) return supertypes_;
    supertypesFilled_ = true;
    if (auto super = SuperClass(); super && super.get() != this) {
        addClassInterface(super->CPName());
        for (const auto& n : super->getClassInterfaces().items()) addClassInterface(*n);
    }
    addClassInterface(CPName());
    jClassRegistry* reg = currentRegistry();
    for (const auto& i : interfaces_) {
        addClassInterface(i);
        if (auto iface = reg ? reg->getClassByName(i, false, true, true, true) : nullptr; iface && iface.get() != this)
            addClassInterfaceByClass(iface);
    }
    return supertypes_;
}

bool jClass::isZantroControl() {
    const auto& s = getClassInterfaces();
    return s.contains("VB/IZantroClass") || s.contains("VB/IZantroControl");
}

bool jClass::isMetInHive(const jMethodPtr& interfaceMethod) {
    if (!interfaceMethod || interfaceMethod->isConstructor) return true;
    auto pool = getMetPoolByHash(platform::hashCode(interfaceMethod->PoolName()));
    if (!pool) return false;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        auto m = pool->Item(i);
        if (m && m->CPDesc() == interfaceMethod->CPDesc()) {
            m->setCPName(interfaceMethod->CPName());
            return true;
        }
    }
    return false;
}

namespace {

// How the program writes a procedure that implements an interface's method, in the language's types:
// "Public Function compare(ByVal a As Object, ByVal b As Object) As Integer".
std::string procedureForm(jMethod& m, IClassResolver* classes) {
    const JVarType result = m.returnVarStruct();
    const bool sub = result.Typ == JVOID;
    std::string form = std::string(sub ? "Public Sub " : "Public Function ") + std::string(m.PoolName()) + "(";
    const std::vector<JVarType>& params = m.getParamAsVarType();
    for (size_t k = 0; k < params.size(); ++k) {
        if (k > 0) form += ", ";
        const bool array = params[k].iAryDim >= 0;
        form += std::string(params[k].bByJava && array ? "ByJava " : "ByVal ") + static_cast<char>('a' + k % 26);
        form += std::string(array ? "()" : "") + " As " + getVarTypeName(params[k], true, false, false, classes);
    }
    form += ")";
    if (!sub) form += " As " + getVarTypeName(result, true, true, false, classes);
    return form;
}

constexpr int32_t kAccPublic = 0x0001;

// The class's procedure that has the interface method's name and form (the one isMetInHive found).
jMethodPtr implementationOf(jClass& cls, jMethod& interfaceMethod) {
    auto pool = cls.getMetPoolByHash(platform::hashCode(interfaceMethod.PoolName()));
    for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
        auto m = pool->Item(i);
        if (m && m->CPDesc() == interfaceMethod.CPDesc()) return m;
    }
    return nullptr;
}

// Whether the class inherits from a class file a final method of that very name and descriptor: one its
// own could not take the place of, so the JVM would refuse the class (or the interface) that declares it.
bool inheritsFinalJavaMethod(jClass& cls, const std::string& name, const std::string& descriptor) {
    jClassPtr keep;
    jClass* parent = cls.SuperClass().get();
    for (int depth = 0; parent && parent != &cls && depth < 64; ++depth) {
        if (parent->isImported) {
            if (parent->hasProtectedFinalMethod(name, descriptor)) return true;
            jMethodPoolPtr pool = parent->getMetPoolByHash(platform::hashCode(name));
            for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
                jMethodPtr m = pool->Item(i);
                if (m && m->isImported && m->bFinal && !m->bStatic && m->CPName() == name && m->CPDesc() == descriptor)
                    return true;
            }
        }
        keep = parent->SuperClass();
        parent = keep.get();
    }
    return false;
}

}  // namespace

bool jClass::checkInterfaces() {
    auto& env = classfileEnvironment();
    if (env.compileError) return true;
    jClassRegistry* reg = currentRegistry();
    if (!reg) return true;
    for (const auto& name : interfaces_) {
        auto iface = reg->getClassByName(name, isImported, true, true, true);
        if (!iface) {
            classfileCompileError(this, "GLOBAL::MISSING_CLASS", {name});
            return false;
        }
        for (const auto& pool : iface->getMethodHive().items()) {
            for (int32_t i = 1; i <= pool->Count(); ++i) {
                auto m = pool->Item(i);
                // A Java interface's default and static methods bring their own code (Iterator's
                // forEachRemaining): only its abstract ones ask for a procedure of the class.
                if (!m || (m->isImported && !m->bAbstract)) continue;
                // A procedure of the program's interface that Java's method of the class would answer:
                // one Java keeps to itself (a window's setAlwaysOnTop), or Java's where the class declares
                // none of its own, would run Java's instead of the program's.
                if (!iface->isImported) {
                    jMethodPtr own = implementationOf(*this, *m);
                    if (inheritsFinalJavaMethod(*this, m->CPName(), m->CPDesc()) || (own && own->isImported)) {
                        classfileCompileError(this, "CHECKINTERFACE::JAVAS_METHOD",
                                              {std::string(m->PoolName()),
                                               iface->CPName().substr(iface->CPName().rfind('/') + 1)});
                        return false;
                    }
                }
                if (isMetInHive(m)) {
                    // The JVM calls an interface's method only on a public procedure of the object: a
                    // Private, Friend or Static one of that form would fail at the call. One declared
                    // without an access word (as the editor writes the interface's procedures) is Public,
                    // as it is in classic Visual Basic.
                    jMethodPtr own = implementationOf(*this, *m);
                    if (own && own->myAttribute == JNothing && !own->bStatic) own->myAttribute = JPublic;
                    if (!own || ((own->getCPAccess() & kAccPublic) != 0 && !own->bStatic)) continue;
                    classfileCompileError(this, "CHECKINTERFACE::NOT_PUBLIC",
                                          {std::string(own->PoolName()),
                                           iface->CPName().substr(iface->CPName().rfind('/') + 1),
                                           procedureForm(*m, reg)});
                    return false;
                }
                // Asked only where the procedures can be added (a code editor is there): a build from the
                // command line printed the question into its log, where nobody can answer it.
                const bool add = env.offerInterfaceMethods &&
                                 classfileShowMessage(classfileMessageText("INTERFACE_NOT_IMPLEMENTED", {iface->CPName()}),
                                                      kMsgCritical | kMsgYesNo) == kMsgAnswerYes;
                if (add && env.offerInterfaceMethods(*this, *iface))
                    classfileCompileError(this, "CHECKINTERFACE::NEW_METHODS_FOUND_RESTART", {});
                else
                    classfileCompileError(this, "CHECKINTERFACE::MISSING_METHODS",
                                          {iface->CPName().substr(iface->CPName().rfind('/') + 1),
                                           procedureForm(*m, reg)});
                return false;
            }
        }
    }
    return true;
}

// --- methods ---

jMethodPtr jClass::createMethod(std::string_view name, std::string_view descriptor, bool thisLater) {
    auto m = std::make_shared<jMethod>();
    m->createInstances(shared_from_this());
    ConstantPool->addItemMethod(name, descriptor, CPName());
    m->setCPName(name);
    m->setCPDesc(descriptor);
    m->myAttribute = JPublic;
    if (thisLater) m->deferThisVariable();
    else m->createThisVariable();
    if (!name.empty()) {
        m->isEvent = name.front() == '_';
        m->isProperty = name.front() == '$';
        m->isConstructor = name.front() == '<';
    }
    addMethod(m);
    return m;
}

void jClass::readMethodsNow() {
    if (!importedParts_ || !importedParts_->methodReader) return;
    std::function<void(jClass&)> reader = std::move(importedParts_->methodReader);
    importedParts_->methodReader = nullptr;
    readingMethods_ = true;
    reader(*this);
    readingMethods_ = false;
}

bool jClass::addMethod(const jMethodPtr& m) {
    if (!m) return false;
    readMethodsNow();
    bool result = fileMethod(m);
    if (m->isEvent) {
        events_.add(m->CPName(), m);
        return result;
    }
    if (m->CPName().empty()) return result;
    if (m->isConstructor && bInterface) return result;
    auto pool = poolByName(m->PoolName());
    if (!pool) {
        pool = std::make_shared<jMethodPool>();
        pools_.add(m->PoolName(), pool);
    }
    return pool->addMethod(m);
}

bool jClass::fileMethod(const jMethodPtr& m) {
    bool result = true;
    if (m->OwnerClassHash() == 0) m->setOwnerClass(*this);
    if (m->bStatic && !readingMethods_)
        if (jClassRegistry* reg = currentRegistry()) result = reg->addStaticMethod(m, isImported);
    if (!isImported) ownMethods_.push_back(m);
    return result;
}

void jClass::releaseWrittenState() {
    for (const jMethodPtr& method : ownMethods_) {
        if (method && !method->isImported) method->releaseWrittenState();
    }
    if (ConstantPool) ConstantPool->release();
    releaseMethodIndex();
}

namespace {

// Two procedures of one name and parameters, unless one is a Property Get and the other its Let or Set:
// the Let's overload that leaves an Optional argument out may take what the Get takes (X(v) beside X(i)).
bool sameProcedure(jMethod& a, jMethod& b) {
    if (a.CPHash() != b.CPHash() || a.CPDescParamOnly() != b.CPDescParamOnly()) return false;
    return !(a.isProperty && b.isProperty && a.bPropertyGET != b.bPropertyGET);
}

}  // namespace

bool jClass::isMethodDefined(const jMethodPtr& m) const {
    if (!m) return false;
    // A class of a few methods is searched along them: an index for each of many small classes
    // cost more memory than the scans cost time.
    constexpr size_t kScannedMethods = 16;
    if (ownIndexed_ == 0 && ownMethods_.size() <= kScannedMethods) {
        int found = 0;
        for (const jMethodPtr& own : ownMethods_)
            if (sameProcedure(*own, *m)) ++found;
        return found > 1;
    }
    // The own methods by name hash, grown by the methods added since the last look: a class of many
    // procedures asks this once per procedure, and a scan of all of them each time made that quadratic.
    for (; ownIndexed_ < ownMethods_.size(); ++ownIndexed_) {
        jMethod* own = ownMethods_[ownIndexed_].get();
        if (!ownByHash_) ownByHash_ = std::make_unique<std::unordered_map<int32_t, std::vector<jMethod*>>>();
        (*ownByHash_)[own->CPHash()].push_back(own);
    }
    const int32_t hash = m->CPHash();
    if (!ownByHash_) return false;
    auto it = ownByHash_->find(hash);
    if (it == ownByHash_->end()) return false;
    int found = 0;
    for (jMethod* own : it->second)
        if (sameProcedure(*own, *m)) ++found;
    return found > 1;
}

void jClass::ImportSuperMethods() {
    readMethodsNow();
    if (importedMethods_ || bTypeClass) return;
    importedMethods_ = true;
    // An inherited set is filed as it is, shared with the class it came from. An interface inherits from
    // Object and then from its first interface: a set shared from the first that the second adds to is
    // made this class's own first, leaving the shared one (Object's equals, say) as it was. The own sets
    // are those filed before the inherited ones.
    const size_t ownCount = pools_.size();
    std::vector<std::pair<const jMethodPool*, jMethodPoolPtr>> madeOwn;
    auto merge = [&](jClass& from) {
        const auto& inherited = from.getMethodHive();
        // Room for the inherited sets and the few generated methods that come later (initialisers).
        pools_.reserve(pools_.size() + inherited.size() + 2);
        for (const auto& pool : inherited.items()) {
            if (pool->isConstructor()) continue;
            auto mine = pools_.byName(pool->Name());
            if (!mine) {
                pools_.add(pool->Name(), pool);
                continue;
            }
            if (mine == pool) continue;
            if (pools_.positionOf(pool->Name()) >= ownCount) {
                auto made = std::find_if(madeOwn.begin(), madeOwn.end(),
                                         [&](const auto& m) { return m.first == mine.get(); });
                if (made == madeOwn.end()) made = madeOwn.insert(madeOwn.end(), {mine.get(), mine->copy()});
                mine = made->second;
            }
            mine->addMethodPool(pool);
        }
    };
    auto super = SuperClass();
    if (super && super.get() != this && super->isImported && !isImported && !bInterface) {
        // An imported class's list is complete once read (its own inherited sets filed when it is
        // asked for it here): it is looked up instead of copied into every class that extends it.
        const auto& inherited = super->getMethodHive();
        for (const auto& pool : inherited.items()) {
            if (pool->isConstructor()) continue;
            auto mine = pools_.byName(pool->Name());
            if (mine && mine != pool) mine->addMethodPool(pool);
        }
        inheritedFrom_ = super;
        inheritedCount_ = static_cast<uint32_t>(inherited.size());
        ownBeforeImport_ = static_cast<uint32_t>(pools_.size());
        importInterfaceDefaults();
        return;
    }
    if (super && super.get() != this) merge(*super);
    if (!bInterface) {
        importInterfaceDefaults();
        return;
    }
    jClassRegistry* reg = currentRegistry();
    if (!reg) return;
    for (const auto& n : getClassInterfaces().items()) {
        auto other = reg->getClassByName(*n, false, true, true, true);
        if (other && other.get() != this && other->bInterface) {
            merge(*other);
            break;
        }
    }
    if (madeOwn.empty()) return;
    NamedList<jMethodPool> filed;
    filed.reserve(pools_.size());
    for (const auto& pool : pools_.items()) {
        auto own = std::find_if(madeOwn.begin(), madeOwn.end(), [&](const auto& m) { return m.first == pool.get(); });
        filed.add(pool->Name(), own == madeOwn.end() ? pool : own->second);
    }
    pools_ = std::move(filed);
}

// A Java interface's default methods are methods of every class that implements it (ArrayList's stream,
// Random's nextInt(int, int), reversed of a program's Comparator). They are filed after the overloads the
// class has of its own or inherits, and one of the same parameters as those is left out: the class's
// own wins. The sets of the class's names are made anew, never changed: they may be shared.
void jClass::importInterfaceDefaults() {
    jClassRegistry* reg = currentRegistry();
    if (!reg || bTypeClass) return;
    std::vector<jMethodPtr> defaults;
    for (const auto& n : getClassInterfaces().items()) {
        auto iface = reg->getClassByName(*n, false, true, true, true);
        if (!iface || iface.get() == this || !iface->bInterface || !iface->isImported) continue;
        const int32_t owner = iface->hash();
        // The interface's own methods as read, without its inherited sets: every interface above it is
        // in the list as well, and filing an interface's sets here would link them in another order.
        iface->readMethodsNow();
        for (const auto& pool : iface->pools_.items()) {
            for (int32_t i = 1; i <= pool->CountInternal(); ++i) {
                jMethodPtr m = pool->Item(i);
                if (m && m->OwnerClassHash() == owner && m->isImported && !m->bAbstract && !m->bStatic &&
                    !m->isConstructor && m->myAttribute == JPublic)
                    defaults.push_back(std::move(m));
            }
        }
    }
    if (defaults.empty()) return;
    fileInheritedPools();
    auto parameters = [](const jMethod& m) {
        const std::string& desc = m.CPDesc();
        return std::string_view(desc).substr(0, desc.find(')'));
    };
    std::unordered_map<std::string, jMethodPoolPtr> made;
    for (const jMethodPtr& d : defaults) {
        const std::string name(d->PoolName());
        jMethodPoolPtr present = pools_.byName(name);
        // A property or event of the program's class keeps its name.
        if (present && (present->isProperty() || present->isEvent())) continue;
        jMethodPoolPtr& pool = made[name];
        if (!pool) {
            pool = std::make_shared<jMethodPool>();
            for (int32_t i = 1; present && i <= present->Count(); ++i) pool->addMethod(present->Item(i));
        }
        bool declared = false;
        for (int32_t i = 1; i <= pool->Count() && !declared; ++i)
            declared = pool->Item(i) && parameters(*pool->Item(i)) == parameters(*d);
        if (!declared) pool->addMethod(d);
    }
    NamedList<jMethodPool> filed;
    filed.reserve(pools_.size() + made.size());
    for (const auto& pool : pools_.items()) {
        auto replaced = made.find(std::string(pool->Name()));
        if (replaced == made.end() || !replaced->second) {
            filed.add(pool->Name(), pool);
            continue;
        }
        filed.add(pool->Name(), replaced->second);
        replaced->second.reset();
    }
    for (const jMethodPtr& d : defaults) {
        auto added = made.find(std::string(d->PoolName()));
        if (added == made.end() || !added->second) continue;
        filed.add(added->first, added->second);
        added->second.reset();
    }
    pools_ = std::move(filed);
}

void jClass::makePendingDefaultConstructor() {
    if (!constructorPending_) return;
    constructorPending_ = false;
    if (const auto& make = classfileEnvironment().makeDefaultConstructor) make(*this);
}

const NamedList<jMethodPool>& jClass::getMethodHive() {
    makePendingDefaultConstructor();
    ImportSuperMethods();
    fileInheritedPools();
    return pools_;
}

bool jClass::isFiledInherited(size_t position, const jMethodPoolPtr& pool) const {
    return position < inheritedCount_ && !pool->isConstructor() && pools_.positionOf(pool->Name()) >= ownBeforeImport_;
}

jMethodPoolPtr jClass::poolByName(std::string_view name) const {
    if (auto own = pools_.byName(name)) return own;
    if (!inheritedFrom_) return nullptr;
    const NamedList<jMethodPool>& inherited = inheritedFrom_->pools_;
    size_t position = inherited.positionOf(name);
    if (position == SIZE_MAX) return nullptr;
    auto pool = inherited.item(position + 1);
    return pool && isFiledInherited(position, pool) ? pool : nullptr;
}

jMethodPoolPtr jClass::poolByHash(int32_t nameHash) const {
    if (!inheritedFrom_) return pools_.byHash(nameHash);
    const size_t before = ownBeforeImport_;
    if (auto own = pools_.firstByHash(nameHash, [before](size_t position, const jMethodPoolPtr&) { return position < before; }))
        return own;
    if (auto inherited = inheritedFrom_->pools_.firstByHash(
            nameHash, [this](size_t position, const jMethodPoolPtr& pool) { return isFiledInherited(position, pool); }))
        return inherited;
    return pools_.firstByHash(nameHash, [before](size_t position, const jMethodPoolPtr&) { return position >= before; });
}

jMethodPoolPtr jClass::poolByHashWhere(int32_t nameHash, const std::function<bool(const jMethodPool&)>& accept) const {
    auto takes = [&](const jMethodPoolPtr& pool) { return pool && accept(*pool); };
    if (!inheritedFrom_) return pools_.firstByHash(nameHash, [&](size_t, const jMethodPoolPtr& pool) { return takes(pool); });
    if (auto own = pools_.firstByHash(nameHash, [&](size_t, const jMethodPoolPtr& pool) { return takes(pool); })) return own;
    return inheritedFrom_->pools_.firstByHash(nameHash, [&](size_t position, const jMethodPoolPtr& pool) {
        return isFiledInherited(position, pool) && takes(pool);
    });
}

// The list as it is filed when inherited sets are copied: own sets from before, the inherited ones, own
// sets from after.
void jClass::fileInheritedPools() {
    if (!inheritedFrom_) return;
    NamedList<jMethodPool> filed;
    auto own = pools_.items();
    auto inherited = inheritedFrom_->pools_.items();
    filed.reserve(own.size() + inheritedCount_);
    for (size_t i = 0; i < ownBeforeImport_ && i < own.size(); ++i) filed.add(own[i]->Name(), own[i]);
    for (size_t i = 0; i < inheritedCount_ && i < inherited.size(); ++i)
        if (isFiledInherited(i, inherited[i])) filed.add(inherited[i]->Name(), inherited[i]);
    for (size_t i = ownBeforeImport_; i < own.size(); ++i) filed.add(own[i]->Name(), own[i]);
    pools_ = std::move(filed);
    inheritedFrom_.reset();
    inheritedCount_ = 0;
    ownBeforeImport_ = 0;
}

void jClass::ImportSuperEvents() {
    readMethodsNow();
    if (importedEvents_ || bTypeClass) return;
    importedEvents_ = true;
    auto super = SuperClass();
    if (!super || super.get() == this) return;
    for (const auto& e : super->getMethodHiveEvent().items()) events_.add(e->CPName(), e);
}

const NamedList<jMethod>& jClass::getMethodHiveEvent() {
    ImportSuperEvents();
    return events_;
}

jMethodPoolPtr jClass::getMetPoolByHash(int32_t nameHash) {
    makePendingDefaultConstructor();
    ImportSuperMethods();
    return poolByHash(nameHash);
}

jMethodPoolPtr jClass::getMetPoolByHashWhere(int32_t nameHash, const std::function<bool(const jMethodPool&)>& accept) {
    makePendingDefaultConstructor();
    ImportSuperMethods();
    return poolByHashWhere(nameHash, accept);
}

jMethodPoolPtr jClass::getMetPoolByHashChecked(int32_t nameHash) {
    auto pool = getMetPoolByHash(nameHash);
    if (pool && (pool->isEvent() || pool->isProperty())) return nullptr;
    return pool;
}

jMethodPtr jClass::getMethodByHash(int32_t nameHash) {
    auto pool = getMetPoolByHash(nameHash);
    return pool ? pool->getMethodWithOutParam() : nullptr;
}

jMethodPtr jClass::getEventMethodByHash(int32_t nameHash) {
    ImportSuperEvents();
    return events_.byHash(nameHash);
}

jMethodPoolPtr jClass::getConstructorMethods() {
    makePendingDefaultConstructor();
    readMethodsNow();
    return poolByName("<init>");
}

jMethodPtr jClass::getMethodByLine(int32_t srcLine) const {
    for (const auto& m : ownMethods_)
        if (m->StartRealSrcLine <= srcLine && srcLine <= m->EndRealSrcLine) return m;
    return nullptr;
}

ReturnProperty propertyOfPool(const jMethodPoolPtr& pool) {
    ReturnProperty r;
    if (!pool || !pool->isProperty()) return r;
    r.bFound = true;
    // A Property Set is declared as a Let, so a set may hold a Get, a Let and a Set in any order: every
    // overload is looked at, the first of each kind is taken (a store chooses among the Lets by the value's
    // type), and the later of the two gives the property's type.
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        auto m = pool->Item(i);
        if (!m || !m->isProperty) continue;
        if (m->returnTyp() == JVOID ? r.PropLet != nullptr : r.PropGet != nullptr) continue;
        if (m->returnTyp() == JVOID) {
            r.PropLet = m;
            r.PropVar = m->getLastParam();
            r.PropParam = m->getPropertyCount() > 0;
        } else {
            r.PropGet = m;
            r.PropVar = m->returnVarStruct();
            r.PropParam = m->getPropertyCount() > -1;
        }
    }
    return r;
}

ReturnProperty jClass::getPropertyByHash(int32_t nameHash) { return propertyOfPool(getMetPoolByHash(nameHash)); }

void jClass::transferMethodPoolToSimple() {
    readMethodsNow();
    if (!isImported || !ownMethods_.empty()) return;
    int32_t h = hash();
    for (const auto& pool : pools_.items()) {
        auto first = pool->Item(1);
        if (first && first->OwnerClassHash() == h) ownMethods_.push_back(first);
    }
}

void jClass::ResetFrameworkClass() {
    jClassRegistry* reg = currentRegistry();
    auto reset = [&](const jMethodPtr& m) {
        if (m->bStatic && reg) reg->addStaticMethod(m, isImported);
        m->bDisolvedParam = false;
        m->resetDissolvedReturnValue();
    };
    if (importedParts_ && importedParts_->methodReader) {
        // Methods not read yet are as new: only the statics read with the class are known by name, and
        // reading the rest now would read every method of every framework class a build names.
        if (importedParts_->staticsBeforeReading)
            for (const auto& m : *importedParts_->staticsBeforeReading) reset(m);
    } else {
        fileInheritedPools();
        for (const auto& pool : pools_.items()) {
            for (int32_t i = 1; i <= pool->CountInternal(); ++i) {
                if (auto m = pool->Item(i)) reset(m);
            }
        }
    }
    for (const auto& f : ownFields_.items()) {
        if (f->bStatic && reg) reg->addStaticField(f, isImported);
        f->bDissolved = false;
    }
}

// --- generated methods ---

jMethodPtr jClass::makeGeneratedMethod(std::string_view name, std::string_view descriptor) {
    auto m = createMethod(name, descriptor);
    m->setVoidReturn();
    return m;
}

void jClass::createMethod_ClassInit(bool bForce) {
    if (!bForce && !bStatic) return;
    if (clinit_) return;
    auto m = std::make_shared<jMethod>();
    m->createInstances(shared_from_this());
    m->myAttribute = JPublic;
    m->bStatic = bStatic;
    m->setCPName("<clinit>");
    m->isConstructor = true;
    m->setCPDesc("()V");
    m->setVoidReturn();
    clinit_ = m;
    // Written with the class's methods, but never filed under its name: no call names it, and only the
    // class asks for it (getCINIT). A build of many small sources makes one for every module.
    readMethodsNow();
    fileMethod(m);
    m->createThisVariable();
    ConstantPool->addItemString("<clinit>");
}

jMethodPtr jClass::getInitVarMethod() {
    if (initVars_) return initVars_;
    if (bEnumClass || bTypeClass || bStatic || bInterface) return nullptr;
    std::string name = "initVars";
    while (getMetPoolByHash(platform::hashCode(name))) name += "I";
    initVars_ = makeGeneratedMethod(name, "()V");
    initVars_->myAttribute = JPrivate;
    initVars_->isBuildsOwn = true;
    return initVars_;
}

jMethodPtr jClass::getVarInitMethod() {
    if (bStatic) {
        createMethod_ClassInit();
        return clinit_;
    }
    if (bEnumClass || bTypeClass) {
        auto ctors = getConstructorMethods();
        return ctors ? ctors->Item(1) : nullptr;
    }
    return getInitVarMethod();
}

jMethodPtr jClass::getConstructorMethod() {
    if (bStatic) {
        createMethod_ClassInit();
        return clinit_;
    }
    auto ctors = getConstructorMethods();
    return ctors ? ctors->Item(1) : nullptr;
}

// --- fields ---

bool jClass::addVariable(const jVariablePtr& field) {
    if (!field) return false;
    if (field->myAttribute == JPublic && field->bStatic)
        if (jClassRegistry* reg = currentRegistry()) reg->addStaticField(field, isImported);
    if (field->OwnerClassHash() == 0) field->setOwner(hash());
    if (!ownFields_.add(field->CPName(), field)) return false;
    allFields_.add(field->CPName(), field);
    return true;
}

void jClass::ImportSuperFields() {
    if (importedFields_ || bTypeClass) return;
    importedFields_ = true;
    auto super = SuperClass();
    if (!super || super.get() == this) return;
    super->ImportSuperFields();
    for (const auto& f : super->getFieldHive().items())
        if (f->myAttribute == JPublic) allFields_.add(f->CPName(), f);
}

jVariablePtr jClass::getFieldByHash(int32_t nameHash) {
    ImportSuperFields();
    return allFields_.byHash(nameHash);
}

jVariablePtr jClass::getInterfaceConstantByHash(int32_t nameHash) {
    jClassRegistry* reg = currentRegistry();
    if (!reg) return nullptr;
    for (const auto& name : getClassInterfaces().items()) {
        auto iface = reg->getClassByName(*name, false, true, true, true);
        if (!iface || iface.get() == this || !iface->bInterface) continue;
        auto f = iface->getFieldHiveInternal().byHash(nameHash);
        if (f && f->myAttribute == JPublic && f->bStatic) return f;
    }
    return nullptr;
}

jVariablePtr jClass::getHelpVariable(const JVarType& type, std::string_view name) {
    for (const auto& f : ownFields_.items()) {
        if (!f->bHilfsVariable || f->bHilfsVariable_InUse || f->Typ() != type.Typ) continue;
        if (!name.empty() && f->CPName() != name) continue;
        f->bHilfsVariable_InUse = true;
        return f;
    }
    auto field = std::make_shared<jVariable>();
    field->setVarStruct(type);
    // "$" keeps the name apart from every field the program declares.
    std::string fieldName = name.empty() ? "$h" + std::to_string(helpCounter_ + 1) : std::string(name);
    while (getFieldByHash(platform::hashCode(fieldName))) {
        ++helpCounter_;
        fieldName = "$h" + std::to_string(helpCounter_ + 1);
    }
    field->setCPName(fieldName);
    field->setOwner(hash());
    field->bStatic = bStatic;
    field->myAttribute = JPrivate;
    field->bHilfsVariable = true;
    field->bHilfsVariable_InUse = true;
    bool added = addVariable(field);
    ++helpCounter_;
    if (!added) return nullptr;
    if (auto& hook = classfileEnvironment().initHelperField) hook(*this, *field);
    return field;
}

int32_t jClass::addEventVarName(std::string_view varName) {
    eventVarNames_.add(varName, std::make_shared<std::string>(varName));
    return static_cast<int32_t>(eventVarNames_.size());
}

// --- class file identity ---

int32_t jClass::CPAccess() {
    constexpr int32_t kPublic = 0x0001, kSuper = 0x0020, kInterface = 0x0200, kAbstract = 0x0400;
    if (bStatic) return kPublic | kSuper;
    if (bInterface) return kPublic | kInterface | kAbstract;
    return kPublic | kSuper;
}

void jClass::setCPAccess(int32_t flags) {
    if (flags & 0x0200) bInterface = true;
    bFinal = (flags & 0x0010) != 0;
    bPublic = (flags & 0x0001) != 0;
}

int32_t jClass::CPIndex(jConstantpool& pool) { return pool.addItemClass(CPName()); }

void jClass::Destroy() {
    if (importedParts_) importedParts_->methodReader = nullptr;
    for (const auto& m : ownMethods_) m->Destroy();
    ownMethods_.clear();
    ownByHash_.reset();
    ownIndexed_ = 0;
    pools_ = NamedList<jMethodPool>();
    inheritedFrom_.reset();
    inheritedCount_ = 0;
    ownBeforeImport_ = 0;
    events_ = NamedList<jMethod>();
    ownFields_ = NamedList<jVariable>();
    allFields_ = NamedList<jVariable>();
    Owner.reset();
    clinit_.reset();
    initVars_.reset();
    Handler.reset();
}

}  // namespace zantro
