#include "compiler/context/context.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "classfile/environment.h"
#include "classfile/registry.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/opcodes.h"
#include "foundation/buildthreads.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

int32_t gLiveContexts = 0;

// The context layer attaches exactly these types (createMethodInstances); a type check answers them
// without a full dynamic_cast on every emitted instruction, anything else still goes through one.
template <typename T>
inline T* stateAs(jCompileState* state) {
    if (!state) return nullptr;
    if (typeid(*state) == typeid(T)) return static_cast<T*>(state);
    return dynamic_cast<T*>(state);
}

StopPointSink& stopPointSink() {
    static StopPointSink sink;
    return sink;
}

// What the catch subroutine calls on every caught exception.
constexpr std::string_view kRuntimeErrorClass = "VBA/VBRuntimeError";
constexpr std::string_view kCaughtErrorMethod = "caught";
constexpr std::string_view kCaughtErrorDescriptor = "(Ljava/lang/Throwable;)Ljava/lang/Throwable;";

// The JVM starts the program in a static main taking the Java String array.
bool isProgramEntry(const jMethod& m) {
    return m.bStatic && m.CPName() == "main" && m.CPDesc() == "([Ljava/lang/String;)V";
}

// A window of the framework (a form, dialog, MDI form or child, applet or user control): it calls the
// procedures of its own events and of the events of its designed controls.
bool isWindowClass(jClass& cls) {
    static constexpr std::string_view kWindows[] = {"VB/Form", "VB/Dialog", "VB/MDIForm", "VB/MDIChild", "VB/Applet",
                                                    "VB/Usercontrol"};
    const auto& supertypes = cls.getClassInterfaces();
    for (std::string_view window : kWindows) {
        if (supertypes.contains(std::string(window))) return true;
    }
    return false;
}

// An event procedure, "Prefix_Event", which the framework or an event connector calls: the prefix names a
// WithEvents variable of its class, or, in a window, a designed control or the window itself ("Form", or
// the simple name of a class it extends, such as "MDIForm" or "UserControl"). Any other procedure whose
// name has a "_" is an ordinary one, called by the program.
bool isEventProcedure(const jMethod& m, jClass& cls) {
    const std::string& name = m.CPName();
    const size_t underscore = name.find('_');
    if (underscore == 0 || underscore == std::string::npos || underscore + 1 == name.size()) return false;
    const std::string_view prefix = std::string_view(name).substr(0, underscore);
    const int32_t hash = getHash(prefix);
    const bool window = isWindowClass(cls);
    if (const jVariablePtr field = cls.getFieldByHash(hash)) {
        if (field->bWithEvents) return true;
        if (!window) return false;
        const auto& registry = classfileEnvironment().registry;
        const jClassPtr control = registry ? registry->getClassByHash(field->objRefClassHash(), false, true, true) : nullptr;
        return control && control->getClassInterfaces().contains("VB/IEventSource");
    }
    if (!window) return false;
    if (hash == getHash("Form")) return true;
    // The chain is walked with a bound: a faulty model with a cycle must not hold the build.
    std::shared_ptr<jClass> super = cls.SuperClass();
    for (int depth = 0; super && depth < 64; ++depth, super = super->SuperClass()) {
        if (getHash(super->CPNameSimple()) == hash) return true;
    }
    return false;
}

// Whether no procedure of the program calls the method, so that an error its running handler raises
// has no caller to go to.
bool hasNoCallerInProgram(const jMethod& m, jClass* cls) {
    return isProgramEntry(m) || (cls && isEventProcedure(m, *cls));
}

}  // namespace

cSrcHandler::cSrcHandler() { ++gLiveContexts; }
cSrcHandler::~cSrcHandler() { --gLiveContexts; }
int32_t cSrcHandler::liveCount() { return gLiveContexts; }

// Every context of a file shares the reader of the file's own context (the file holds it weakly).
std::shared_ptr<cSrc> readerOfSourceFile(const jClassSource* sourceFile) {
    if (!sourceFile) return nullptr;
    std::weak_ptr<void>& slot = sourceFile->sharedReader();
    std::shared_ptr<cSrc> reader = std::static_pointer_cast<cSrc>(slot.lock());
    if (!reader) slot.reset();
    return reader;
}

void forgetReaderOfSourceFile(const jClassSource* sourceFile) {
    if (sourceFile && sourceFile->sharedReader().expired()) sourceFile->sharedReader().reset();
}

void cSrcHandler::setState(SRC_HANDLER_STATE value) {
    if (value != SRC_NORMAL) {
        stateStack_.push_back(static_cast<char>(state_));
        state_ = value;
        return;
    }
    if (stateStack_.empty()) {
        state_ = SRC_NORMAL;
        return;
    }
    state_ = static_cast<SRC_HANDLER_STATE>(static_cast<unsigned char>(stateStack_.back()));
    stateStack_.pop_back();
}

std::shared_ptr<jClass> cSrcHandler::Class() const {
    if (const auto& registry = classfileEnvironment().registry; registry && ClassHash != 0) {
        const bool noted = !registry->journalling();
        if (noted && boundStamp_ == registry->classListStamp() && boundHash_ == ClassHash) {
            if (boundClass_) {
                if (jClassPtr cls = boundClass_->weak_from_this().lock()) return cls;
            }
        } else {
            jClassPtr cls = registry->getClassByHash(ClassHash, false, true, true);
            if (noted) {
                boundClass_ = cls.get();
                boundStamp_ = registry->classListStamp();
                boundHash_ = ClassHash;
            }
            if (cls) return cls;
        }
    }
    return classCache_.lock();
}

jClass* cSrcHandler::classInHand() const {
    if (const auto& registry = classfileEnvironment().registry; registry && ClassHash != 0 && boundClass_) {
        // Class() answers this very object while the binding holds.
        if (!registry->journalling() && boundStamp_ == registry->classListStamp() && boundHash_ == ClassHash) {
            return boundClass_;
        }
    }
    return Class().get();
}

void cSrcHandler::setClass(const std::shared_ptr<jClass>& cls) {
    classCache_ = cls;
    ClassHash = cls ? cls->hash() : 0;
}

std::shared_ptr<jClass> cSrcHandler::setHandler_SourceFile(const std::shared_ptr<jClassSource>& sourceFile) {
    SourceFile = sourceFile;
    // Not made together with its count: the file's weak hold outlives the reader (a command-line build
    // lets it go once the bodies are compiled), and would hold its room.
    src = std::shared_ptr<cSrc>(new cSrc());
    if (sourceFile) sourceFile->sharedReader() = src;
    std::shared_ptr<jClass> cls = jClass::createNewJClass(false);
    cls->Owner = sourceFile;
    setClass(cls);
    cls->Handler = weak_from_this().lock();
    ConstantPool = cls->ConstantPool.get();
    bClass = true;
    if (const auto& registry = classfileEnvironment().registry) registry->addClass(cls, false, true);
    return cls;
}

void cSrcHandler::setHandler_Class(const std::shared_ptr<jClass>& cls) {
    setClass(cls);
    if (!cls) return;
    SourceFile = cls->Owner;
    ConstantPool = cls->ConstantPool.get();
    if (SourceFile) {
        if (std::shared_ptr<cSrc> reader = readerOfSourceFile(SourceFile.get())) src = reader;
    }
    bClass = true;
}

void cSrcHandler::setHandler_Method(jMethod& method) {
    Method = &method;
    bMethod = true;
    std::shared_ptr<jClass> cls = method.OwnerClass();
    if (!cls) return;
    setClass(cls);
    SourceFile = cls->Owner;
    ConstantPool = cls->ConstantPool.get();
    if (SourceFile) {
        if (std::shared_ptr<cSrc> reader = readerOfSourceFile(SourceFile.get())) src = reader;
    }
}

cAsmHandler* cSrcHandler::asmHandlerOf(jCompileState* state) { return stateAs<cAsmHandler>(state); }

int32_t cSrcHandler::getLastLineNr() const {
    cAsmHandler* a = asmHandler();
    return a ? a->getLastLineNr() : -1;
}

void cSrcHandler::addAsm(AsmList& list, int32_t lineNr) {
    if (lineNr >= -1) {
        for (ASMItem& item : list.ASMItems) item.LineNr = -1;
    }
    if (cAsmHandler* a = asmHandler()) a->addAsm(list);
}

void cSrcHandler::addAsm(const AsmList& list) {
    if (cAsmHandler* a = asmHandler()) a->addAsm(list);
}

void cSrcHandler::setLineNr(int32_t lineNr) {
    if (cAsmHandler* a = asmHandler()) a->setAsmLineNr(lineNr);
}

void cSrcHandler::addHandler() {
    if (cAsmHandler* a = asmHandler()) a->addHandler();
}

void cSrcHandler::removeHandler() {
    if (cAsmHandler* a = asmHandler()) a->removeHandler();
}

void cSrcHandler::switchHandler() {
    if (cAsmHandler* a = asmHandler()) a->placeTopBeforeBelow();
}

AsmList cSrcHandler::getAsm() const {
    cAsmHandler* a = asmHandler();
    return a ? a->getAsm() : AsmList{};
}

AsmList cSrcHandler::takeAsm() {
    cAsmHandler* a = asmHandler();
    return a ? a->takeAsm() : AsmList{};
}

int32_t cSrcHandler::addOpCode(int32_t code, int32_t param1, int32_t param2, int32_t lineNr) {
    if (isEditorAnalysis()) return lineNr;
    // Code of a constructor that the constructor compiler has not taken in hand carries no lines and lies
    // outside every On Error range, for good.
    if (Method && Method->isConstructor && !Method->isHandledConstructor) state_ = SRC_NOLINEANDNOEXCEPTABLE;
    if (state_ == SRC_NOLINE || state_ == SRC_NOLINEANDNOEXCEPTABLE) {
        lineNr = -1;
    } else if (lineNr == -2) {
        lineNr = src ? src->RealLineIndex() + 1 : -1;
    }
    const int32_t offset = src ? src->getOffset() : 0;
    if (cAsmHandler* a = asmHandler()) a->addItem(makeAsmItem(code, state_, param1, param2, lineNr, offset));
    if (code == OWNCODE_LABEL) addOpCode(OWNCODE_NOP, 0, 0, lineNr);
    return lineNr;
}

bool cSrcHandler::assembleMethod() {
    AssemblerInput input;
    cAsmHandler* lists = nullptr;
    if (!prepareAssembly(input, lists)) return false;
    return storeAssembly(*lists, lists->getForcedAssembler(input));
}

bool cSrcHandler::prepareAssembly(AssemblerInput& input, cAsmHandler*& lists) {
    cAsmHandler* a = asmHandler();
    if (!Method || !a) return false;
    lists = a;
    input.methodName = Method->CPName();
    if (const jVariablePtr& err = Method->exceptionVar()) input.exceptionSlot = err->Index;
    if (const jVariablePtr& back = Method->exceptionReturnAddressVar()) input.returnAddressSlot = back->Index;
    input.handlerLines = classfileEnvironment().ideMode;
    if (const jVariablePtr running = Method->getVarByName(kHandlerRunningLocal)) {
        input.handlerRunningSlot = running->Index;
        // Such an error then ends where any error no handler caught ends: in the default handler.
        const std::shared_ptr<jClass> cls = Class();
        if (Method->GlobalExceptionLabel > 0 && hasNoCallerInProgram(*Method, cls.get())) {
            input.handlerRunningFallback = Method->GlobalExceptionLabel;
        }
    }
    jConstantpool* pool = ConstantPool;
    if (!pool) {
        if (std::shared_ptr<jClass> cls = Class()) pool = cls->ConstantPool.get();
    }
    if (pool) {
        // (Taken before any method of the class is assembled: the pool grows only here, never meanwhile.)
        if (input.exceptionSlot >= 0 && input.returnAddressSlot >= 0) {
            input.caughtErrorMethod = pool->addItemMethod(kCaughtErrorMethod, kCaughtErrorDescriptor, kRuntimeErrorClass);
        }
        // A failing static start of a class shows its error as a procedure's default handler would: the
        // class is then ready, with what the start had made, instead of failing for the rest of the run.
        // The IDE's runs leave it to the debugger, as they do with every error no handler catches.
        if (Method->CPName() == "<clinit>" && !classfileEnvironment().ideMode) {
            input.wholeCodeReport = pool->addItemMethod("MsgBox", "(Ljava/lang/Object;)I", "VBA/Interaction");
            input.wholeCodeResume = Method->StartFailureLabel;
        }
        input.memberDescriptor = [pool](int32_t index) { return pool->memberDescriptorAt(index); };
    }
    // Each method gets the stack its code needs: a frame of a deep recursion is as small as it can be.
    input.stackWhenUnknown = kDefaultMaxStack;
    return true;
}

bool cSrcHandler::storeAssembly(cAsmHandler& a, AssemblerResult result) {
    if (!result.ok()) {
        const AssemblyError& e = result.errors.front();
        if (src) {
            src->setLineIndex(Method->StartSrcLine);
            src->pushErr(e.key, e.params.size() > 0 ? e.params[0] : std::string(),
                         e.params.size() > 1 ? e.params[1] : std::string(),
                         e.params.size() > 2 ? e.params[2] : std::string());
        } else {
            std::shared_ptr<jClass> cls = Class();
            classfileCompileError(cls.get(), e.key, e.params);
        }
        bCompileError = true;
        Method->setAssembledCode(AssembledCode{});
        return false;
    }
    const bool hasCode = result.code.isDefined;
    if (const StopPointSink& sink = stopPointSink()) {
        const std::string name = Method->CPName() + Method->CPDesc();
        for (const StopPointRow& stop : result.code.stopPoints) sink(SourceFile.get(), stop.bytecode, stop.srcOffset, name);
    }
    Method->setAssembledCode(std::move(result.code));
    // The stored code is what the class writer uses from now on; the instruction lists are not read again.
    if (hasCode) a.releaseLists();
    return hasCode;
}

// Instructions in the lists of one batch below which they are all assembled on the calling thread. The
// build's threads are handed the work only where it outweighs waking them and moving the lists to their
// caches: a source file of the usual size (a few thousand instructions, some tens of microseconds of
// work) was assembled more slowly on four threads than on one, one of a hundred thousand about as fast,
// and one of two hundred thousand in two thirds of the time.
namespace {
constexpr size_t kParallelListItems = 100000;
size_t parallelMinimum = kParallelListItems;
}  // namespace

struct MethodAssemblies::Item {
    jMethod* method = nullptr;
    cSrcHandler* context = nullptr;  // nullptr: left to getAssembledCode
    cAsmHandler* lists = nullptr;
    AssemblerInput input;
    AssemblerResult result;
    std::exception_ptr failure;  // thrown again where the assembly would have thrown it, on store
};

size_t MethodAssemblies::setParallelMinimum(size_t listItems) { return std::exchange(parallelMinimum, listItems); }

MethodAssemblies::MethodAssemblies() = default;
MethodAssemblies::~MethodAssemblies() = default;

void MethodAssemblies::reserve(size_t methods) { items_.reserve(methods); }

void MethodAssemblies::add(jMethod& method) {
    Item& item = items_.emplace_back();
    item.method = &method;
    // What getAssembledCode would do through the installed hook (installCompilationContext), taken in
    // hand here; any other case is its own.
    if (method.hasAssembledCode() || !classfileEnvironment().assembleMethod) return;
    cSrcHandler* context = contextOf(method);
    if (context && context->prepareAssembly(item.input, item.lists)) {
        item.context = context;
        if (const std::vector<ASMItem>* items = item.lists->currentItems()) listItems_ += items->size();
    }
}

void MethodAssemblies::assemble() {
    // Below the minimum every method is assembled here: no thread is woken.
    const size_t minimum = listItems_ >= parallelMinimum ? 2 : items_.size() + 1;
    parallelFor(items_.size(), [this](size_t i) {
        Item& item = items_[i];
        if (!item.context) return;
        try {
            item.result = item.lists->getForcedAssembler(item.input);
        } catch (...) {
            item.failure = std::current_exception();
        }
    }, minimum);
}

void MethodAssemblies::store(jMethod& method) {
    if (next_ < items_.size() && items_[next_].method == &method) {
        Item& item = items_[next_++];
        // (A method met twice keeps the code stored the first time, as getAssembledCode would.)
        if (item.context && !method.hasAssembledCode()) {
            if (item.failure) std::rethrow_exception(item.failure);
            // getAssembledCode makes the method's compiled parts before it asks the hook; storing does too.
            item.context->storeAssembly(*item.lists, std::move(item.result));
            item.result = AssemblerResult{};
            return;
        }
    }
    method.getAssembledCode();
}

namespace {

std::shared_ptr<cSrcHandler> makeMethodContext(jMethod& method, jClass& owner) {
    auto context = std::make_shared<cSrcHandler>();
    context->Method = &method;
    context->bMethod = true;
    context->setClass(owner.weak_from_this().lock());
    context->ClassHash = owner.hash();
    context->SourceFile = owner.Owner;
    context->ConstantPool = owner.ConstantPool.get();
    if (owner.Owner) context->src = readerOfSourceFile(owner.Owner.get());
    return context;
}

}  // namespace

cSrcHandler* contextOf(const jMethod& method) {
    if (auto* context = stateAs<cSrcHandler>(method.handlerState())) return context;
    if (!method.handlerParked()) return nullptr;
    // The method is never a constant object: only the reference handed around is.
    jMethod& parked = const_cast<jMethod&>(method);
    std::shared_ptr<jClass> owner = parked.OwnerClass();
    if (!owner) return nullptr;
    std::shared_ptr<cSrcHandler> context = makeMethodContext(parked, *owner);
    context->restState(static_cast<SRC_HANDLER_STATE>(parked.parkedState()));
    parked.handles().Handler = context;
    parked.unparkHandler();
    return context.get();
}
cAsmHandler* asmOf(const jMethod& method) {
    if (cAsmHandler* lists = stateAs<cAsmHandler>(method.asmState())) return lists;
    return cSrcHandler::parkedAsmOf(method);
}

cAsmHandler* cSrcHandler::parkedAsmOf(const jMethod& method) {
    if (!method.asmParked()) return nullptr;
    // As with the context: the method is never a constant object, only the reference handed around.
    jMethod& parked = const_cast<jMethod&>(method);
    auto lists = std::make_shared<cAsmHandler>();
    lists->addHandler();
    parked.handles().Asm = lists;
    parked.unparkAsm();
    return lists.get();
}

void createMethodInstances(jMethod& method, jClass& owner) {
    auto lists = std::make_shared<cAsmHandler>();
    lists->addHandler();  // the bottom list receives the method body
    method.handles().Handler = makeMethodContext(method, owner);
    method.handles().Asm = lists;
    method.unparkAsm();
}

void parkMethodContext(jMethod& method) {
    auto* context = dynamic_cast<cSrcHandler*>(method.handlerState());
    if (!context || method.handles().Handler.use_count() != 1) return;
    std::shared_ptr<jClass> owner = method.OwnerClass();
    if (!owner) return;
    const bool atRest = context->Method == &method && context->bMethod && !context->bClass &&
                        context->StateDepth() == 0 &&
                        context->ClassHash == owner->hash() && context->Class() == owner &&
                        context->SourceFile == owner->Owner && context->ConstantPool == owner->ConstantPool.get() &&
                        context->src == (owner->Owner ? readerOfSourceFile(owner->Owner.get()) : nullptr);
    // (The method keeps the state in one byte.)
    if (!atRest || context->State() < 0 || context->State() > 255) return;
    // The context goes first (the method's handles go with it when they hold nothing more). Its
    // instruction lists, still as made, wait for the body too: a large build declares tens of thousands
    // of methods before the first body is compiled.
    method.parkHandler(context->State());
    auto* lists = stateAs<cAsmHandler>(method.asmState());
    if (lists && lists->isUntouched() && method.handles().Asm.use_count() == 1) method.parkAsm();
}

void setStopPointSink(StopPointSink sink) { stopPointSink() = std::move(sink); }

void installCompilationContext() {
    ClassfileEnvironment& env = classfileEnvironment();
    env.createMethodInstances = [](jMethod& method, jClass& owner) { createMethodInstances(method, owner); };
    env.assembleMethod = [](jMethod& method) {
        cSrcHandler* context = contextOf(method);
        if (!context) return false;
        return context->assembleMethod();
    };
}

}  // namespace zantro
