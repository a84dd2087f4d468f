#pragma once
// jMethod: one method of a jClass — compiled from source, read from a class file, or generated. It
// carries name and descriptor, flags, its variables with their local slots, labels and block-end
// bookkeeping for the translator, the compilation state that later layers attach, and the assembled
// code that the Code attribute writer puts into the class file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classfile/code.h"
#include "classfile/namedlist.h"
#include "classfile/variable.h"

namespace zantro {

class cFileWriter;
class jClass;
class jConstantpool;

class jMethod : public std::enable_shared_from_this<jMethod> {
public:
    jMethod();

    // --- translator bookkeeping ---
    // What only the translation of the body needs: labels, block ends, the With block. It is made when
    // the translator first asks for it and goes with the compile state.
    struct BlockParts {
        std::unordered_map<int32_t, int32_t> labels;  // name hash -> label number
        std::array<std::array<int32_t, 3>, 11> offCodes{};
        int32_t OffLabel_Loop_ForNext = 0;
        int32_t OffLabel_Thread_Sync = 0;
        int32_t OffLabel_Loop_Do = 0;
        int32_t OffLabel_Loop_Wend = 0;
        int32_t OffLabel_Procedure = 0;
        int32_t CaseDeep = 0;
        int32_t FirstHandlerLabel = 0;  // the first-placed label an On Error GoTo names; 0 when none
        int32_t OffCode = 0, OffCode2 = 0, OffCode3 = 0;  // block-end keyword codes currently accepted
        std::shared_ptr<jCompileState> CurrentWithVar;
    };
    BlockParts& blocks();
    // The With block the translation is in; nullptr outside (and before the body state is made).
    jCompileState* currentWithVar() const {
        return parts_ && parts_->blocks ? parts_->blocks->CurrentWithVar.get() : nullptr;
    }
    bool bPropertyGET = false;
    bool bPropertyLET = false;
    bool bPropertySET = false;  // a Let declared as "Property Set": it takes objects only
    bool bDisolvedParam = false;

    // Compilation state attached by the compilation-context layer (cSrcHandler, cAsmHandler) and the
    // error handler's variables (which are also in the method's variable list). Made on first use (with
    // the method's instances, for a method that is compiled or generated); it goes with the compile state.
    struct CompileHandles {
        std::shared_ptr<jCompileState> Handler;
        std::shared_ptr<jCompileState> Asm;
        jVariablePtr myExceptionVar;
        jVariablePtr myExceptionVarReturnAddress;
    };
    CompileHandles& handles();
    jCompileState* handlerState() const { return handles_ ? handles_->Handler.get() : nullptr; }
    // The context was let go at rest, to be made again the same (in parkedState) when next asked for.
    bool handlerParked() const { return handlerParked_; }
    // The instruction lists were let go as made (one empty list), to be made again when first asked for.
    bool asmParked() const { return asmParked_; }
    int32_t parkedState() const { return parkedState_; }
    // A parked method whose handles then hold nothing lets them go too: a build that declares every class
    // before any body holds a method waiting for its body by the tens of thousands.
    void parkHandler(int32_t state);
    void parkAsm();
    // False while nothing is attached (handles() makes them).
    bool holdsHandles() const { return handles_ != nullptr; }
    void unparkHandler() { handlerParked_ = false; }
    void unparkAsm() { asmParked_ = false; }
    jCompileState* asmState() const { return handles_ ? handles_->Asm.get() : nullptr; }
    const jVariablePtr& exceptionVar() const;
    const jVariablePtr& exceptionReturnAddressVar() const;

    // The result variable; created on first use of myReturnValue() (an imported method's from its
    // descriptor).
    const jVariablePtr& myReturnValue();
    bool hasReturnValue() const { return returnValue_ != nullptr || binaryReturnPending_ || voidReturnPending_; }
    // Makes the result variable void. Most methods are Subs or generated, and nearly nothing asks for
    // their result variable: it is made (void) when first asked for; the answers below give what it
    // would answer without making it.
    void setVoidReturn();
    JVariableTypes returnTyp();
    JVarType returnVarStruct();
    const std::string& returnCPDesc();
    // Lets the result variable of an imported method work out its type again (class cache reuse).
    void resetDissolvedReturnValue();

    bool isHandledConstructor = false;
    bool isConstructor = false;
    bool isProperty = false;
    bool isEvent = false;
    bool isImported = false;
    bool isWINAPI = false;
    // A procedure of a native library: the library and the name it has there.
    const std::string& winapiModule() const;
    const std::string& winapiAlias() const;
    void setWinapiModule(std::string module);
    void setWinapiAlias(std::string alias);
    bool isOptional = false;
    bool isOptionalChild = false;
    // Its last parameter is a ParamArray (known without its locals, which a written class lets go).
    bool takesParamArray = false;
    // Its error support (the "Err" locals and handler entry) is made when its body is compiled.
    bool errHandlerPending = false;
    jAttributeTypes myAttribute = JNothing;
    bool bNative = false;
    bool bStatic = false;
    bool bAbstract = false;
    bool bSync = false;
    // A method of a class file that Java calls with a variable number of arguments (String.format): its
    // last parameter, an array, takes them.
    bool bVarargs = false;
    // A method of a class file that no class may override.
    bool bFinal = false;
    // A procedure of the program spelt like a method its window inherits from Java or the framework, which
    // those call on the window itself: written under its name with "$" before it, filed under its own.
    bool isKeptApart = false;
    // A method the build writes into a class for itself (its initialiser of fields and controls): no name
    // of the program finds it.
    bool isBuildsOwn = false;
    int32_t GlobalExceptionLabel = 0;
    // Of a class's static start: the label of the code that gives the fields the start left null their
    // empty values after its failure was shown; 0 when there is none.
    int32_t StartFailureLabel = 0;
    int32_t StartSrcLine = 0, EndSrcLine = 0, StartSrcWord = 0;
    int32_t StartRealSrcLine = 0, EndRealSrcLine = 0;
    int32_t StackCount = 80;
    int32_t VarCount = 0;  // local slots in use; written as max_locals

    // --- identity ---
    const std::string& CPName() const { return name_; }
    void setCPName(std::string_view name) {
        settleReturnValue();
        name_ = std::string(name);
    }
    // The name the method's overload set is filed under: a property accessor read from a class
    // file, and a procedure kept apart from a window's own, carry a "$" in front of their names,
    // which the dialect does not write, so their sets are filed under the names without it.
    std::string_view PoolName() const {
        std::string_view n = name_;
        if (isProperty && n.size() > 1 && n.front() == '$') n.remove_prefix(1);
        while (isKeptApart && n.size() > 1 && n.front() == '$') n.remove_prefix(1);
        return n;
    }
    int32_t CPHash();
    const std::string& CPDesc() const { return desc_; }
    void setCPDesc(std::string_view desc) {
        settleReturnValue();
        desc_ = std::string(desc);
    }
    std::string_view CPDescParamOnly() const;
    // CPDesc, then one helper variable per parameter (generated methods).
    void setCPDescAndInit(std::string_view desc);
    std::shared_ptr<jClass> OwnerClass() const;
    void setOwnerClass(const jClass& owner);
    void setOwnerClassHash(int32_t hash) { ownerHash_ = hash; }
    int32_t OwnerClassHash() const { return ownerHash_; }
    // Methodref (or InterfaceMethodref for an interface owner) in the pool; 0 without owner.
    int32_t CPIndex(jConstantpool& pool);
    int32_t getCPAccess() const;

    // An imported method (class-file reader): name, descriptor, kind from the first character.
    void setByBinary(std::string_view name, std::string_view descriptor);
    // A local's name from an imported LocalVariableTable, under its position in that table.
    void addVarNameByBinary(std::string_view name, std::string_view descriptor, int32_t position);

    // --- variables ---
    // Adds a variable: a Static local only reserves its name; any other takes the next slot(s).
    bool addVariable(const jVariablePtr& var);
    bool addStaticVariable(const jVariablePtr& var, std::string_view key);
    jVariablePtr getStaticVarByHash(int32_t hash) const;
    jVariablePtr getVarByHash(int32_t hash) const;
    // "Base" (the parent class's view of "Me") of a method of a derived class, for the hash of that name;
    // nullptr for any other. Asked after every name of the program: a Base the program declares is its own.
    jVariablePtr getBaseVarByHash(int32_t hash) const;
    jVariablePtr getVarByName(std::string_view name) const;
    jVariablePtr getVar(size_t position) const { return parts_ ? parts_->vars.item(position) : nullptr; }
    size_t getVarCount() const { return parts_ ? parts_->vars.size() : 0; }
    const NamedList<jVariable>& getVarHash() const;
    bool getCurrentVarCount() const { return VarCount != 0; }
    int32_t getOptionalStart() const;
    std::string getAllVarTypeString();
    // "Me" (slot 0 of an instance method) and the separate "Base" variable.
    void createThisVariable();
    // "Me" of a method that takes no other local before its body is compiled: a build that declares
    // every class before any body would hold one for every default constructor meanwhile. The body's
    // compilation makes it first (makePendingThisVariable), in slot 0 as createThisVariable would.
    void deferThisVariable() { thisPending_ = true; }
    bool thisVariablePending() const { return thisPending_; }
    void makePendingThisVariable() {
        if (!thisPending_) return;
        thisPending_ = false;
        createThisVariable();
    }
    // A compiler helper local: reuses a free one of the same type, else makes "h<n>".
    jVariablePtr getHelpVariable(const JVarType& type, std::string* name = nullptr, bool bSetToNull = true,
                                 int32_t lineNr = -1);
    bool isStateNestedAmbit() const;

    // --- labels and block ends ---
    int32_t getNextFreeLabel() { return ++labelCounter_; }
    int32_t addLabel(std::string_view name);
    int32_t getLabelIndex(int32_t nameHash) const;
    int32_t setOffCodes(int32_t s1, int32_t s2, int32_t s3);
    // Makes the triple of a level current; -1 clears all three. False for a level outside the table.
    bool resetOffCodes(int32_t level);

    // --- parameters ---
    // The parameter types, worked out from the descriptor once (kept until the class is reset).
    const std::vector<JVarType>& getParamAsVarType();
    JVarType getLastParam();
    int32_t getPropertyCount();
    std::string getParamName(int32_t index);
    std::string getParamValue(int32_t index);
    bool isParamOptional(int32_t index);
    // Readable signature: Foo(#a As Integer#, #[b As Long = 5]#) As Double.
    std::string getMetDescAsString(bool withPreFix = false, bool withPropertyParam = false, bool withIndex = false);

    // Attaches the compilation machinery for an owner (through the installed hook).
    void createInstances(const std::shared_ptr<jClass>& owner);
    void Destroy();
    // Once the code is assembled for good (a command-line build), the compile-time state goes: what the
    // class file needs (code, locals, signature) stays.
    void releaseCompileState();
    // Once the class file is written (a build whose process ends with it): the code, the locals and
    // the compile-time state go too.
    void releaseWrittenState();

    // --- assembled code and the Code attribute ---
    // The assembler's result; kept while it is marked complete.
    void setAssembledCode(AssembledCode code);
    const AssembledCode& getAssembledCode();
    // True once code is stored that getAssembledCode keeps (it asks the hook for none then).
    bool hasAssembledCode() const { return parts_ && parts_->assembled && parts_->assembled->isDefined; }
    // What the Code attributes of one class file share: whether line tables go in, and the pool slots of
    // the attribute names (0 until a method adds the name, so the pool keeps the order it always had).
    struct CodeAttributeNames {
        bool debug = false;
        const jConstantpool* pool = nullptr;  // the slots below are of this pool
        int32_t code = 0;
        int32_t localVariableTable = 0;
        int32_t lineNumberTable = 0;
        // The descriptors worked out for locals of this pool's methods, by type, with their slots: the
        // locals of a class share a handful of types, each worked out and looked up in the pool once.
        struct LocalDescriptor {
            JVarType type;
            std::string desc;
            int32_t slot = 0;
        };
        std::vector<LocalDescriptor> localDescriptors;
    };
    bool addCodeAttributeToFileWriter(cFileWriter& writer);
    // The same for one method of a class written in one go: the names are looked up once per class.
    bool addCodeAttributeToFileWriter(cFileWriter& writer, CodeAttributeNames& names);
    void addExceptionTableToFileWriter(cFileWriter& writer);
    bool addLineNumberAttributeToFileWriter(cFileWriter& writer);
    bool addLineNumberAttributeToFileWriter(cFileWriter& writer, int32_t& nameSlot);
    void addExceptionAttributeToFileWriter(cFileWriter&) {}

private:
    // What only a method that is compiled or generated needs; an imported method never makes it.
    struct CompiledParts {
        NamedList<jVariable> vars;
        NamedList<jVariable> staticVars;
        std::unique_ptr<BlockParts> blocks;
        // "Base" of a method of a derived class: few methods name it, so the variable is made on first
        // lookup, typed by the super class the owner had when the method was made.
        jVariablePtr baseVar;
        int32_t baseRefClass = 0;
        bool hasBase = false;
        // Made when the method is assembled: a declared method waits for its body without it.
        std::unique_ptr<AssembledCode> assembled;
    };
    CompiledParts& parts();
    // The handles go, and with them what was parked.
    void releaseHandles();
    // Creates an imported method's result variable before its name or descriptor change.
    void settleReturnValue() {
        if (binaryReturnPending_) myReturnValue();
    }

    jConstantpool* ownerPool() const;
    bool addLocalVariableTableToFileWriter(cFileWriter& writer, CodeAttributeNames& names);
    int32_t addLocalVariableEntries(cFileWriter& rows, bool& failed, CodeAttributeNames& names);

    // (First, so that they fill the gap after the public counters: one bit each, so that the parked
    // state fits in the same four bytes.)
    bool binaryReturnPending_ : 1 = false;  // imported: the result variable is made from desc_ when asked for
    bool voidReturnPending_ : 1 = false;    // the result variable is a plain void one, made when asked for
    bool voidDescAsked_ : 1 = false;        // ... whose descriptor was asked for (a variable keeps it once asked)
    bool thisPending_ : 1 = false;          // "Me" is made with the body (deferThisVariable)
    bool handlerParked_ : 1 = false;        // see handlerParked()
    bool asmParked_ : 1 = false;            // see asmParked()
    uint8_t parkedState_ = 0;               // the parked context's emission state (SRC_NORMAL ... 3)
    std::string name_;
    std::string desc_;
    int32_t nameHash_ = 0;
    int32_t propertyCount_ = -2;  // not computed yet
    int32_t ownerHash_ = 0;
    int32_t labelCounter_ = 0;
    std::weak_ptr<jClass> ownerCache_;
    jVariablePtr returnValue_;
    std::unique_ptr<CompiledParts> parts_;
    std::unique_ptr<CompileHandles> handles_;
    std::vector<JVarType> params_;
    // What few methods carry, behind one pointer made on first use.
    struct RareParts {
        // Imported local names (LocalVariableTable rows) by their row number; the first of a number stays.
        std::vector<std::pair<int32_t, std::string>> binaryNames;
        // Only for procedures of native libraries.
        std::string winapiModule;
        std::string winapiAlias;
        // The readable signatures (without and with the property parameter), made when first asked for.
        std::array<std::string, 2> signatureText;
    };
    RareParts& rare();
    std::unique_ptr<RareParts> rare_;
};

using jMethodPtr = std::shared_ptr<jMethod>;

}  // namespace zantro
