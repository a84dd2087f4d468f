#pragma once
// Instruction records and the per-method stack of instruction lists (cAsmHandler). The translator emits
// through the compilation context into the list on top of the stack; a sub-expression is compiled into a
// fresh list, taken out by value and placed later. The bottom list ends up holding the method body, which
// the assembler of the same class turns into bytecode.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/code.h"
#include "classfile/environment.h"

namespace zantro {

// One instruction record. A method body holds one per instruction, so the record is kept to 16 bytes:
// build records with makeAsmItem, which turns values that do not fit into an instruction the assembler
// rejects instead of letting them wrap.
struct ASMItem {
    uint8_t Code = 0;    // Opcode: a JVM opcode 0..201 or a pseudo-opcode 211..233
    uint8_t State = 0;   // SRC_HANDLER_STATE of the context when the record was emitted
    int16_t Param2 = 0;  // increment of iinc, argument count of invokeinterface, dimensions of multianewarray
    int32_t Param1 = 0;  // constant-pool index, local slot, immediate value, array type or label number
    int32_t LineNr = -1; // 1-based source line; -1 for no line-number row
    int32_t offset = 0;  // source offset of the statement (stop points)
    bool operator==(const ASMItem&) const = default;
};
static_assert(sizeof(ASMItem) == 16);

// The opcode a record gets when the emitted code or second operand does not fit the record; no
// instruction has it, so the assembler reports the method as holding an invalid instruction.
inline constexpr int32_t kUnfitOpcode = 255;

inline ASMItem makeAsmItem(int32_t code, int32_t state, int32_t param1, int32_t param2, int32_t lineNr,
                           int32_t offset) {
    const bool fits = code >= 0 && code <= UINT8_MAX && param2 >= INT16_MIN && param2 <= INT16_MAX;
    ASMItem item;
    item.Code = static_cast<uint8_t>(fits ? code : kUnfitOpcode);
    item.State = static_cast<uint8_t>(state >= 0 && state <= UINT8_MAX ? state : 0);
    item.Param2 = static_cast<int16_t>(fits ? param2 : 0);
    item.Param1 = param1;
    item.LineNr = lineNr;
    item.offset = offset;
    return item;
}

// Keeps the storage of a list that is dropped for the next list opened aside (see cAsmHandler::addHandler).
void handOnAsmStorage(std::vector<ASMItem>&& items);

// A list of instruction records; a value: copying copies the items.
struct AsmList : public jInstructionList {
    std::vector<ASMItem> ASMItems;
    AsmList() = default;
    AsmList(std::vector<ASMItem> items) : ASMItems(std::move(items)) {}
    AsmList(const AsmList&) = default;
    AsmList(AsmList&&) noexcept = default;
    AsmList& operator=(const AsmList&) = default;
    AsmList& operator=(AsmList&&) noexcept = default;
    // Hands the item storage on (most dropped lists were moved from and have none).
    ~AsmList() override {
        if (ASMItems.capacity() != 0) handOnAsmStorage(std::move(ASMItems));
    }
    size_t instructionCount() const override { return ASMItems.size(); }
    bool empty() const { return ASMItems.empty(); }
};

// A failure the assembler found: a compiler message key with its parameters.
struct AssemblyError {
    std::string key;
    std::vector<std::string> params;
};

// The name of the local behind AssemblerInput::handlerRunningSlot: the translator declares it for a method
// with an On Error GoTo to a label ("$" keeps it out of the dialect's names); it starts at 0 like every local.
inline constexpr std::string_view kHandlerRunningLocal = "$handling";

// What the assembler needs of the method beyond its instruction list.
struct AssemblerInput {
    // Local slots of the method's exception variables ("Err" and the return address of the catch
    // subroutine); -1 when the method has none.
    int32_t exceptionSlot = -1;
    int32_t returnAddressSlot = -1;
    // Local slot of the Integer that is 1 while one of the method's On Error GoTo handlers runs; -1 when
    // the method has none. With it, an error that an On Error GoTo row catches while a handler runs is
    // thrown on to the caller instead of entering a handler of this call again.
    int32_t handlerRunningSlot = -1;
    // The label such an error goes to instead (the method's default handler) where no code of the program
    // called the method: the program's entry and the event procedures the framework calls have no caller
    // to throw it on to. 0 throws it on.
    int32_t handlerRunningFallback = 0;
    // Constant-pool slot of the runtime's static method that turns a caught exception into what a handler
    // receives (a stack or heap that ran out becomes the language's error); the catch subroutine calls it
    // before it stores the exception. 0 stores the exception as it was caught.
    int32_t caughtErrorMethod = 0;
    // Constant-pool slot of the runtime's static method that shows an error (Object -> int). Not 0: the
    // whole code is covered by one more row whose handler shows the error and returns, as a procedure's
    // default handler does; a class's static start gets it, so that its failure is no initialiser error.
    int32_t wholeCodeReport = 0;
    // A label of the method: that row covers the code before it only, and its handler goes on there after
    // the error is shown instead of returning. 0: the whole code, and the handler returns.
    int32_t wholeCodeResume = 0;
    // The descriptor of the field or method a constant-pool slot refers to ("(I)V", "J"); used for the
    // operand-stack depth. Without it the depth is left uncomputed (0). The text must stay valid while the
    // method is assembled (the pool adds nothing meanwhile).
    std::function<std::string_view(int32_t cpIndex)> memberDescriptor;
    // Line rows for the catch subroutine and the handler entries, for a debugger's steps and stops (the
    // IDE's builds): a handler entry's throw of an error raised while a handler runs is at the line that
    // raised it, and the rest of that code is at line 0, a line of no statement, which a step passes over
    // to the handler's first line. Without them that code counts to the procedure's last line.
    bool handlerLines = false;
    // The depth the class file gives the method at least: the result's maxStack is the deeper of this
    // and the computed depth, and the walk over the code is left out where the code cannot go deeper.
    int32_t stackFloor = 0;
    // The depth given where the walk cannot follow the code (kDefaultMaxStack for compiled methods).
    int32_t stackWhenUnknown = 0;
    // Name of the method for messages.
    std::string methodName;
};

struct AssemblerResult {
    AssembledCode code;                 // isDefined false on failure or for an empty list
    std::vector<AssemblyError> errors;  // empty on success
    bool ok() const { return errors.empty(); }
};

// Message keys of the assembler's errors.
inline constexpr std::string_view kErrMethodTooLarge = "ASSEMBLER::METHOD_TOO_LARGE";       // %1 method, %2 bytes
inline constexpr std::string_view kErrUndefinedLabel = "ASSEMBLER::UNDEFINED_LABEL";        // %1 method, %2 label
inline constexpr std::string_view kErrMissingExceptionVars = "ASSEMBLER::MISSING_ERR_VARIABLES";  // %1 method
inline constexpr std::string_view kErrBadInstruction = "ASSEMBLER::INVALID_INSTRUCTION";    // %1 method, %2 code
inline constexpr std::string_view kErrTooManyLocals = "ASSEMBLER::TOO_MANY_LOCALS";        // %1 method

class cAsmHandler : public jCompileState {
public:
    cAsmHandler();
    ~cAsmHandler() override;

    // True while a list is open.
    bool isAsmHandled() const { return !lists_.empty(); }
    // Opens a new, empty list on top.
    void addHandler();
    // Drops the current list (nothing when none is open).
    void removeHandler();
    // Empties the current list; it stays open.
    void clearHandler();
    // LineNr of the last item of the current list; -1 when empty or none open.
    int32_t getLastLineNr() const;
    static int32_t getLastLineNrByAsm(const AsmList& list);
    // Appends copies of the items behind the current list (nothing while the editor's analysis runs or
    // when no list is open).
    void addAsm(const AsmList& items);
    // Appends one item behind the current list (nothing while the editor's analysis runs or when no list
    // is open).
    void addItem(const ASMItem& item);
    // The items of the current list, for rewriting the code emitted last; nullptr while the editor's analysis
    // runs or when no list is open.
    std::vector<ASMItem>* currentItems();
    // A copy of the current list; empty while the editor's analysis runs or when no list is open.
    AsmList getAsm() const;
    // The current list taken out and closed: what getAsm followed by removeHandler gives, without the copy.
    AsmList takeAsm();
    // Closes the current list and places its items before the items of the list below (nothing with
    // fewer than two lists open).
    void placeTopBeforeBelow();
    // Gives every item of the current list the line and drops the no-line part of its state.
    void setAsmLineNr(int32_t lineNr);
    // Number of open lists.
    int32_t depth() const { return static_cast<int32_t>(lists_.size()); }
    // As made for a method: one open list that never held an item.
    bool isUntouched() const { return lists_.size() == 1 && lists_[0].ASMItems.capacity() == 0; }
    // Room for this many items in the bottom list (the method body), given before the body is compiled
    // so that it does not grow item by item from nothing.
    void reserveBody(size_t items);
    // Closes every list and gives back their memory (once the method's code is assembled and stored).
    void releaseLists();

    // Assembles the current list: labels resolved, pseudo-instructions lowered, long branches and wide
    // local slots handled, line rows, stop points, On Error exception rows with the catch subroutine and
    // handler entries, and the operand-stack depth. The list itself is not changed.
    AssemblerResult getForcedAssembler(const AssemblerInput& input) const;

    // Listing of the current list before assembly: " pc  L: line EX: state mnemonic param1" CR LF per item.
    std::string getUnforcedAssembler() const;
    // The mnemonics of a string of code bytes, one per line (operand bytes skipped).
    static std::string getOpCode(std::string_view code);

private:
    std::vector<AsmList> lists_;
};

// Assembles a list (what cAsmHandler::getForcedAssembler does for its current list).
AssemblerResult assembleInstructions(const std::vector<ASMItem>& items, const AssemblerInput& input);

// The deepest operand stack of assembled code, following branches, subroutines and handlers; 0 when it
// cannot be computed (no descriptor lookup, or an instruction it cannot follow).
int32_t computeMaxStack(const std::vector<uint8_t>& code, const std::vector<ExceptionRow>& handlers,
                        const std::function<std::string_view(int32_t cpIndex)>& memberDescriptor);
// The same, or -1 when it cannot be computed.
int32_t walkOperandStack(const std::vector<uint8_t>& code, const std::vector<ExceptionRow>& handlers,
                         const std::function<std::string_view(int32_t cpIndex)>& memberDescriptor);

// True while the compiler analyses code for the editor: emissions are dropped.
inline bool isEditorAnalysis() { return classfileEnvironment().editorAnalysis; }

// One per instruction emitted: kept inline.
inline void cAsmHandler::addItem(const ASMItem& item) {
    if (isEditorAnalysis() || lists_.empty()) return;
    lists_.back().ASMItems.push_back(item);
}

}  // namespace zantro
