#pragma once
// jClassRegistry: the project-wide registries against which the compiler resolves names — every class
// of the project (declared and generated), every class read from the class path, and the static methods
// and fields of both — found by the case-insensitive name hash. The current project owns one and
// installs it as classfileEnvironment().registry. It also answers the type texts' class lookups.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "classfile/class.h"
#include "classfile/methodpool.h"
#include "classfile/namedlist.h"
#include "classfile/variable.h"
#include "foundation/types.h"
#include "platform/namehash.h"

namespace zantro {

// What a stretch of compiling asked of the registry's imported names, and what it imported. Lookups
// there depend on what was imported before them, so two stretches compiled apart give what one after the
// other gives only when the later one found each class name as the earlier one's imports would have
// filed it, and looked up no static member name the earlier one's imports filed (by name hash).
struct ImportJournal {
    std::vector<std::pair<int32_t, std::string>> classesProvided;  // hash, class name
    std::vector<std::pair<int32_t, std::string>> classesAsked;     // hash, class found ("" none)
    std::vector<int32_t> staticsProvided;
    std::vector<int32_t> staticsAsked;
};

// What the runs compiled before a run imported, as that run would have found it after them.
class ImportsBefore {
public:
    void add(const ImportJournal& journal);
    // True when the run found every name as it would have after those runs.
    bool unchangedFor(const ImportJournal& journal) const;

private:
    std::unordered_set<int32_t> statics_;
    std::unordered_map<int32_t, std::string> classes_;  // the first class filed under a name
};

// A value that differs after every change of a registry's class lists; never the same in two registries
// (copies included), so a lookup noted with it is still the answer while the value is unchanged.
class ClassListStamp {
public:
    ClassListStamp() : value_(next()) {}
    ClassListStamp(const ClassListStamp&) : value_(next()) {}
    ClassListStamp& operator=(const ClassListStamp&) {
        value_ = next();
        return *this;
    }
    void renew() { value_ = next(); }
    uint64_t value() const { return value_; }

private:
    static uint64_t next();
    uint64_t value_;
};

struct AddEventStruct {
    int32_t EventClass = 0;  // hash of the event-connector class; 0 when nothing was built
    int16_t EventID = 0;
};

class jClassRegistry : public IClassResolver {
public:
    // Reads a class from the class path into the registry (the class-file reader installs it); answers
    // the class or nullptr.
    using ClassImporter = std::function<jClassPtr(std::string_view internalName)>;
    // Builds the "setOwner" method of an event connector (the translator installs it).
    using EventConstructorBuilder = std::function<void(const jClassPtr& connector, const jVariablePtr& owner,
                                                       const jVariablePtr& id, const jVariablePtr& index,
                                                       bool useIndex)>;

    void setClassImporter(ClassImporter importer) { importer_ = std::move(importer); }
    void setEventConstructorBuilder(EventConstructorBuilder builder) { eventCtor_ = std::move(builder); }
    // Name of the project's resource enumeration class (the project installs it).
    std::function<std::string()> resourceEnumName;

    // The lists handed out may be changed by the caller.
    NamedList<jClass>& getProjectClasses() {
        classStamp_.renew();
        return projectClasses_;
    }
    NamedList<jClass>& getImplementedClasses() {
        classStamp_.renew();
        return implementedClasses_;
    }
    // Replaces the imported-class registries (class-path synchronisation).
    void setImplementedClasses(NamedList<jClass> classes, NamedList<jClass> simpleNames);
    // Empties the project-side registries before a declaration pass.
    void clearProjectClasses();
    // Forgets every class, the imported ones too, and the descriptors read: a project opened in place of
    // another starts as in a session of its own.
    void clearAllClasses();

    // Project classes first, full names before simple names; bImported restricts to imported classes.
    jClassPtr getClassByHash(int32_t hash, bool bImported, bool bIncludeSimple = false,
                             bool bIncludeImplemented = false) const;
    // Unchanged while getClassByHash(hash, false, true, true) answers as it did, for every hash.
    uint64_t classListStamp() const { return classStamp_.value(); }
    // True while lookups are noted in a journal (each one must then be asked).
    bool journalling() const { return journal_ != nullptr; }
    // As getClassByHash by name; imports from the class path when allowed and not found.
    jClassPtr getClassByName(std::string_view name, bool bImported, bool bSearchForClass = false,
                             bool bIncludeSimple = false, bool bIncludeImplemented = false);
    // A project class by its internal name (case-insensitive).
    jClassPtr getProjectClassByName(std::string_view name) const { return projectClasses_.byName(name); }

    void addClass(const jClassPtr& cls, bool bImport, bool addSimpleName = true);
    void addClassAlternate(const jClassPtr& cls, std::string_view alternateName);
    void addClassNameSimple(const jClassPtr& cls, bool bImport);
    bool addStaticMethod(const jMethodPtr& method, bool bImport);
    void addStaticField(const jVariablePtr& field, bool bImport);

    jMethodPoolPtr getMetPoolByHash(int32_t hash) const;
    jMethodPoolPtr getMetPoolByName(std::string_view name) const;
    jVariablePtr getStaticFieldByHash(int32_t hash) const;
    jVariablePtr getStaticFieldByName(std::string_view name) const;
    const NamedList<jMethodPool>& getStaticMethods() const { return staticMethods_; }
    const NamedList<jMethodPool>& getStaticMethodsImport() const { return staticMethodsImport_; }
    const NamedList<jVariable>& getStaticFields() const { return staticFields_; }
    const NamedList<jVariable>& getStaticFieldsImport() const { return staticFieldsImport_; }
    ReturnProperty getStaticPropertyByHash(int32_t hash) const;

    // Finds or builds the event-connector class of a WithEvents variable (context = the caller's
    // compilation state, handed to the connector).
    AddEventStruct addEventClass(const std::shared_ptr<jCompileState>& context, const jClassPtr& eventOwner,
                                 const jClassPtr& eventClass, std::string_view varName, bool asControlArray);

    // Records into the journal from now on (nullptr: no more).
    void setImportJournal(ImportJournal* journal) { journal_ = journal; }

    // Parsed method descriptors of this project.
    DescriptorCache& descriptorCache() { return descriptors_; }

    // IClassResolver
    std::string classNameByHash(int32_t hash) override;
    int32_t findClassByName(std::string_view name, bool imported) override;

private:
    NamedList<jClass> projectClasses_;
    NamedList<jClass> implementedClasses_;
    NamedList<jClass> projectClassesSimple_;
    NamedList<jClass> implementedClassesSimple_;
    ClassListStamp classStamp_;
    NamedList<jMethodPool> staticMethods_;
    NamedList<jMethodPool> staticMethodsImport_;
    NamedList<jVariable> staticFields_;
    NamedList<jVariable> staticFieldsImport_;
    DescriptorCache descriptors_;
    ClassImporter importer_;
    EventConstructorBuilder eventCtor_;
    ImportJournal* journal_ = nullptr;
    // The lookup itself, which getClassByHash and getClassByName note in the journal.
    jClassPtr findClassByHash(int32_t hash, bool bImported, bool bIncludeSimple, bool bIncludeImplemented) const;
    // Lookups made while a class is read in only decide what else to read: the classes they lead to are
    // filed either way, and those are what the journal holds.
    int importing_ = 0;
    void askedClass(int32_t hash, const jClassPtr& found) const {
        if (journal_ && importing_ == 0) journal_->classesAsked.emplace_back(hash, found ? found->CPName() : std::string());
    }
    void providedClass(std::string_view name, const jClassPtr& cls) {
        if (journal_) journal_->classesProvided.emplace_back(platform::hashCode(name), cls->CPName());
    }
    void askedStatic(int32_t hash) const {
        if (journal_ && importing_ == 0) journal_->staticsAsked.push_back(hash);
    }
    void providedStatic(std::string_view name) {
        if (journal_) journal_->staticsProvided.push_back(platform::hashCode(name));
    }
};

// The current project's registry (nullptr when none is installed).
jClassRegistry* currentRegistry();

}  // namespace zantro
