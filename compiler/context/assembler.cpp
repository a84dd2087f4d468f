// The bytecode assembler: one method's instruction list becomes code bytes, line rows, stop points and
// On Error exception rows with their catch subroutine and handler entries.
#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "compiler/context/asmlist.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"

namespace zantro {

namespace {

enum class Kind { Label, OnErrGoTo, OnErrResumeNext, Marker, Plain, Jump };

// One list item with its place in the code.
struct Instr {
    Kind kind = Kind::Plain;
    const ASMItem* item = nullptr;
    int32_t op = 0;         // the JVM opcode written (Plain, Jump)
    bool wide = false;      // Plain: local slot above 255 (or iinc beyond a byte) in the wide form
    bool longJump = false;  // Jump: beyond the 16-bit range
    int32_t pc = 0;
    int32_t len = 0;
};

constexpr int32_t kWide = 196;

bool fitsInt16(int64_t v) { return v >= -32768 && v <= 32767; }

bool isLocalSlotOp(int32_t op) {
    return (op >= ILOAD && op <= ALOAD) || (op >= ISTORE && op <= ASTORE) || op == RET;
}

bool notExceptable(int32_t state) { return state == SRC_NOTEXCEPTABLE || state == SRC_NOLINEANDNOEXCEPTABLE; }

// Operand bytes after the opcode byte (opcodeOperandBytes) from a row of opcodeTable.
int32_t operandBytes(const OPCODESYMB& row) { return row.OpLen + row.OpLen2 + row.OpLen3; }

bool isOnErrorItem(const std::vector<ASMItem>& items, size_t i) {
    return i < items.size() && (items[i].Code == OWNCODE_ONERRGO || items[i].Code == OWNCODE_ONERRNXT);
}

// Working tables of the assembler. They stay with the thread between methods so that assembling a method
// allocates only its results, each at its exact size.
struct AssemblerBuffers {
    // One per item, written in place: grows only, and what a method leaves is overwritten by the next.
    std::unique_ptr<Instr[]> instrs;
    size_t instrRoom = 0;
    std::vector<std::pair<int32_t, int32_t>> labels;  // (label, index of its item in instrs), by label
    std::vector<int32_t> jumps;
    std::vector<uint8_t> code;
    std::vector<LineNumberRow> lines;
    std::vector<ExceptionRow> rows;
    std::vector<StopPointRow> stops;
};

AssemblerBuffers& assemblerBuffers() {
    thread_local AssemblerBuffers buffers;
    return buffers;
}

// How classify checks a JVM instruction's operands against their byte counts.
enum class Check : uint8_t {
    None,
    LocalSlot,    // a local slot (wide above 255)
    Iinc,         // a local slot and a signed increment (wide beyond a byte)
    Ldc,          // a pool index (ldc_w above 255)
    Bipush,       // a signed byte (sipush beyond it)
    Sipush,       // a signed short
    NewArray,     // an array type 4..11
    PoolAndByte,  // a pool index and a count 1..255 (invokeinterface, multianewarray)
    Pool,         // a pool index
    Offset,       // a literal 16-bit branch offset (the fixed comparison patterns)
};

Check checkOf(int32_t code) {
    if (isLocalSlotOp(code)) return Check::LocalSlot;
    switch (code) {
    case IINC: return Check::Iinc;
    case LDC: return Check::Ldc;
    case BIPUSH: return Check::Bipush;
    case SIPUSH: return Check::Sipush;
    case NEWARRAY: return Check::NewArray;
    case INVOKEINTERFACE: case MULTIANEWARRAY: return Check::PoolAndByte;
    case LDC_W: case LDC2_W: case GETSTATIC: case PUTSTATIC: case GETFIELD: case PUTFIELD:
    case INVOKEVIRTUAL: case INVOKESPECIAL: case INVOKESTATIC: case NEW: case ANEWARRAY: case CHECKCAST:
    case INSTANCEOF:
        return Check::Pool;
    default:
        break;
    }
    if ((code >= IFEQ && code <= JSR) || code == IFNULL || code == IFNONNULL) return Check::Offset;
    return Check::None;
}

// What classify makes of a list item's code, worked out once per code value (codes are 0..255).
struct ItemRow {
    Kind kind = Kind::Plain;
    bool valid = false;        // false: no instruction the assembler can size
    Check check = Check::None;
    int32_t op = 0;
    int32_t len = 0;
    int32_t rise = 0;          // the most the instruction can add to the operand stack
};

// The most an instruction can add to the operand stack: a member's value or result takes at most two slots.
int32_t stackRise(const OPCODESYMB& row) {
    if (row.pops == kStackVaries || row.pushes == kStackVaries) return 2;
    return std::max(0, row.pushes - row.pops);
}

struct ItemRows {
    ItemRow rows[kOpcodeTableSize];
    ItemRows() {
        const OPCODESYMB* opcodes = opcodeTable();
        for (int32_t code = 0; code < kOpcodeTableSize; ++code) {
            ItemRow& r = rows[code];
            r.valid = true;
            if (code == OWNCODE_LABEL) {
                r.kind = Kind::Label;
            } else if (code == OWNCODE_ONERRGO) {
                r.kind = Kind::OnErrGoTo;
            } else if (code == OWNCODE_ONERRNXT) {
                r.kind = Kind::OnErrResumeNext;
            } else if (code >= OWNCODE_EXITFOR && code <= OWNCODE_EXITCODE) {
                r.kind = Kind::Marker;
            } else if (loweredJumpOpcode(code) >= 0) {
                r.kind = Kind::Jump;
                r.op = loweredJumpOpcode(code);
                r.len = 3;
                r.rise = stackRise(opcodes[r.op]);  // the long form (inverted branch, goto_w) adds no more
            } else if (code == OWNCODE_STOP || code == OWNCODE_NOP) {
                r.op = NOP;
                r.len = 1;
            } else {
                r.valid = !(code > JSR_W || code == TABLESWITCH || code == LOOKUPSWITCH || code == kWide);
                r.check = r.valid ? checkOf(code) : Check::None;
                r.op = code;
                r.len = 1 + operandBytes(opcodes[code]);
                r.rise = stackRise(opcodes[code]);  // the same for the wide and longer forms
            }
        }
    }
};

const ItemRow* itemRows() {
    static const ItemRows rows;
    return rows.rows;
}

// The operand bytes of a JVM instruction in its short form, from its row of opcodeTable: the body writes
// every instruction by one of these instead of looping over the row's byte counts.
enum class Operands : uint8_t { None, Byte, Short, Int, ByteByte, ShortByte, ShortByteZero, Other };

struct OperandForms {
    Operands forms[kOpcodeTableSize];
    OperandForms() {
        const OPCODESYMB* opcodes = opcodeTable();
        for (int32_t op = 0; op < kOpcodeTableSize; ++op) {
            const OPCODESYMB& r = opcodes[op];
            Operands& f = forms[op];
            f = Operands::Other;
            if (r.OpLen == 0 && r.OpLen2 == 0 && r.OpLen3 == 0) f = Operands::None;
            else if (r.OpLen == 1 && r.OpLen2 == 0 && r.OpLen3 == 0) f = Operands::Byte;
            else if (r.OpLen == 2 && r.OpLen2 == 0 && r.OpLen3 == 0) f = Operands::Short;
            else if (r.OpLen == 4 && r.OpLen2 == 0 && r.OpLen3 == 0) f = Operands::Int;
            else if (r.OpLen == 1 && r.OpLen2 == 1 && r.OpLen3 == 0) f = Operands::ByteByte;
            else if (r.OpLen == 2 && r.OpLen2 == 1 && r.OpLen3 == 0) f = Operands::ShortByte;
            else if (r.OpLen == 2 && r.OpLen2 == 1 && r.OpLen3 == 1) f = Operands::ShortByteZero;
        }
    }
};

const Operands* operandForms() {
    static const OperandForms forms;
    return forms.forms;
}

template <typename T>
std::vector<T> exactCopy(const std::vector<T>& v) {
    return std::vector<T>(v.begin(), v.end());
}

class Assembler {
public:
    Assembler(const std::vector<ASMItem>& items, const AssemblerInput& input, AssemblerBuffers& buffers)
        : items_(items), in_(input), buffers_(buffers), labels_(buffers.labels), jumps_(buffers.jumps), code_(buffers.code),
          lines_(buffers.lines), rows_(buffers.rows), stops_(buffers.stops) {
        labels_.clear();
        jumps_.clear();
        code_.clear();
        lines_.clear();
        rows_.clear();
        stops_.clear();
    }

    AssemblerResult run() {
        if (items_.empty()) return {};
        if (!classify()) return fail();
        if (!checkLabels()) return fail();
        layout();
        if (hasOnError_) buildRows();  // without On Error items no row can open
        if (!rows_.empty() && (in_.exceptionSlot < 0 || in_.returnAddressSlot < 0)) {
            error(kErrMissingExceptionVars, {in_.methodName});
            return fail();
        }
        emitBody();
        if (!rows_.empty()) {
            emitCatchSubroutine();
            mergeRows();
            if (!emitHandlerEntries()) return fail();
        }
        if (in_.wholeCodeReport > 0) emitWholeCodeHandler();
        if (code_.size() > kMaxCodeLength) {
            error(kErrMethodTooLarge, {in_.methodName, std::to_string(code_.size())});
            return fail();
        }
        AssemblerResult r;
        r.code.code = exactCopy(code_);
        r.code.lines = exactCopy(lines_);
        r.code.exceptions = exactCopy(rows_);
        r.code.stopPoints = exactCopy(stops_);
        r.code.localStarts = std::move(localStarts_);
        r.code.maxStack = maxStack(r.code);
        r.code.isDefined = true;
        return r;
    }

private:
    // The walk over the code is left out where the class file gets a deeper stack than the code can reach
    // anyway. Every depth the walk records comes from the depth of an instruction met earlier (or of the
    // entry, at most 1) plus what that instruction adds, so no depth can exceed 1 plus the sum of what
    // every instruction can add: the body's items, and the load, the jsr and the constant of each handler
    // entry (the catch subroutine only takes from the stack).
    int32_t maxStack(const AssembledCode& code) const {
        const int64_t bound = 1 + stackRise_ + 3 * static_cast<int64_t>(rows_.size());
        if (bound <= in_.stackFloor) return in_.stackFloor;
        const int32_t walked = walkOperandStack(code.code, code.exceptions, in_.memberDescriptor);
        return std::max(in_.stackFloor, walked < 0 ? in_.stackWhenUnknown : walked);
    }

    void error(std::string_view key, std::vector<std::string> params) {
        errors_.push_back(AssemblyError{std::string(key), std::move(params)});
    }

    AssemblerResult fail() {
        AssemblerResult r;
        r.errors = std::move(errors_);
        return r;
    }

    // Sorts the items, and in the same pass gives each its first offset (every jump in its short form)
    // and notes the labels and jumps, so later steps need not walk the whole list again.
    bool classify() {
        if (buffers_.instrRoom < items_.size()) {
            buffers_.instrs = std::make_unique<Instr[]>(items_.size());
            buffers_.instrRoom = items_.size();
        }
        Instr* const instrs = buffers_.instrs.get();
        const ItemRow* rows = itemRows();
        int32_t pc = 0;
        int64_t rise = 0;
        size_t n = 0;
        // Every code a record can hold has its row.
        static_assert(sizeof(ASMItem::Code) == 1 && kOpcodeTableSize == 256);
        for (const ASMItem& item : items_) {
            const ItemRow& row = rows[item.Code];
            Instr& in = instrs[n];
            in.kind = row.kind;
            in.item = &item;
            in.op = row.op;
            in.wide = false;
            in.longJump = false;
            in.pc = pc;
            in.len = row.len;
            if (!row.valid) return badInstruction(item);
            switch (row.check) {
            case Check::None:
                break;
            case Check::LocalSlot:
                if (!localSlotFits(item)) return false;
                if (item.Param1 > 255) {
                    in.wide = true;
                    in.len = 4;
                }
                break;
            case Check::Iinc:
                if (!localSlotFits(item)) return false;
                if (!fitsInt16(item.Param2)) return badInstruction(item);
                if (item.Param1 > 255 || item.Param2 < -128 || item.Param2 > 127) {
                    in.wide = true;
                    in.len = 6;
                }
                break;
            default:
                if (!operandsFit(row.check, item, in)) return badInstruction(item);
                break;
            }
            switch (in.kind) {
            case Kind::Label:
                labels_.emplace_back(item.Param1, static_cast<int32_t>(n));
                break;
            case Kind::OnErrGoTo:
            case Kind::OnErrResumeNext:
                hasOnError_ = true;
                break;
            case Kind::Jump:
                jumps_.push_back(static_cast<int32_t>(n));
                break;
            default:
                break;
            }
            pc += in.len;
            rise += row.rise;
            ++n;
        }
        instrs_ = std::span<Instr>(instrs, n);
        codeLength_ = pc;
        stackRise_ = rise;
        return true;
    }

    bool badInstruction(const ASMItem& item) {
        error(kErrBadInstruction, {in_.methodName, std::to_string(item.Code)});
        return false;
    }

    // A local slot beyond 16 bits is a limit of the source: many locals (a Long, Double or Currency takes
    // two slots); a negative one is a bad instruction.
    bool localSlotFits(const ASMItem& item) {
        if (item.Param1 > 65535) {
            error(kErrTooManyLocals, {in_.methodName});
            return false;
        }
        if (item.Param1 < 0) return badInstruction(item);
        return true;
    }

    // Operands are checked against their byte counts instead of losing high bits; a constant that is too
    // big for its short form takes the longer one (ldc -> ldc_w, bipush -> sipush).
    static bool operandsFit(Check check, const ASMItem& item, Instr& in) {
        const int32_t p1 = item.Param1, p2 = item.Param2;
        switch (check) {
        case Check::Ldc:
            if (p1 < 1 || p1 > 65535) return false;
            if (p1 > 255) {
                in.op = LDC_W;
                in.len = 3;
            }
            return true;
        case Check::Bipush:
            if (p1 >= -128 && p1 <= 127) return true;
            in.op = SIPUSH;
            in.len = 3;
            return fitsInt16(p1);
        case Check::Sipush:
        case Check::Offset:
            return fitsInt16(p1);
        case Check::NewArray:
            return p1 >= 4 && p1 <= 11;
        case Check::PoolAndByte:
            return p1 >= 1 && p1 <= 65535 && p2 >= 1 && p2 <= 255;
        case Check::Pool:
            return p1 >= 1 && p1 <= 65535;
        default:
            return true;
        }
    }

    // The labels sorted by number; a label placed twice is found at its last place.
    bool checkLabels() {
        // Labels are mostly numbered in the order they are placed.
        if (!std::is_sorted(labels_.begin(), labels_.end())) std::sort(labels_.begin(), labels_.end());
        size_t kept = 0;
        for (size_t i = 0; i < labels_.size(); ++i) {
            if (i + 1 < labels_.size() && labels_[i + 1].first == labels_[i].first) continue;
            labels_[kept++] = labels_[i];
        }
        labels_.resize(kept);
        bool ok = true;
        for (int32_t j : jumps_) {
            const Instr& in = instrs_[static_cast<size_t>(j)];
            if (labelItem(in.item->Param1) < 0) {
                error(kErrUndefinedLabel, {in_.methodName, std::to_string(in.item->Param1)});
                ok = false;
            }
        }
        return ok;
    }

    // Offsets of every item; jumps that do not reach their label in 16 bits grow into the long form
    // until nothing changes (jumps only grow, so this ends).
    // The first offsets come from classify.
    void layout() {
        for (;;) {
            bool changed = false;
            for (int32_t j : jumps_) {
                Instr& in = instrs_[static_cast<size_t>(j)];
                if (in.longJump) continue;
                if (fitsInt16(static_cast<int64_t>(labelPc(in.item->Param1)) - in.pc)) continue;
                in.longJump = true;
                in.len = in.op == GOTO ? 5 : 8;  // goto_w, or the inverted branch over a goto_w
                changed = true;
            }
            if (!changed) return;
            int32_t pc = 0;
            for (Instr& in : instrs_) {
                in.pc = pc;
                pc += in.len;
            }
            codeLength_ = pc;
        }
    }

    // Opens a row: a new one unless the current row still covers nothing, which is taken again.
    ExceptionRow& openRow() {
        if (rows_.empty() || rows_.back().is_defined) {
            rows_.emplace_back();
        } else {
            rows_.back() = ExceptionRow{};
        }
        return rows_.back();
    }

    static void extendRow(ExceptionRow& r, const Instr& in, int32_t line) {
        if (!r.is_defined) {
            r.start_pc = in.pc;
            r.is_defined = true;
        }
        r.Line = line;
        r.end_pc_len = in.len - 1;
        r.end_pc = in.pc + in.len;
    }

    static void fillRow(ExceptionRow& r, const Instr& in, int32_t line) {
        r.is_defined = true;
        r.start_pc = in.pc;
        r.Line = line;
        r.catch_line = line;
        r.end_pc_len = in.len - 1;
        r.end_pc = in.pc + in.len;
    }

    // The protected ranges of On Error GoTo and On Error Resume Next. Items in a not-exceptable state
    // split a range; the last item of the list is never covered. A piece without a line number of its
    // own is part of the statement whose line came before it, so Resume Next goes on behind that
    // statement, never behind another line-less piece elsewhere in the method.
    void buildRows() {
        bool goTo = false, resumeNext = false, pending = false;
        int32_t line = -1;
        const size_t n = instrs_.size();
        for (size_t i = 0; i < n; ++i) {
            const Instr& in = instrs_[i];
            const ASMItem& item = *in.item;
            if (item.LineNr > -1) line = item.LineNr;
            const bool nextIsOnError = isOnErrorItem(items_, i + 1);
            const bool last = i + 1 == n;
            switch (in.kind) {
            case Kind::Label:
            case Kind::Marker:
                continue;
            case Kind::OnErrGoTo:
                if (nextIsOnError) continue;
                if (item.Param1 != 0) {
                    openRow().catch_label = item.Param1;
                    goTo = true;
                } else {
                    goTo = false;
                }
                resumeNext = pending = false;
                continue;
            case Kind::OnErrResumeNext: {
                if (nextIsOnError) continue;
                ExceptionRow& r = openRow();
                r.catch_line = i + 1 < n ? items_[i + 1].LineNr : -1;
                r.catch_label = 0;
                resumeNext = true;
                goTo = pending = false;
                continue;
            }
            default:
                break;
            }
            if (pending) {
                const bool exceptable = item.State == SRC_NORMAL || item.State == SRC_NOLINE;
                if (exceptable && !rows_.empty() && !last && !nextIsOnError) {
                    const int32_t label = rows_.back().catch_label;
                    ExceptionRow& r = openRow();
                    fillRow(r, in, line);
                    r.catch_label = label;
                    goTo = label != 0;
                    resumeNext = label == 0;
                    pending = false;
                }
            } else if (goTo && !last) {
                if (notExceptable(item.State)) {
                    pending = true;
                } else if (in_.handlerLines && rows_.back().is_defined && line != rows_.back().Line) {
                    // A row per line, so that its handler entry knows the line that raised the error.
                    const int32_t label = rows_.back().catch_label;
                    ExceptionRow& r = openRow();
                    fillRow(r, in, line);
                    r.catch_label = label;
                } else {
                    extendRow(rows_.back(), in, line);
                }
            } else if (resumeNext && !last) {
                if (notExceptable(item.State)) {
                    pending = true;
                } else if (line != rows_.back().catch_line) {
                    fillRow(openRow(), in, line);
                } else {
                    extendRow(rows_.back(), in, line);
                }
            }
        }
        if (!rows_.empty() && !rows_.back().is_defined) rows_.pop_back();
    }

    // Appends the low n bytes of the value, the highest first (two's complement for negative values).
    void put(int32_t value, int32_t n) {
        if (n > 4) {
            code_.insert(code_.end(), static_cast<size_t>(n), uint8_t{0});
            return;
        }
        const uint32_t v = static_cast<uint32_t>(value);
        for (int32_t k = n - 1; k >= 0; --k) code_.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
    }

    // Writes the low n bytes of the value at out, the highest first (two's complement for negative
    // values); answers the place behind them.
    static uint8_t* write(uint8_t* out, int32_t value, int32_t n) {
        if (n > 4) return std::fill_n(out, n, uint8_t{0});  // as put: no operand is that wide
        const uint32_t v = static_cast<uint32_t>(value);
        for (int32_t k = n - 1; k >= 0; --k) *out++ = static_cast<uint8_t>((v >> (8 * k)) & 0xFF);
        return out;
    }

    // The body's length is known from the layout: its bytes are written in place, each instruction at its
    // offset, without growing the buffer byte by byte.
    void emitBody() {
        int32_t lastLine = 0;
        bool prologue = true;
        code_.resize(static_cast<size_t>(codeLength_));
        uint8_t* const base = code_.data();
        const Operands* forms = operandForms();
        for (const Instr& in : instrs_) {
            if (in.kind != Kind::Plain && in.kind != Kind::Jump) continue;
            const ASMItem& item = *in.item;
            if (item.LineNr > -1) prologue = false;
            if (prologue) noteFirstStore(in);
            if (item.LineNr > -1 && item.LineNr != lastLine) {
                lines_.push_back(LineNumberRow{in.pc, item.LineNr});
                lastLine = item.LineNr;
            }
            if (item.Code == OWNCODE_STOP) stops_.push_back(StopPointRow{in.pc, item.offset});
            uint8_t* out = base + in.pc;
            if (in.kind == Kind::Jump) {
                out = emitJump(in, out);
            } else if (in.wide) {
                *out++ = static_cast<uint8_t>(kWide);
                *out++ = static_cast<uint8_t>(in.op);
                out = write(out, item.Param1, 2);
                if (in.op == IINC) out = write(out, item.Param2, 2);
            } else {
                *out++ = static_cast<uint8_t>(in.op);
                out = writeOperands(forms[in.op], in.op, item, out);
            }
            assert(out == base + in.pc + in.len);
        }
    }

    uint8_t* writeOperands(Operands form, int32_t op, const ASMItem& item, uint8_t* out) const {
        switch (form) {
        case Operands::None:
            return out;
        case Operands::Byte:
            return write(out, item.Param1, 1);
        case Operands::Short:
            return write(out, item.Param1, 2);
        case Operands::Int:
            return write(out, item.Param1, 4);
        case Operands::ByteByte:
            return write(write(out, item.Param1, 1), item.Param2, 1);
        case Operands::ShortByte:
            return write(write(out, item.Param1, 2), item.Param2, 1);
        case Operands::ShortByteZero:
            out = write(write(out, item.Param1, 2), item.Param2, 1);
            *out++ = 0;
            return out;
        default:
            break;
        }
        const OPCODESYMB& row = opcodes_[op];
        if (row.OpLen > 0) out = write(out, item.Param1, row.OpLen);
        if (row.OpLen2 > 0) out = write(out, item.Param2, row.OpLen2);
        for (int k = 0; k < row.OpLen3; ++k) *out++ = 0;
        return out;
    }

    uint8_t* emitJump(const Instr& in, uint8_t* out) {
        const int32_t target = labelPc(in.item->Param1);
        if (!in.longJump) {
            *out++ = static_cast<uint8_t>(in.op);
            out = write(out, target - in.pc, 2);
        } else if (in.op == GOTO) {
            *out++ = static_cast<uint8_t>(GOTO_W);
            out = write(out, target - in.pc, 4);
        } else {
            *out++ = static_cast<uint8_t>(invertedBranchOpcode(in.op));  // skips the goto_w when the condition does not hold
            out = write(out, 8, 2);
            *out++ = static_cast<uint8_t>(GOTO_W);
            out = write(out, target - (in.pc + 3), 4);
        }
        return out;
    }

    void emitLocal(int32_t shortBase, int32_t op, int32_t slot) {
        if (shortBase >= 0 && slot <= 3) {
            put(shortBase + slot, 1);
        } else if (slot <= 255) {
            put(op, 1);
            put(slot, 1);
        } else {
            put(kWide, 1);
            put(op, 1);
            put(slot, 2);
        }
    }

    // A store of the code before the first source line (the prologue, which gives each local its default):
    // the local holds a value from behind it on.
    void noteFirstStore(const Instr& in) {
        int32_t slot = -1;
        if (in.op >= ISTORE && in.op <= ASTORE) slot = in.item->Param1;
        if (in.op >= ISTORE_0 && in.op <= ASTORE_3) slot = (in.op - ISTORE_0) % 4;
        if (slot < 0 || slot > kMaxLocals) return;
        if (localStarts_.size() <= static_cast<size_t>(slot)) localStarts_.resize(static_cast<size_t>(slot) + 1, -1);
        if (localStarts_[static_cast<size_t>(slot)] < 0) localStarts_[static_cast<size_t>(slot)] = in.pc + in.len;
    }

    // The catch subroutine: stores its return address and the caught exception, and returns. It carries no
    // source line of its own.
    void emitCatchSubroutine() {
        subroutineStart_ = static_cast<int32_t>(code_.size());
        if (in_.handlerLines) lines_.push_back(LineNumberRow{subroutineStart_, kNoStatementLine});
        emitLocal(ASTORE_0, ASTORE, in_.returnAddressSlot);
        if (in_.caughtErrorMethod > 0) {
            put(INVOKESTATIC, 1);
            put(in_.caughtErrorMethod, 2);
        }
        emitLocal(ASTORE_0, ASTORE, in_.exceptionSlot);
        emitLocal(-1, RET, in_.returnAddressSlot);
    }

    // Rows of one line share the resume offset of the line's last piece and, where they resume at the
    // same place, one handler entry. Rows are grouped only with rows of the same handler label, so an
    // entry never jumps to another handler's target.
    void mergeRows() {
        const int32_t n = static_cast<int32_t>(rows_.size());
        for (int32_t i = 0; i < n; ++i) {
            ExceptionRow& ri = rows_[static_cast<size_t>(i)];
            if (ri.end_pc_max > 0) continue;
            int32_t last = -1;
            for (int32_t j = i; j < n; ++j) {
                const ExceptionRow& rj = rows_[static_cast<size_t>(j)];
                if (rj.Line != ri.Line || rj.catch_label != ri.catch_label || rj.end_pc <= ri.end_pc_max) continue;
                ri.end_pc_max = rj.end_pc;
                ri.catch_pc_index = j;
                if (j != i && rj.end_pc_max != 0) break;
                last = j;
            }
            if (last >= 0) {
                rows_[static_cast<size_t>(last)].end_pc_max = ri.end_pc_max;
                rows_[static_cast<size_t>(last)].catch_pc_index = -1;
            }
        }
    }

    // One entry per row with an entry of its own: jsr to the catch subroutine, then goto the resume
    // offset (Resume Next) or the handler label (GoTo). Entries far from their targets use the wide forms.
    // Where the method has a handler-running local, an entry first throws the exception on when a
    // handler of this call already runs (its own code raised it, also under On Error Resume Next), and a
    // GoTo entry else marks that one runs now. A method with a fallback label (no caller to throw it on
    // to) stores the exception and goes there instead.
    bool emitHandlerEntries() {
        for (ExceptionRow& r : rows_) {
            if (r.catch_pc_index != -1) continue;
            r.catch_pc = static_cast<int32_t>(code_.size());
            const bool checks = in_.handlerRunningSlot >= 0;
            const bool guarded = r.catch_label != 0 && checks;
            const bool fallsBack = checks && in_.handlerRunningFallback != 0;
            if (checks && !fallsBack) {
                if (in_.handlerLines) lines_.push_back(LineNumberRow{r.catch_pc, r.Line});
                emitLocal(ILOAD_0, ILOAD, in_.handlerRunningSlot);
                put(IFEQ, 1);
                put(4, 2);  // over the athrow
                put(ATHROW, 1);
                if (in_.handlerLines)
                    lines_.push_back(LineNumberRow{static_cast<int32_t>(code_.size()), kNoStatementLine});
            }
            emitJsrToCatchSubroutine();
            if (fallsBack && !emitFallbackWhileHandlerRuns()) return false;
            if (guarded) {
                put(ICONST_1, 1);
                emitLocal(ISTORE_0, ISTORE, in_.handlerRunningSlot);
            }
            const int32_t next = static_cast<int32_t>(code_.size());
            int32_t target = r.end_pc_max;
            if (r.catch_label != 0) {
                if (labelItem(r.catch_label) < 0) {
                    error(kErrUndefinedLabel, {in_.methodName, std::to_string(r.catch_label)});
                    return false;
                }
                target = labelPc(r.catch_label);
                // Past the label's own no-op, which holds the label's line: a step from the failing line
                // stops at the handler's first statement, not at its label.
                if (in_.handlerLines && target + 1 < subroutineStart_ && code_[static_cast<size_t>(target)] == NOP)
                    ++target;
            }
            if (fitsInt16(target - next)) {
                put(GOTO, 1);
                put(target - next, 2);
            } else {
                put(GOTO_W, 1);
                put(target - next, 4);
            }
        }
        // Every other row uses the entry of the row it points to (following chains of pointers).
        const size_t n = rows_.size();
        for (ExceptionRow& r : rows_) {
            int32_t k = r.catch_pc_index;
            for (size_t steps = 0; k >= 0 && steps < n; ++steps) {
                const ExceptionRow& target = rows_[static_cast<size_t>(k)];
                if (target.catch_pc_index == -1) {
                    r.catch_pc = target.catch_pc;
                    break;
                }
                k = target.catch_pc_index == k ? -1 : target.catch_pc_index;
            }
        }
        return true;
    }

    // One row over all the code before it (or before the resume label), to a handler that shows the
    // exception and returns (or goes on at that label).
    void emitWholeCodeHandler() {
        if (code_.empty()) return;
        const int32_t resume = in_.wholeCodeResume > 0 && labelItem(in_.wholeCodeResume) >= 0
                                   ? labelPc(in_.wholeCodeResume) : -1;
        ExceptionRow row;
        row.start_pc = 0;
        row.end_pc = resume > 0 ? resume : static_cast<int32_t>(code_.size());
        row.catch_pc = static_cast<int32_t>(code_.size());
        row.is_defined = true;
        rows_.push_back(row);
        put(INVOKESTATIC, 1);
        put(in_.wholeCodeReport, 2);
        put(POP, 1);
        if (resume <= 0) {
            put(RETURNJ, 1);
            return;
        }
        const int32_t distance = resume - static_cast<int32_t>(code_.size());
        if (fitsInt16(distance)) {
            put(GOTO, 1);
            put(distance, 2);
        } else {
            put(GOTO_W, 1);
            put(distance, 4);
        }
    }

    void emitJsrToCatchSubroutine() {
        const int32_t distance = subroutineStart_ - static_cast<int32_t>(code_.size());
        if (fitsInt16(distance)) {
            put(JSR, 1);
            put(distance, 2);
        } else {
            put(JSR_W, 1);
            put(distance, 4);
        }
    }

    // With the exception stored: when a handler of this call already runs, goto the fallback label.
    bool emitFallbackWhileHandlerRuns() {
        if (labelItem(in_.handlerRunningFallback) < 0) {
            error(kErrUndefinedLabel, {in_.methodName, std::to_string(in_.handlerRunningFallback)});
            return false;
        }
        emitLocal(ILOAD_0, ILOAD, in_.handlerRunningSlot);
        const int32_t gotoAt = static_cast<int32_t>(code_.size()) + 3;
        const int32_t distance = labelPc(in_.handlerRunningFallback) - gotoAt;
        const bool wide = !fitsInt16(distance);
        put(IFEQ, 1);
        put(wide ? 8 : 6, 2);  // over the goto
        put(wide ? GOTO_W : GOTO, 1);
        put(distance, wide ? 4 : 2);
        return true;
    }

    // Index in instrs_ of the label's item; -1 for a label that is not placed.
    int32_t labelItem(int32_t label) const {
        auto it = std::lower_bound(labels_.begin(), labels_.end(), std::pair<int32_t, int32_t>(label, INT32_MIN));
        return it != labels_.end() && it->first == label ? it->second : -1;
    }
    // Code offset of a placed label (after layout).
    int32_t labelPc(int32_t label) const {
        const int32_t i = labelItem(label);
        return i < 0 ? 0 : instrs_[static_cast<size_t>(i)].pc;
    }

    const std::vector<ASMItem>& items_;
    const AssemblerInput& in_;
    const OPCODESYMB* opcodes_ = opcodeTable();
    AssemblerBuffers& buffers_;
    std::span<Instr> instrs_;  // one per item, from classify
    std::vector<std::pair<int32_t, int32_t>>& labels_;
    std::vector<int32_t>& jumps_;  // indexes in instrs_ of the jumps
    int32_t codeLength_ = 0;       // of the body, after classify and layout
    int64_t stackRise_ = 0;        // the most the body's items can add to the operand stack, from classify
    bool hasOnError_ = false;
    int32_t subroutineStart_ = 0;
    std::vector<uint8_t>& code_;
    std::vector<LineNumberRow>& lines_;
    std::vector<ExceptionRow>& rows_;
    std::vector<StopPointRow>& stops_;
    std::vector<int32_t> localStarts_;
    std::vector<AssemblyError> errors_;
};

// --- operand-stack depth ---

int32_t slotsOfType(char c) {
    if (c == 'J' || c == 'D') return 2;
    if (c == 'V') return 0;
    return 1;
}

// Slots of the arguments and of the result of a method descriptor; false when it is malformed.
bool descriptorSlots(std::string_view desc, int32_t& args, int32_t& result) {
    args = 0;
    size_t i = 0;
    if (desc.empty() || desc[0] != '(') return false;
    ++i;
    while (i < desc.size() && desc[i] != ')') {
        const bool array = desc[i] == '[';
        while (i < desc.size() && desc[i] == '[') ++i;
        if (i >= desc.size()) return false;
        if (desc[i] == 'L') {
            i = desc.find(';', i);
            if (i == std::string_view::npos) return false;
            args += 1;
        } else {
            args += array ? 1 : slotsOfType(desc[i]);
        }
        ++i;
    }
    if (i + 1 >= desc.size()) return false;
    result = desc[i + 1] == '[' || desc[i + 1] == 'L' ? 1 : slotsOfType(desc[i + 1]);
    return true;
}

int32_t fieldSlots(std::string_view desc) {
    if (desc.empty()) return -1;
    return desc[0] == '[' || desc[0] == 'L' ? 1 : slotsOfType(desc[0]);
}

int32_t readS2(const std::vector<uint8_t>& c, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>((c[at] << 8) | c[at + 1]));
}

int32_t readS4(const std::vector<uint8_t>& c, size_t at) {
    return static_cast<int32_t>((static_cast<uint32_t>(c[at]) << 24) | (static_cast<uint32_t>(c[at + 1]) << 16) |
                                (static_cast<uint32_t>(c[at + 2]) << 8) | c[at + 3]);
}

}  // namespace

AssemblerResult assembleInstructions(const std::vector<ASMItem>& items, const AssemblerInput& input) {
    return Assembler(items, input, assemblerBuffers()).run();
}

namespace {

// What the stack computation learnt of one constant-pool slot from its descriptor: the slots of a field's
// value (-1 when it is none), and of a method's arguments and result (methodOk false when it is none).
struct MemberSlots {
    int32_t size = -1;
    bool methodOk = false;
    int32_t args = 0;
    int32_t result = 0;
};

// Working tables of the stack computation, kept with the thread between methods.
struct StackBuffers {
    std::vector<int32_t> depthAt;
    std::vector<std::pair<int32_t, int32_t>> work;
    std::vector<int32_t> jsrReturns;
    std::vector<MemberSlots> members;  // the slots looked up so far for this code
    std::vector<int32_t> cps;          // their constant-pool slots, in the same order
    std::vector<int32_t> memberOfCp;   // per constant-pool slot: 1 + index in members; 0 when not yet asked
};

StackBuffers& stackBuffers() {
    thread_local StackBuffers buffers;
    return buffers;
}

// The member slots of a constant-pool slot (a u2); each slot's descriptor is asked for once per method.
const MemberSlots& memberSlots(StackBuffers& b, int32_t cp,
                               const std::function<std::string_view(int32_t cpIndex)>& memberDescriptor) {
    if (b.memberOfCp.empty()) b.memberOfCp.assign(65536, 0);
    int32_t& known = b.memberOfCp[static_cast<size_t>(cp)];
    if (known > 0) return b.members[static_cast<size_t>(known - 1)];
    MemberSlots m;
    const std::string_view desc = memberDescriptor(cp);
    m.size = fieldSlots(desc);
    m.methodOk = descriptorSlots(desc, m.args, m.result);
    b.members.push_back(m);
    b.cps.push_back(cp);
    known = static_cast<int32_t>(b.members.size());
    return b.members.back();
}

// How the stack walk treats one opcode, read from the opcode table once: the walk then looks at one row
// per instruction instead of the table row plus a chain of comparisons.
enum class Flow : uint8_t { Next, Branch, Goto, GotoW, Jsr, JsrW, Ret, End, Invalid };
struct StackStep {
    uint8_t len = 1;      // with the opcode byte
    int8_t pops = 0;
    int8_t pushes = 0;
    bool varies = false;  // pops or pushes depend on the instruction's member (or dimensions)
    Flow flow = Flow::Next;
};

struct StackSteps {
    StackStep rows[kOpcodeTableSize];
    StackSteps() {
        const OPCODESYMB* opcodes = opcodeTable();
        for (int32_t op = 0; op < kOpcodeTableSize; ++op) {
            const OPCODESYMB& row = opcodes[op];
            StackStep& st = rows[op];
            st.len = static_cast<uint8_t>(1 + operandBytes(row));
            st.pops = row.pops;
            st.pushes = row.pushes;
            st.varies = row.pops == kStackVaries || row.pushes == kStackVaries;
            if (op == TABLESWITCH || op == LOOKUPSWITCH || op > JSR_W) st.flow = Flow::Invalid;
            else if ((op >= IFEQ && op <= IF_ACMPNE) || op == IFNULL || op == IFNONNULL) st.flow = Flow::Branch;
            else if (op == GOTO) st.flow = Flow::Goto;
            else if (op == GOTO_W) st.flow = Flow::GotoW;
            else if (op == JSR) st.flow = Flow::Jsr;
            else if (op == JSR_W) st.flow = Flow::JsrW;
            else if (op == RET) st.flow = Flow::Ret;
            else if ((op >= IRETURN && op <= RETURN) || op == ATHROW) st.flow = Flow::End;
        }
    }
};

const StackStep* stackSteps() {
    static const StackSteps steps;
    return steps.rows;
}

// Forgets the slots learnt for the last code.
void forgetMembers(StackBuffers& b) {
    for (int32_t cp : b.cps) b.memberOfCp[static_cast<size_t>(cp)] = 0;
    b.cps.clear();
    b.members.clear();
}

}  // namespace

int32_t walkOperandStack(const std::vector<uint8_t>& code, const std::vector<ExceptionRow>& handlers,
                        const std::function<std::string_view(int32_t cpIndex)>& memberDescriptor) {
    if (!memberDescriptor) return -1;
    if (code.empty()) return 0;
    StackBuffers& buffers = stackBuffers();
    std::vector<int32_t>& depthAt = buffers.depthAt;
    std::vector<std::pair<int32_t, int32_t>>& work = buffers.work;
    std::vector<int32_t>& jsrReturns = buffers.jsrReturns;
    depthAt.assign(code.size(), -1);
    work.clear();
    jsrReturns.clear();
    forgetMembers(buffers);
    work.emplace_back(0, 0);
    for (const ExceptionRow& r : handlers) work.emplace_back(r.catch_pc, 1);
    int32_t retDepth = -1;
    int32_t maxDepth = 0;
    const StackStep* steps = stackSteps();
    while (!work.empty()) {
        int32_t pc = work.back().first;
        int32_t d = work.back().second;
        work.pop_back();
        // A path is followed for as long as its next instruction is the one to visit next: what pushing it
        // onto the work list and taking it off again at once would do.
        for (;;) {
            if (pc < 0 || static_cast<size_t>(pc) >= code.size()) return -1;
            if (depthAt[static_cast<size_t>(pc)] != -1) break;
            depthAt[static_cast<size_t>(pc)] = d;
            const size_t at = static_cast<size_t>(pc);
            int32_t op = code[at];
            int32_t len = steps[op].len;
            if (op == kWide) {
                if (at + 1 >= code.size()) return -1;
                op = code[at + 1];
                len = op == IINC ? 6 : 4;
            }
            const StackStep& st = steps[op];
            if (st.flow == Flow::Invalid) return -1;
            if (at + static_cast<size_t>(len) > code.size()) return -1;
            int32_t pops = st.pops, pushes = st.pushes;
            if (st.varies) {
                const int32_t cp = static_cast<int32_t>((code[at + 1] << 8) | code[at + 2]);
                if (op == MULTIANEWARRAY) {
                    pops = code[at + 3];
                    pushes = 1;
                } else {
                    const MemberSlots& m = memberSlots(buffers, cp, memberDescriptor);
                    if (op >= GETSTATIC && op <= PUTFIELD) {
                        const int32_t size = m.size;
                        if (size < 0) return -1;
                        pops = op == GETSTATIC ? 0 : op == PUTSTATIC ? size : op == GETFIELD ? 1 : 1 + size;
                        pushes = op == GETSTATIC || op == GETFIELD ? size : 0;
                    } else {
                        if (!m.methodOk) return -1;
                        pops = m.args + (op == INVOKESTATIC ? 0 : 1);
                        pushes = m.result;
                    }
                }
            }
            if (d < pops) return -1;
            const int32_t nd = d - pops + pushes;
            maxDepth = std::max({maxDepth, d, nd});
            const int32_t next = pc + len;
            bool stop = false;
            switch (st.flow) {
            case Flow::Branch:
                work.emplace_back(pc + readS2(code, at + 1), nd);
                pc = next;
                break;
            case Flow::Goto:
                pc += readS2(code, at + 1);
                break;
            case Flow::GotoW:
                pc += readS4(code, at + 1);
                break;
            case Flow::Jsr:
            case Flow::JsrW:
                work.emplace_back(pc + (op == JSR ? readS2(code, at + 1) : readS4(code, at + 1)), nd);
                jsrReturns.push_back(next);
                if (retDepth >= 0) work.emplace_back(next, retDepth);
                stop = true;
                break;
            case Flow::Ret:
                retDepth = d;
                for (int32_t r : jsrReturns) work.emplace_back(r, d);
                stop = true;
                break;
            case Flow::End:
                stop = true;  // no successor
                break;
            default:
                pc = next;
                break;
            }
            if (stop) break;
            d = nd;
        }
    }
    return maxDepth;
}

int32_t computeMaxStack(const std::vector<uint8_t>& code, const std::vector<ExceptionRow>& handlers,
                        const std::function<std::string_view(int32_t cpIndex)>& memberDescriptor) {
    return std::max(0, walkOperandStack(code, handlers, memberDescriptor));
}

}  // namespace zantro
