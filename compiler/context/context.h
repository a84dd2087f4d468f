#pragma once
// cSrcHandler: the compilation context every translator step receives first. It binds the source reader,
// the source file, the class and its constant pool, and the method being compiled, and it is the only way
// code is emitted: addOpCode appends one instruction record to the method's current instruction list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "classfile/class.h"
#include "classfile/code.h"
#include "classfile/constantpool.h"
#include "classfile/method.h"
#include "compiler/context/asmlist.h"
#include "compiler/context/source.h"

namespace zantro {

enum SRC_HANDLER_STATE : int32_t {
    SRC_NORMAL = 0,                 // carries the source line, inside the On Error ranges
    SRC_NOTEXCEPTABLE = 1,          // kept out of the On Error ranges
    SRC_NOLINE = 2,                 // no line-number row
    SRC_NOLINEANDNOEXCEPTABLE = 3,  // both
};

class cSrcHandler : public jCompileState, public std::enable_shared_from_this<cSrcHandler> {
public:
    cSrcHandler();
    ~cSrcHandler() override;

    std::shared_ptr<cSrc> src;                // the source reader of the file
    std::shared_ptr<jClassSource> SourceFile; // the source file (the project's jSourceFile)
    jConstantpool* ConstantPool = nullptr;    // pool of the bound class
    jMethod* Method = nullptr;                // the method being compiled; nullptr at class level
    bool bMethod = false;
    bool bClass = false;
    int32_t ClassHash = 0;                    // name hash of the bound class

    // Emission state; a value other than SRC_NORMAL saves the current state and sets the new one,
    // SRC_NORMAL restores the state saved last. Brackets nest to any depth.
    SRC_HANDLER_STATE State() const { return state_; }
    void setState(SRC_HANDLER_STATE value);
    // The state of a context made again in place of one let go with nothing stacked.
    void restState(SRC_HANDLER_STATE value) { state_ = value; }
    int32_t StateDepth() const { return static_cast<int32_t>(stateStack_.size()); }

    // The bound class: the registry's class under ClassHash (own classes, simple names, imports); else the
    // class bound last through this context.
    std::shared_ptr<jClass> Class() const;
    // The same class, not shared: for a look at it that lets nothing go meanwhile (the registry or the
    // project holds it). Most of the translator's questions about the bound class are such looks.
    jClass* classInHand() const;
    void setClass(const std::shared_ptr<jClass>& cls);

    // Binds a source file: a new reader, a new class owned by the file, registered in the project.
    // Returns that class.
    std::shared_ptr<jClass> setHandler_SourceFile(const std::shared_ptr<jClassSource>& sourceFile);
    // Binds a class: its source file, pool, and the reader of the file's own context.
    void setHandler_Class(const std::shared_ptr<jClass>& cls);
    // Binds a method: the method, its class, that class's file, pool and reader.
    void setHandler_Method(jMethod& method);

    // The bound method's instruction lists (created with the method's instances); nullptr without a method.
    // Any other kind of state that may still be a cAsmHandler (a derived one).
    static cAsmHandler* asmHandlerOf(jCompileState* state);
    // A method's lists let go as made (parkMethodContext): made again, empty, for whoever asks first.
    static cAsmHandler* parkedAsmOf(const jMethod& method);
    // Asked for every instruction a translator emits: the usual answer is found inline.
    cAsmHandler* asmHandler() const {
        jCompileState* state = Method ? Method->asmState() : nullptr;
        if (state && typeid(*state) == typeid(cAsmHandler)) return static_cast<cAsmHandler*>(state);
        return state ? asmHandlerOf(state) : (Method ? parkedAsmOf(*Method) : nullptr);
    }

    int32_t getLastLineNr() const;
    int32_t getLastLineNrByAsm(const AsmList& list) const { return cAsmHandler::getLastLineNrByAsm(list); }
    // Appends a list to the current list. With lineNr -1 or above every item (of the caller's list too)
    // gets line -1; -2 keeps the items' lines.
    void addAsm(AsmList& list, int32_t lineNr = -2);
    void addAsm(const AsmList& list);
    void setLineNr(int32_t lineNr);
    void addHandler();
    void removeHandler();
    // The current list is taken off and its items placed before the items of the list below.
    void switchHandler();
    AsmList getAsm() const;
    // The current list taken out and closed (getAsm followed by removeHandler, without copying the items).
    AsmList takeAsm();

    // Appends one instruction record. lineNr -2 takes the line of the reader's cursor, -1 gives no line;
    // the no-line states force -1. A label is followed at once by OWNCODE_NOP on the same line.
    // Returns the line written.
    int32_t addOpCode(int32_t code, int32_t param1 = 0, int32_t param2 = 0, int32_t lineNr = -2);

    // Assembles the bound method's current list and stores the result on the method, whose instruction
    // lists are then released. Assembler errors are reported as compile errors of the file; false then.
    bool assembleMethod();
    // assembleMethod in its three steps, so that the middle one may run on another thread: what the
    // assembler needs, taken here (false: nothing to assemble, assembleMethod's false); the assembly,
    // lists->getForcedAssembler(input), which reads only the method's list and its class's pool; and the
    // result stored, with its messages and stop points (assembleMethod's answer).
    bool prepareAssembly(AssemblerInput& input, cAsmHandler*& lists);
    bool storeAssembly(cAsmHandler& lists, AssemblerResult result);

    static int32_t liveCount();

private:
    SRC_HANDLER_STATE state_ = SRC_NORMAL;
    // Next to the state, where it fills the gap before the text (see boundClass_ below): one context per
    // method, so a hole here is paid many times over.
    mutable int32_t boundHash_ = 0;
    // The saved states, one byte each: brackets nest only a few deep, and text keeps that many in place
    // (a context is made for every method).
    std::string stateStack_;
    std::weak_ptr<jClass> classCache_;
    // The registry's answer for ClassHash, asked on nearly every step of the translator: kept with the
    // registry's class-list stamp it was found under and reused while both are unchanged. The registry
    // holds the class as long as the stamp is unchanged.
    mutable jClass* boundClass_ = nullptr;
    mutable uint64_t boundStamp_ = 0;
};

using cSrcHandlerPtr = std::shared_ptr<cSrcHandler>;

// The reader of a source file's own context (made by setHandler_SourceFile); nullptr when none.
std::shared_ptr<cSrc> readerOfSourceFile(const jClassSource* sourceFile);
// Lets go of the file's weak hold on its reader once nothing holds the reader any more (as the next
// lookup would).
void forgetReaderOfSourceFile(const jClassSource* sourceFile);

// The method's compilation context and instruction lists as attached to it; nullptr when absent.
cSrcHandler* contextOf(const jMethod& method);
cAsmHandler* asmOf(const jMethod& method);

// The code of many methods made at once. The methods' lists are assembled on the build's threads, each
// into a result of its own; the results are stored on the calling thread one at a time, in the order the
// methods were added, each with what follows an assembly (messages, stop points, lists let go). However
// many threads there are, the outcome is that of getAssembledCode asked of each method in that order.
class MethodAssemblies {
public:
    MethodAssemblies();
    ~MethodAssemblies();
    // Room for this many methods (a batch of methods added one by one would move them as it grows).
    void reserve(size_t methods);
    // The next method whose code store will ask for. One that has its code, or that the compilation
    // context does not assemble, is left to getAssembledCode.
    void add(jMethod& method);
    // Assembles every method added; nothing shared is changed.
    void assemble();
    // What getAssembledCode does for the method, with the result assembled before when the method is the
    // next one added (else getAssembledCode itself).
    void store(jMethod& method);
    // The instructions (in the lists of one batch) below which assemble keeps to the calling thread;
    // tests set 0 to see small programs shared out. Not to be changed while a build runs. Returns the
    // value it replaces.
    static size_t setParallelMinimum(size_t listItems);

private:
    struct Item;
    std::vector<Item> items_;
    size_t next_ = 0;
    size_t listItems_ = 0;  // in the lists of the methods to assemble
};

// Gives a method its compilation context and instruction lists (bound to the owner class) — what the
// class model asks for when it creates a method's instances.
void createMethodInstances(jMethod& method, jClass& owner);
// A command-line build declares every class before it compiles any body, and the context of each method
// would wait through all of that: a context at rest (what createMethodInstances makes, in any state with
// nothing stacked, nothing else holding it) is let go here, and contextOf makes it again, the same, when
// it is next asked for.
void parkMethodContext(jMethod& method);

// Receives every stop point of an assembled method for its source file: the file, the code offset of the
// nop, the source offset of the Stop statement and the method's name followed by its descriptor. The
// build installs it (the project's jSourceFile::setStopPoint); without it stop points stay on the method.
using StopPointSink = std::function<void(const jClassSource* sourceFile, int32_t bytecode, int32_t srcOffset,
                                         const std::string& methodName)>;
void setStopPointSink(StopPointSink sink);

// Installs the context layer's hooks in the class model: method instances and method assembly. Call once
// at start-up, before anything is compiled.
void installCompilationContext();

}  // namespace zantro
