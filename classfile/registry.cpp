/*
 * Keeps the classes and static members that names resolve to, in separate lists for the project
 * and for imports. Lookups go by name hash, try the project before the imports, and may call an
 * importer for a class not yet filed. Lookups that can reach imported entries, and additions to
 * the imported lists, are also reported through the asked and provided calls; ImportsBefore
 * compares such journals to tell whether earlier imports could alter what a run found. Changes to
 * the class lists renew a stamp.
 */
#include "classfile/registry.h"

#include <atomic>

#include "classfile/connector.h"
#include "classfile/environment.h"
#include "platform/namehash.h"

namespace zantro {

// The pointer is borrowed: the environment keeps the registry, and replacing it there leaves
// earlier results dangling.
jClassRegistry* currentRegistry() { return classfileEnvironment().registry.get(); }

uint64_t ClassListStamp::next() {
    static std::atomic<uint64_t> last{0};
    // The first value handed out is 1. Relaxed order is enough, as threads need distinct numbers
    // from the counter and no ordering of other data.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Both lists are replaced together, so that full and simple names keep describing the same set of
// classes.
void jClassRegistry::setImplementedClasses(NamedList<jClass> classes, NamedList<jClass> simpleNames) {
    implementedClasses_ = std::move(classes);
    implementedClassesSimple_ = std::move(simpleNames);
    classStamp_.renew();
}

// The imported lists and the descriptor cache stay, so a project can be loaded anew without
// importing again.
void jClassRegistry::clearProjectClasses() {
    projectClasses_ = NamedList<jClass>();
    projectClassesSimple_ = NamedList<jClass>();
    staticMethods_ = NamedList<jMethodPool>();
    staticFields_ = NamedList<jVariable>();
    classStamp_.renew();
}

void jClassRegistry::clearAllClasses() {
    clearProjectClasses();
    implementedClasses_ = NamedList<jClass>();
    implementedClassesSimple_ = NamedList<jClass>();
    staticMethodsImport_ = NamedList<jMethodPool>();
    staticFieldsImport_ = NamedList<jVariable>();
    descriptors_ = DescriptorCache();
}

void ImportsBefore::add(const ImportJournal& journal) {
    statics_.insert(journal.staticsProvided.begin(), journal.staticsProvided.end());
    // The first name filed under a hash stays; a later journal with the same hash does not replace
    // it.
    for (const auto& [hash, name] : journal.classesProvided) classes_.try_emplace(hash, name);
}

bool ImportsBefore::unchangedFor(const ImportJournal& journal) const {
    // A static member name filed by an earlier import would have joined what the run found under it.
    for (int32_t hash : journal.staticsAsked) {
        if (statics_.count(hash) != 0) return false;
    }
    for (const auto& [hash, name] : journal.classesAsked) {
        auto it = classes_.find(hash);
        // The same class under the hash does no harm, since the run would have found it anyway;
        // only a different name there could have changed the result.
        if (it != classes_.end() && it->second != name) return false;
    }
    return true;
}

jClassPtr jClassRegistry::getClassByHash(int32_t hash, bool bImported, bool bIncludeSimple,
                                         bool bIncludeImplemented) const {
    jClassPtr found = findClassByHash(hash, bImported, bIncludeSimple, bIncludeImplemented);
    // Only a lookup that may reach imported classes depends on earlier imports, so a project-only
    // one is not reported. A miss is reported too, with a null class.
    if (bIncludeImplemented && hash != 0) askedClass(hash, found);
    return found;
}

jClassPtr jClassRegistry::findClassByHash(int32_t hash, bool bImported, bool bIncludeSimple,
                                          bool bIncludeImplemented) const {
    // Hash 0 stands for no class, which is also what findClassByName returns for a miss.
    if (hash == 0) return nullptr;
    if (!bImported)
        if (auto c = projectClasses_.byHash(hash)) return c;
    if (bIncludeImplemented)
        if (auto c = implementedClasses_.byHash(hash)) return c;
    // Simple names come after both lists of full names, so an imported class filed by its full
    // name wins over a project class that matches only by its simple name.
    if (bIncludeSimple && !bImported)
        if (auto c = projectClassesSimple_.byHash(hash)) return c;
    if (bIncludeSimple && bIncludeImplemented)
        if (auto c = implementedClassesSimple_.byHash(hash)) return c;
    return nullptr;
}

jClassPtr jClassRegistry::getClassByName(std::string_view name, bool bImported, bool bSearchForClass,
                                         bool bIncludeSimple, bool bIncludeImplemented) {
    if (name.empty()) return nullptr;
    int32_t h = platform::hashCode(name);
    jClassPtr result = findClassByHash(h, bImported, bIncludeSimple, bIncludeImplemented);
    // A class read from the class path now is the one an earlier import would have filed: only what the
    // lookup found in the end counts.
    if (!result && bIncludeImplemented && bSearchForClass && importer_) {
        // Counts the depth of running imports, as the importer may come back here for further
        // classes. The destructor lowers it again even when the importer throws.
        struct Importing {
            int& depth;
            explicit Importing(int& d) : depth(d) { ++depth; }
            ~Importing() { --depth; }
        };
        jClassPtr imported;
        {
            Importing importing(importing_);
            imported = importer_(name);
        }
        if (imported) {
            // Searching again lets the usual list order decide. The importer's own result serves
            // only when it filed nothing under this hash.
            result = findClassByHash(h, bImported, bIncludeSimple, true);
            if (!result) result = imported;
        }
    }
    if (bIncludeImplemented) askedClass(h, result);
    return result;
}

void jClassRegistry::addClass(const jClassPtr& cls, bool bImport, bool addSimpleName) {
    if (!cls) return;
    // The lists keep the first class added under a name, so a second one with the same name is not
    // stored.
    classStamp_.renew();
    (bImport ? implementedClasses_ : projectClasses_).add(cls->CPName(), cls);
    if (bImport) providedClass(cls->CPName(), cls);
    if (addSimpleName) addClassNameSimple(cls, bImport);
}

void jClassRegistry::addClassAlternate(const jClassPtr& cls, std::string_view alternateName) {
    if (!cls) return;
    classStamp_.renew();
    // Alternate names go to the imported list only; there is no counterpart for project classes.
    implementedClasses_.add(alternateName, cls);
    providedClass(alternateName, cls);
}

void jClassRegistry::addClassNameSimple(const jClassPtr& cls, bool bImport) {
    if (!cls) return;
    std::string simple = cls->CPNameSimple();
    // Equal lengths mean the class has no package part, so its simple name would only repeat the
    // full one.
    if (simple.size() == cls->CPName().size()) return;
    classStamp_.renew();
    (bImport ? implementedClassesSimple_ : projectClassesSimple_).add(simple, cls);
    if (bImport) providedClass(simple, cls);
}

bool jClassRegistry::addStaticMethod(const jMethodPtr& method, bool bImport) {
    if (!method || method->CPName().empty()) return false;
    auto& registry = bImport ? staticMethodsImport_ : staticMethods_;
    if (bImport) providedStatic(method->PoolName());
    // Static methods of different classes that share a name meet in one pool, where they become
    // overloads of each other. The result is false when that pool already has the descriptor.
    auto pool = registry.byName(method->PoolName());
    if (!pool) {
        pool = std::make_shared<jMethodPool>();
        registry.add(method->PoolName(), pool);
    }
    return pool->addMethod(method);
}

void jClassRegistry::addStaticField(const jVariablePtr& field, bool bImport) {
    if (!field) return;
    (bImport ? staticFieldsImport_ : staticFields_).add(field->CPName(), field);
    if (bImport) providedStatic(field->CPName());
}

jMethodPoolPtr jClassRegistry::getMetPoolByHash(int32_t hash) const {
    // A project pool hides the imported one entirely; the two are not merged. The imports are
    // reported as asked only when the project has no match.
    if (auto p = staticMethods_.byHash(hash)) return p;
    askedStatic(hash);
    return staticMethodsImport_.byHash(hash);
}

jMethodPoolPtr jClassRegistry::getMetPoolByName(std::string_view name) const {
    return getMetPoolByHash(platform::hashCode(name));
}

jVariablePtr jClassRegistry::getStaticFieldByHash(int32_t hash) const {
    if (auto f = staticFields_.byHash(hash)) return f;
    askedStatic(hash);
    return staticFieldsImport_.byHash(hash);
}

jVariablePtr jClassRegistry::getStaticFieldByName(std::string_view name) const {
    return getStaticFieldByHash(platform::hashCode(name));
}

ReturnProperty jClassRegistry::getStaticPropertyByHash(int32_t hash) const {
    // Goes through the method pools, so the rule that project entries hide imported ones holds for
    // properties too.
    return propertyOfPool(getMetPoolByHash(hash));
}

AddEventStruct jClassRegistry::addEventClass(const std::shared_ptr<jCompileState>& context,
                                             const jClassPtr& eventOwner, const jClassPtr& eventClass,
                                             std::string_view varName, bool asControlArray) {
    AddEventStruct result;
    if (!eventOwner || !eventClass) return result;
    // An owner a.Main and an event class with the simple name Click give a.Main$Click, or
    // a.Main$Click$Array for a control array, so both kinds can exist side by side.
    std::string name = eventOwner->CPName() + "$" + eventClass->CPNameSimple();
    if (asControlArray) name += "$Array";
    // With imported classes left out, this neither runs the importer nor reports a lookup.
    jClassPtr connector = getClassByName(name, false, true, true, false);
    if (!connector) {
        connector = jClass::createNewJClass(false);
        connector->bEventConnecterIsArray = asControlArray;
        connector->bEventConnecterClass = true;
        connector->setName(name);
        connector->setSuperClass(eventClass);
        connector->Handler = context;
        // Filed before its fields exist, so a lookup by name made while the constructor is built
        // already finds this connector.
        addClass(connector, false, false);
        auto makeField = [&](std::string_view fieldName, JVariableTypes type) {
            auto v = std::make_shared<jVariable>();
            v->setCPName(fieldName);
            v->setTyp(type);
            v->setOwner(connector->hash());
            return v;
        };
        auto index = makeField(kConnectorIndexField, JInteger);
        auto id = makeField(kConnectorIdField, JInteger);
        auto owner = makeField(kConnectorOwnerField, JObject);
        owner->setRefClass(eventOwner->hash());
        connector->EventOwnerClassHash = eventOwner->hash();
        connector->addVariable(id);
        connector->addVariable(owner);
        connector->addVariable(index);
        // The callback gets the finished fields, so it has to run after they are added to the
        // connector.
        if (eventCtor_) eventCtor_(connector, owner, id, index, asControlArray);
    }
    result.EventClass = connector->hash();
    // Runs for a reused connector as well: one class serves many variables of the owner, told
    // apart by this number.
    result.EventID = static_cast<int16_t>(eventOwner->addEventVarName(varName));
    return result;
}

std::string jClassRegistry::classNameByHash(int32_t hash) {
    // A hash alone cannot start an import, so a class not yet loaded gives an empty name.
    auto c = getClassByHash(hash, false, true, true);
    return c ? c->CPName() : std::string();
}

int32_t jClassRegistry::findClassByName(std::string_view name, bool imported) {
    // Unlike the lookup by hash, this may run the importer and so add classes.
    auto c = getClassByName(name, imported, true, true, true);
    return c ? c->hash() : 0;
}

}  // namespace zantro
