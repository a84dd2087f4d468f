#pragma once
// jClass: one Java class as the compiler knows it — a project class compiled from a source, a class the
// compiler generates, or a class read from the class path. It holds methods (in overload sets by name),
// fields, interfaces, the link to its super class, its constant pool and its compilation state, and
// writes itself as a class file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classfile/code.h"
#include "classfile/constantpool.h"
#include "classfile/method.h"
#include "classfile/methodpool.h"
#include "classfile/namedlist.h"
#include "classfile/variable.h"

namespace zantro {

class cFileWriter;

// The source file a project class is compiled from, as the class model sees it. The project's source
// file implements it.
// What the translator found at the editor's watch position while it analysed a method for code
// assistance; the editor reads it after the analysis.
struct CodeAssistFindings {
    int32_t PropertyListClass = 0;  // class hash whose members the completion list shows
    jMethodPoolPtr MethodPoolClass; // overload set of the call around the position
    int32_t MethodPoolClassParamID = 0;
    int32_t FoundArrayIndex = -1;   // index of the array dimension at the position, -1 for none
    std::string FoundArrayName;
    // The name resolved at the position (go to definition): the variable or field, and the property
    // procedures when the name is a property.
    jVariablePtr FindVariable;
    jMethodPtr FindPropertyLet;
    jMethodPtr FindPropertyGet;
};

class jClassSource {
public:
    virtual ~jClassSource() = default;
    // What the last analysis at the editor's position found. Made on first use: only the editor asks,
    // and a build holds one source object for every file of the project.
    CodeAssistFindings& codeAssist() {
        if (!codeAssist_) codeAssist_ = std::make_unique<CodeAssistFindings>();
        return *codeAssist_;
    }
    // Package path with "/" separators, ending in "/" when there is a package; "" otherwise.
    virtual std::string PackageName() const = 0;
    virtual std::string Name() const = 0;
    // The "(SuperClass)" property; "" for none.
    virtual std::string SuperClass() const = 0;
    // The file name written as SourceFile ("Form1.jsrc").
    virtual std::string SourceFileName() const = 0;

    // The reader of the file's text that every compilation context of the file shares (the compiler's own
    // type, held weakly: the contexts own it). Kept here rather than in a table by file: a build holds one
    // for every file of the project.
    std::weak_ptr<void>& sharedReader() const { return sharedReader_; }

private:
    std::unique_ptr<CodeAssistFindings> codeAssist_;
    mutable std::weak_ptr<void> sharedReader_;
};

// Result of a property lookup.
struct ReturnProperty {
    bool bFound = false;
    jMethodPtr PropLet;
    jMethodPtr PropGet;
    JVarType PropVar;
    bool PropParam = false;
    bool PropRefBase = false;
};

// The Get and Let/Set accessors of a property's overload set; bFound is false for no property.
ReturnProperty propertyOfPool(const jMethodPoolPtr& pool);

class jClass : public std::enable_shared_from_this<jClass> {
public:
    jClass();
    ~jClass();
    jClass(const jClass&) = delete;
    jClass& operator=(const jClass&) = delete;

    bool isImported = false;
    bool bEventConnecterClass = false;
    bool bEventConnecterIsArray = false;
    bool bStatic = false;
    int32_t EventOwnerClassHash = 0;
    bool bOptionExplicit = false, bOptionBaseOne = false, bOptionStrict = false, bOptionTextCompare = false;
    bool bTypeClass = false;
    bool Compiled = false;
    bool NotInCache = true;
    int32_t iStartType = 0, iEndType = 0;
    bool bEnumClass = false;
    bool bInterface = false;
    // Read from an imported class file: no class may extend a final one, nor one of another package that
    // is not public.
    bool bFinal = false;
    bool bPublic = true;

private:
    // (Here, where it fills the room before the next pointer: see deferDefaultConstructor.)
    bool constructorPending_ = false;

public:
    std::shared_ptr<jClassSource> Owner;
    std::unique_ptr<jConstantpool> ConstantPool;
    std::vector<std::string> myClassFieldLines;
    // The classes the source's Import lines name one by one (their name hashes): a name alone may mean
    // a static field of one of them.
    std::vector<int32_t> importedByName;
    std::shared_ptr<jCompileState> Handler;

    // --- creation and identity ---
    // Makes a fresh class with its pool and empty collections.
    static std::shared_ptr<jClass> createNewJClass(bool bImported = false);
    void setName(std::string_view internalName);
    // Imported class: this and super class names as its class file gives them (no super class: nullopt).
    void setByBinary(std::string_view thisName, std::optional<std::string_view> superName);
    void setSignatureByBinary(std::string_view signature);
    const std::string& signatureText() const;
    const std::string& CPName();
    std::string CPNameSimple();
    std::string PackageName(bool withClose = false);
    int32_t hash();
    std::string CPHash();

    // --- super class ---
    const std::string& SuperClassName();
    void setSuperClassName(std::string_view name);
    int32_t getSuperClassHash();
    std::shared_ptr<jClass> SuperClass();
    void setSuperClass(const std::shared_ptr<jClass>& superClass);

    // --- interfaces and supertypes ---
    void addInterface(std::string_view className);
    const std::vector<std::string>& getInterfaces() const { return interfaces_; }
    void addClassInterface(std::string_view name);
    void addClassInterfaceByClass(const std::shared_ptr<jClass>& cls);
    // An interface an imported class's file names: read from the class path when not known yet.
    void addClassInterfaceByBinary(std::string_view name);
    const NamedList<std::string, true>& getClassInterfaces();
    bool isZantroControl();
    // Every interface method implemented? Reports missing ones; false on the first.
    bool checkInterfaces();
    bool isMetInHive(const jMethodPtr& interfaceMethod);

    // --- methods ---
    // thisLater: "Me" is made when first needed by the body (jMethod::deferThisVariable).
    jMethodPtr createMethod(std::string_view name, std::string_view descriptor, bool thisLater = false);
    // The default constructor of a class that nothing else asks about before its own body pass (a
    // module in a build whose process ends with it) is made then, not with the declarations: tens of
    // thousands of them would otherwise wait, each with its code, through the declaration of every
    // class. The constructor is made (through the environment's hook) when its body pass asks for it, or
    // whenever anything looks up the class's named sets before that.
    void deferDefaultConstructor() { constructorPending_ = true; }
    bool defaultConstructorPending() const { return constructorPending_; }
    void makePendingDefaultConstructor();
    bool addMethod(const jMethodPtr& method);
    // An imported class whose methods are read when any of them is first asked for: the reader adds them
    // with addMethod in class-file order. The import filed the static ones with the registry already (in
    // that order, as unqualified names find them), so addMethod does not file them again.
    // Whether the class waits to read its methods beyond the statics until it is first asked for them.
    bool methodsUnread() const { return importedParts_ && importedParts_->methodReader; }
    // statics: the static methods read with the class, which the reader files among the rest.
    void setMethodReader(std::function<void(jClass&)> reader, std::shared_ptr<const std::vector<jMethodPtr>> statics = nullptr) {
        importedParts().methodReader = std::move(reader);
        importedParts().staticsBeforeReading = std::move(statics);
    }
    // An imported class's pool stays empty: its names and members are read straight from its class file,
    // and a build never looks into the pool of a class it did not compile. The reader fills it from the
    // file when importedConstantPool() is first called.
    void setPoolReader(std::function<void(jConstantpool&)> reader) { importedParts().poolReader = std::move(reader); }
    // A protected final method of a class file, which is no member of the class here (the program cannot
    // call it) but which no class deriving from it may define again: the JVM would not load that class.
    void addProtectedFinalMethod(std::string_view name, std::string_view descriptor);
    // Whether the class file declares such a method (its methods are read first).
    bool hasProtectedFinalMethod(std::string_view name, std::string_view descriptor);
    jConstantpool& importedConstantPool();
    bool isMethodDefined(const jMethodPtr& method) const;
    // Lets go of isMethodDefined's index (made again when next asked): a build that holds every class
    // until the end needs it only while the classes are declared.
    void releaseMethodIndex() const {
        ownByHash_.reset();
        ownIndexed_ = 0;
    }
    // Once the class file is written and nothing reads the class's code again (a build whose process
    // ends with it): its pool and its methods' code and locals go.
    void releaseWrittenState();
    const NamedList<jMethodPool>& getMethodHive();
    const std::vector<jMethodPtr>& getMethodHiveSimple() const { return ownMethods_; }
    const NamedList<jMethod>& getMethodHiveEvent();
    jMethodPoolPtr getMetPoolByHash(int32_t nameHash);
    jMethodPoolPtr getMetPoolByHashChecked(int32_t nameHash);
    // The first set of this name in any letter case that `accept` takes (the class's own sets before
    // those it inherits); nullptr when none does.
    jMethodPoolPtr getMetPoolByHashWhere(int32_t nameHash, const std::function<bool(const jMethodPool&)>& accept);
    jMethodPtr getMethodByHash(int32_t nameHash);
    jMethodPtr getEventMethodByHash(int32_t nameHash);
    jMethodPoolPtr getConstructorMethods();
    jMethodPtr getMethodByLine(int32_t srcLine) const;
    ReturnProperty getPropertyByHash(int32_t nameHash);
    void ImportSuperMethods();
    void ImportSuperEvents();
    void transferMethodPoolToSimple();
    void ResetFrameworkClass();

    // --- generated methods ---
    void createMethod_ClassInit(bool bForce = false);
    jMethodPtr getCINIT() const { return clinit_; }
    jMethodPtr getInitStaticVarsMethod() const { return clinit_; }
    jMethodPtr getInitVarMethod();
    // The method where field initialisers / constructor code go.
    jMethodPtr getVarInitMethod();
    jMethodPtr getConstructorMethod();

    // --- fields ---
    bool addVariable(const jVariablePtr& field);
    jVariablePtr getField(size_t position) const { return ownFields_.item(position); }
    jVariablePtr getFieldByHash(int32_t nameHash);
    // A constant of an implemented interface (JFrame's EXIT_ON_CLOSE is WindowConstants'), for a name
    // that is no field of the class; may read the interfaces from the class path.
    jVariablePtr getInterfaceConstantByHash(int32_t nameHash);
    const NamedList<jVariable>& getFieldHiveInternal() const { return ownFields_; }
    const NamedList<jVariable>& getFieldHive() const { return allFields_; }
    void ImportSuperFields();
    jVariablePtr getHelpVariable(const JVarType& type, std::string_view name = "");
    int32_t addEventVarName(std::string_view varName);

    // --- class file ---
    // Access flags: an interface 0x0601 (public, interface, abstract), every other class 0x0021 (public,
    // super: calls of base-class methods bind as every later compiler binds them).
    int32_t CPAccess();
    void setCPAccess(int32_t flags);
    int32_t CPIndex(jConstantpool& pool);
    // Writes the class file through the master writer; false (nothing written) on any failure.
    bool WriteFile(cFileWriter& master);
    // The class's Currency fields, parameters and results as its class file lists them (kCurrencyMembersField).
    std::string currencyMembersText();
    // Its procedures whose last parameter is a ParamArray as its class file lists them (kParamArrayMembersField).
    std::string paramArrayMembersText();

    void Destroy();

private:
    std::shared_ptr<jClass> lookupSuperByName(bool reportMissing);
    // Runs a pending method reader (see setMethodReader).
    void readMethodsNow();
    // What addMethod does before it files a method under its name: the owner, the registry's static
    // names, the list of own methods. False when the registry refused it.
    bool fileMethod(const jMethodPtr& m);
    jMethodPtr makeGeneratedMethod(std::string_view name, std::string_view descriptor);

    std::string name_;
    std::string superName_;
    int32_t superHash_ = 0;
    int32_t hash_ = 0;
    // Flags kept together (and the counters below) so that the class has no padding holes: one per source
    // class, and a build of many small sources holds them all.
    bool superNameCached_ = false;
    bool hashComputed_ = false;
    bool interfaceFlagsSet_ = false;
    bool supertypesFilled_ = false;
    bool importedMethods_ = false, importedEvents_ = false, importedFields_ = false;
    bool readingMethods_ = false;
    std::vector<std::string> interfaces_;
    NamedList<std::string, true> supertypes_;  // class names compare exactly
    NamedList<std::string> eventVarNames_;
    NamedList<jVariable> ownFields_;
    NamedList<jVariable> allFields_;
    NamedList<jMethodPool> pools_;
    // The sets a class inherits from an imported super class are looked up there, not filed into
    // pools_: the first inheritedCount_ sets of that class's list, without constructors and without
    // the names pools_ held when they were inherited (its first ownBeforeImport_ sets, which got the
    // inherited set linked instead). Lookups answer as the filed list would: own sets from before,
    // inherited ones, own sets from after; getMethodHive() files them when a caller wants the list.
    std::shared_ptr<jClass> inheritedFrom_;
    uint32_t inheritedCount_ = 0;
    uint32_t ownBeforeImport_ = 0;
    int32_t helpCounter_ = 0;
    jMethodPoolPtr poolByName(std::string_view name) const;
    jMethodPoolPtr poolByHash(int32_t nameHash) const;
    jMethodPoolPtr poolByHashWhere(int32_t nameHash, const std::function<bool(const jMethodPool&)>& accept) const;
    bool isFiledInherited(size_t position, const jMethodPoolPtr& pool) const;
    void fileInheritedPools();
    void importInterfaceDefaults();
    std::vector<jMethodPtr> ownMethods_;
    // isMethodDefined's index of ownMethods_ by name hash, and how many of them it holds.
    // Made only for a class of many methods.
    mutable std::unique_ptr<std::unordered_map<int32_t, std::vector<jMethod*>>> ownByHash_;
    mutable size_t ownIndexed_ = 0;
    NamedList<jMethod> events_;
    jMethodPtr clinit_;
    jMethodPtr initVars_;
    // What only a class read from a class file may carry: a class made from source has none of it.
    struct ImportedParts {
        std::string signature;
        std::function<void(jClass&)> methodReader;
        std::shared_ptr<const std::vector<jMethodPtr>> staticsBeforeReading;
        std::function<void(jConstantpool&)> poolReader;
        std::vector<std::string> protectedFinals;  // name and descriptor, one text
    };
    ImportedParts& importedParts();
    std::unique_ptr<ImportedParts> importedParts_;
};

using jClassPtr = std::shared_ptr<jClass>;

// The class-file major version for the project's "JRE (minimum)": 48 for "1.4" and anything unknown,
// 49 for "1.5", 50 for "1.6" and every later version.
int classFileMajorVersion(std::string_view minimumJre);

// A class file counts its interfaces, fields and methods in u2 fields.
constexpr size_t kMaxClassMembers = 65535;

}  // namespace zantro
