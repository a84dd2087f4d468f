#pragma once
// What the assembler hands to the class model for one method, and what the Code attribute writer
// consumes: the code bytes, the exception rows, the line rows and the stop points of the method,
// plus the opaque bases through which later layers attach their compilation state to the model.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zantro {

// One row of the LineNumberTable: code offset -> source line.
struct LineNumberRow {
    int32_t start_pc = 0;
    int32_t line_number = 0;
};

// The line given to code that belongs to no statement: what takes an error to the procedure's handler. A
// debugger's step goes on through it.
constexpr int32_t kNoStatementLine = 0;

// One row of the exception table. The writer reads start_pc, end_pc, catch_pc and catch_type (a
// constant-pool Class slot, 0 = every exception); the other fields are the assembler's bookkeeping.
struct ExceptionRow {
    int32_t Line = 0;
    int32_t start_pc = 0;
    int32_t end_pc = 0;
    int32_t end_pc_max = 0;
    int32_t end_pc_len = 0;
    int32_t catch_pc = 0;
    int32_t catch_pc_index = 0;
    int32_t catch_label = 0;
    int32_t catch_line = 0;
    int32_t catch_type = 0;
    bool is_defined = false;
};

// A stopping statement: its code offset and its offset in the source text.
struct StopPointRow {
    int32_t bytecode = 0;
    int32_t srcOffset = 0;
};

// The assembled method (the assembler's ASMListEX).
struct AssembledCode {
    std::vector<uint8_t> code;
    std::vector<ExceptionRow> exceptions;
    std::vector<LineNumberRow> lines;
    std::vector<StopPointRow> stopPoints;
    // Deepest operand stack the assembler computed, or the floor it was given where that is deeper; the
    // attribute's max_stack.
    int32_t maxStack = 0;
    // Set by the assembler on a complete result; an incomplete one is assembled again on next request.
    bool isDefined = false;
    // By local slot: the offset behind the store that gives the local its default before the first
    // source line (-1 or missing: none, as for the parameters). A debugger asks for a local's value only
    // from there on; before the store the slot holds nothing a debugger could read.
    std::vector<int32_t> localStarts;
};

// The max_stack of a method whose code the assembler cannot follow to compute its depth.
constexpr int32_t kDefaultMaxStack = 120;
// Class-file limits of a method.
constexpr size_t kMaxCodeLength = 65535;
constexpr int32_t kMaxLocals = 65535;
// A method's parameters, "this" included, take at most 255 local slots (long and double two each).
constexpr int kMaxParameterSlots = 255;

// Base of the compilation contexts (cSrcHandler), instruction-list stacks (cAsmHandler) and instruction
// lists (AsmList) that the compilation context layer attaches to classes, methods and variables.
class jCompileState {
public:
    virtual ~jCompileState() = default;
};

class jInstructionList : public jCompileState {
public:
    // Number of instruction records in the list.
    virtual size_t instructionCount() const = 0;
};

}  // namespace zantro
