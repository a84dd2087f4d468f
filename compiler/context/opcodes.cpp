/*
 * Describes JVM instructions by number and rewrites jumps and operand bytes for the code that
 * emits them. Static rows give each opcode's mnemonic, operand sizes and stack effect; on first
 * use they are spread into an array indexed by opcode, which the row, table and operand-size
 * lookups share. The jump functions work on opcode numbers alone: one turns internal jump codes
 * into real JVM branches, the other swaps a real branch for its opposite. The byte functions hold
 * no state and write integers high byte first, the order class files use.
 */
#include "compiler/context/opcodes.h"

namespace zantro {

namespace {

// One source row of kRows. The rows are brace-initialised by position, so a field added or moved
// here must be matched in every row and in the copy made by Table's constructor.
struct OpcodeRowDef {
    int32_t code;
    std::string_view mnemonic;
    // Operand bytes after the opcode, split into up to three operands. iinc is 1, 1, 0 (local
    // slot, then increment) and invokeinterface is 2, 1, 1.
    uint8_t len1, len2, len3;
    // Not a reliable sign of two-slot values: ladd has "2" here but land has an empty text, though
    // both take 4 slots and leave 2. Use pops and pushes for stack sizes.
    std::string_view category;
    // Counted in stack slots, not values, so a long or double counts twice: ladd takes 4 and
    // leaves 2. Where the effect depends on the field, the method descriptor or the number of
    // dimensions, the row holds kStackVaries, which must be tested for before any arithmetic on
    // the depth.
    int8_t pops, pushes;
};

// code, mnemonic, OpLen, OpLen2, OpLen3, Category, stack slots taken, stack slots left.
// tableswitch, lookupswitch and wide have a varying length and are never emitted by the translator;
// the assembler writes wide itself for local slots above 255.
const OpcodeRowDef kRows[] = {
    {0, "nop", 0, 0, 0, "", 0, 0},
    {1, "aconst_null", 0, 0, 0, "", 0, 1},
    {2, "iconst_m1", 0, 0, 0, "", 0, 1},
    {3, "iconst_0", 0, 0, 0, "", 0, 1},
    {4, "iconst_1", 0, 0, 0, "", 0, 1},
    {5, "iconst_2", 0, 0, 0, "", 0, 1},
    {6, "iconst_3", 0, 0, 0, "", 0, 1},
    {7, "iconst_4", 0, 0, 0, "", 0, 1},
    {8, "iconst_5", 0, 0, 0, "", 0, 1},
    {9, "lconst_0", 0, 0, 0, "2", 0, 2},
    {10, "lconst_1", 0, 0, 0, "2", 0, 2},
    {11, "fconst_0", 0, 0, 0, "", 0, 1},
    {12, "fconst_1", 0, 0, 0, "", 0, 1},
    {13, "fconst_2", 0, 0, 0, "", 0, 1},
    {14, "dconst_0", 0, 0, 0, "2", 0, 2},
    {15, "dconst_1", 0, 0, 0, "2", 0, 2},
    {16, "bipush", 1, 0, 0, "", 0, 1},
    {17, "sipush", 2, 0, 0, "", 0, 1},
    {18, "ldc", 1, 0, 0, "", 0, 1},
    {19, "ldc_w", 2, 0, 0, "", 0, 1},
    {20, "ldc2_w", 2, 0, 0, "2", 0, 2},
    {21, "iload", 1, 0, 0, "", 0, 1},
    {22, "lload", 1, 0, 0, "2", 0, 2},
    {23, "fload", 1, 0, 0, "", 0, 1},
    {24, "dload", 1, 0, 0, "2", 0, 2},
    {25, "aload", 1, 0, 0, "", 0, 1},
    {26, "iload_0", 0, 0, 0, "", 0, 1},
    {27, "iload_1", 0, 0, 0, "", 0, 1},
    {28, "iload_2", 0, 0, 0, "", 0, 1},
    {29, "iload_3", 0, 0, 0, "", 0, 1},
    {30, "lload_0", 0, 0, 0, "2", 0, 2},
    {31, "lload_1", 0, 0, 0, "2", 0, 2},
    {32, "lload_2", 0, 0, 0, "2", 0, 2},
    {33, "lload_3", 0, 0, 0, "2", 0, 2},
    {34, "fload_0", 0, 0, 0, "", 0, 1},
    {35, "fload_1", 0, 0, 0, "", 0, 1},
    {36, "fload_2", 0, 0, 0, "", 0, 1},
    {37, "fload_3", 0, 0, 0, "", 0, 1},
    {38, "dload_0", 0, 0, 0, "2", 0, 2},
    {39, "dload_1", 0, 0, 0, "2", 0, 2},
    {40, "dload_2", 0, 0, 0, "2", 0, 2},
    {41, "dload_3", 0, 0, 0, "2", 0, 2},
    {42, "aload_0", 0, 0, 0, "", 0, 1},
    {43, "aload_1", 0, 0, 0, "", 0, 1},
    {44, "aload_2", 0, 0, 0, "", 0, 1},
    {45, "aload_3", 0, 0, 0, "", 0, 1},
    {46, "iaload", 0, 0, 0, "", 2, 1},
    {47, "laload", 0, 0, 0, "2", 2, 2},
    {48, "faload", 0, 0, 0, "", 2, 1},
    {49, "daload", 0, 0, 0, "2", 2, 2},
    {50, "aaload", 0, 0, 0, "", 2, 1},
    {51, "baload", 0, 0, 0, "", 2, 1},
    {52, "caload", 0, 0, 0, "", 2, 1},
    {53, "saload", 0, 0, 0, "", 2, 1},
    {54, "istore", 1, 0, 0, "", 1, 0},
    {55, "lstore", 1, 0, 0, "2", 2, 0},
    {56, "fstore", 1, 0, 0, "", 1, 0},
    {57, "dstore", 1, 0, 0, "2", 2, 0},
    {58, "astore", 1, 0, 0, "", 1, 0},
    {59, "istore_0", 0, 0, 0, "", 1, 0},
    {60, "istore_1", 0, 0, 0, "", 1, 0},
    {61, "istore_2", 0, 0, 0, "", 1, 0},
    {62, "istore_3", 0, 0, 0, "", 1, 0},
    {63, "lstore_0", 0, 0, 0, "2", 2, 0},
    {64, "lstore_1", 0, 0, 0, "2", 2, 0},
    {65, "lstore_2", 0, 0, 0, "2", 2, 0},
    {66, "lstore_3", 0, 0, 0, "2", 2, 0},
    {67, "fstore_0", 0, 0, 0, "", 1, 0},
    {68, "fstore_1", 0, 0, 0, "", 1, 0},
    {69, "fstore_2", 0, 0, 0, "", 1, 0},
    {70, "fstore_3", 0, 0, 0, "", 1, 0},
    {71, "dstore_0", 0, 0, 0, "2", 2, 0},
    {72, "dstore_1", 0, 0, 0, "2", 2, 0},
    {73, "dstore_2", 0, 0, 0, "2", 2, 0},
    {74, "dstore_3", 0, 0, 0, "2", 2, 0},
    {75, "astore_0", 0, 0, 0, "", 1, 0},
    {76, "astore_1", 0, 0, 0, "", 1, 0},
    {77, "astore_2", 0, 0, 0, "", 1, 0},
    {78, "astore_3", 0, 0, 0, "", 1, 0},
    {79, "iastore", 0, 0, 0, "", 3, 0},
    {80, "lastore", 0, 0, 0, "2", 4, 0},
    {81, "fastore", 0, 0, 0, "", 3, 0},
    {82, "dastore", 0, 0, 0, "2", 4, 0},
    {83, "aastore", 0, 0, 0, "", 3, 0},
    {84, "bastore", 0, 0, 0, "", 3, 0},
    {85, "castore", 0, 0, 0, "", 3, 0},
    {86, "sastore", 0, 0, 0, "", 3, 0},
    {87, "pop", 0, 0, 0, "", 1, 0},
    {88, "pop2", 0, 0, 0, "", 2, 0},
    {89, "dup", 0, 0, 0, "", 1, 2},
    {90, "dup_x1", 0, 0, 0, "", 2, 3},
    {91, "dup_x2", 0, 0, 0, "", 3, 4},
    {92, "dup2", 0, 0, 0, "", 2, 4},
    {93, "dup2_x1", 0, 0, 0, "", 3, 5},
    {94, "dup2_x2", 0, 0, 0, "", 4, 6},
    {95, "swap", 0, 0, 0, "", 2, 2},
    {96, "iadd", 0, 0, 0, "", 2, 1},
    {97, "ladd", 0, 0, 0, "2", 4, 2},
    {98, "fadd", 0, 0, 0, "", 2, 1},
    {99, "dadd", 0, 0, 0, "2", 4, 2},
    {100, "isub", 0, 0, 0, "", 2, 1},
    {101, "lsub", 0, 0, 0, "2", 4, 2},
    {102, "fsub", 0, 0, 0, "", 2, 1},
    {103, "dsub", 0, 0, 0, "2", 4, 2},
    {104, "imul", 0, 0, 0, "", 2, 1},
    {105, "lmul", 0, 0, 0, "2", 4, 2},
    {106, "fmul", 0, 0, 0, "", 2, 1},
    {107, "dmul", 0, 0, 0, "2", 4, 2},
    {108, "idiv", 0, 0, 0, "", 2, 1},
    {109, "ldiv", 0, 0, 0, "2", 4, 2},
    {110, "fdiv", 0, 0, 0, "", 2, 1},
    {111, "ddiv", 0, 0, 0, "2", 4, 2},
    {112, "irem", 0, 0, 0, "", 2, 1},
    {113, "lrem", 0, 0, 0, "2", 4, 2},
    {114, "frem", 0, 0, 0, "", 2, 1},
    {115, "drem", 0, 0, 0, "2", 4, 2},
    {116, "ineg", 0, 0, 0, "", 1, 1},
    {117, "lneg", 0, 0, 0, "", 2, 2},
    {118, "fneg", 0, 0, 0, "", 1, 1},
    {119, "dneg", 0, 0, 0, "", 2, 2},
    {120, "ishl", 0, 0, 0, "", 2, 1},
    {121, "lshl", 0, 0, 0, "", 3, 2},
    {122, "ishr", 0, 0, 0, "", 2, 1},
    {123, "lshr", 0, 0, 0, "", 3, 2},
    {124, "iushr", 0, 0, 0, "", 2, 1},
    {125, "lushr", 0, 0, 0, "", 3, 2},
    {126, "iand", 0, 0, 0, "", 2, 1},
    {127, "land", 0, 0, 0, "", 4, 2},
    {128, "ior", 0, 0, 0, "", 2, 1},
    {129, "lor", 0, 0, 0, "", 4, 2},
    {130, "ixor", 0, 0, 0, "", 2, 1},
    {131, "lxor", 0, 0, 0, "", 4, 2},
    {132, "iinc", 1, 1, 0, "", 0, 0},
    {133, "i2l", 0, 0, 0, "", 1, 2},
    {134, "i2f", 0, 0, 0, "", 1, 1},
    {135, "i2d", 0, 0, 0, "", 1, 2},
    {136, "l2i", 0, 0, 0, "", 2, 1},
    {137, "l2f", 0, 0, 0, "", 2, 1},
    {138, "l2d", 0, 0, 0, "", 2, 2},
    {139, "f2i", 0, 0, 0, "", 1, 1},
    {140, "f2l", 0, 0, 0, "", 1, 2},
    {141, "f2d", 0, 0, 0, "", 1, 2},
    {142, "d2i", 0, 0, 0, "", 2, 1},
    {143, "d2l", 0, 0, 0, "", 2, 2},
    {144, "d2f", 0, 0, 0, "", 2, 1},
    {145, "i2b", 0, 0, 0, "", 1, 1},
    {146, "i2c", 0, 0, 0, "", 1, 1},
    {147, "i2s", 0, 0, 0, "", 1, 1},
    {148, "lcmp", 0, 0, 0, "", 4, 1},
    {149, "fcmpl", 0, 0, 0, "", 2, 1},
    {150, "fcmpg", 0, 0, 0, "", 2, 1},
    {151, "dcmpl", 0, 0, 0, "", 4, 1},
    {152, "dcmpg", 0, 0, 0, "", 4, 1},
    {153, "ifeq", 2, 0, 0, "", 1, 0},
    {154, "ifne", 2, 0, 0, "", 1, 0},
    {155, "iflt", 2, 0, 0, "", 1, 0},
    {156, "ifge", 2, 0, 0, "", 1, 0},
    {157, "ifgt", 2, 0, 0, "", 1, 0},
    {158, "ifle", 2, 0, 0, "", 1, 0},
    {159, "if_icmpeq", 2, 0, 0, "", 2, 0},
    {160, "if_icmpne", 2, 0, 0, "", 2, 0},
    {161, "if_icmplt", 2, 0, 0, "", 2, 0},
    {162, "if_icmpge", 2, 0, 0, "", 2, 0},
    {163, "if_icmpgt", 2, 0, 0, "", 2, 0},
    {164, "if_icmple", 2, 0, 0, "", 2, 0},
    {165, "if_acmpeq", 2, 0, 0, "", 2, 0},
    {166, "if_acmpne", 2, 0, 0, "", 2, 0},
    {167, "goto", 2, 0, 0, "", 0, 0},
    {168, "jsr", 2, 0, 0, "", 0, 1},
    {169, "ret", 1, 0, 0, "", 0, 0},
    {170, "tableswitch", 0, 0, 0, "", 1, 0},
    {171, "lookupswitch", 0, 0, 0, "", 1, 0},
    {172, "ireturn", 0, 0, 0, "", 1, 0},
    {173, "lreturn", 0, 0, 0, "", 2, 0},
    {174, "freturn", 0, 0, 0, "", 1, 0},
    {175, "dreturn", 0, 0, 0, "", 2, 0},
    {176, "areturn", 0, 0, 0, "", 1, 0},
    {177, "return", 0, 0, 0, "", 0, 0},
    {178, "getstatic", 2, 0, 0, "", kStackVaries, kStackVaries},
    {179, "putstatic", 2, 0, 0, "", kStackVaries, kStackVaries},
    {180, "getfield", 2, 0, 0, "", kStackVaries, kStackVaries},
    {181, "putfield", 2, 0, 0, "", kStackVaries, kStackVaries},
    {182, "invokevirtual", 2, 0, 0, "", kStackVaries, kStackVaries},
    {183, "invokespecial", 2, 0, 0, "", kStackVaries, kStackVaries},
    {184, "invokestatic", 2, 0, 0, "", kStackVaries, kStackVaries},
    {185, "invokeinterface", 2, 1, 1, "", kStackVaries, kStackVaries},
    {186, "xxxunusedxxx1", 0, 0, 0, "", 0, 0},
    {187, "new", 2, 0, 0, "", 0, 1},
    {188, "newarray", 1, 0, 0, "", 1, 1},
    {189, "anewarray", 2, 0, 0, "", 1, 1},
    {190, "arraylength", 0, 0, 0, "", 1, 1},
    {191, "athrow", 0, 0, 0, "", 1, 0},
    {192, "checkcast", 2, 0, 0, "", 1, 1},
    {193, "instanceof", 2, 0, 0, "", 1, 1},
    {194, "monitorenter", 0, 0, 0, "", 1, 0},
    {195, "monitorexit", 0, 0, 0, "", 1, 0},
    {196, "wide", 0, 0, 0, "", 0, 0},
    {197, "multianewarray", 2, 1, 0, "", kStackVaries, 1},
    {198, "ifnull", 2, 0, 0, "", 1, 0},
    {199, "ifnonnull", 2, 0, 0, "", 1, 0},
    {200, "goto_w", 4, 0, 0, "", 0, 0},
    {201, "jsr_w", 4, 0, 0, "", 0, 1},
    {211, "OWNCODE_LABEL", 2, 0, 0, "", 0, 0},
    {212, "OWNCODE_GOTO", 2, 0, 0, "", 0, 0},
    {213, "OWNCODE_EXITFOR", 0, 0, 0, "", 0, 0},
    {214, "OWNCODE_EXITDO", 0, 0, 0, "", 0, 0},
    {215, "OWNCODE_EXITWHILE", 0, 0, 0, "", 0, 0},
    {216, "OWNCODE_EXITIF", 0, 0, 0, "", 0, 0},
    {217, "OWNCODE_EXITCODE", 0, 0, 0, "", 0, 0},
    {218, "OWNCODE_IF_GR", 2, 0, 0, "", 2, 0},
    {219, "OWNCODE_IF_GL", 2, 0, 0, "", 2, 0},
    {220, "OWNCODE_IF_KL", 2, 0, 0, "", 2, 0},
    {221, "OWNCODE_IF_UG", 2, 0, 0, "", 2, 0},
    {222, "OWNCODE_IF_GG", 2, 0, 0, "", 2, 0},
    {223, "OWNCODE_IF_KG", 2, 0, 0, "", 2, 0},
    {224, "OWNCODE_IF_GR_0", 2, 0, 0, "", 1, 0},
    {225, "OWNCODE_IF_GL_0", 2, 0, 0, "", 1, 0},
    {226, "OWNCODE_IF_KL_0", 2, 0, 0, "", 1, 0},
    {227, "OWNCODE_IF_UG_0", 2, 0, 0, "", 1, 0},
    {228, "OWNCODE_IF_GG_0", 2, 0, 0, "", 1, 0},
    {229, "OWNCODE_IF_KG_0", 2, 0, 0, "", 1, 0},
    {230, "STOP", 0, 0, 0, "", 0, 0},
    {231, "ON ERROR GOTO", 0, 0, 0, "", 0, 0},
    {232, "ON ERROR RESUME NEXT", 0, 0, 0, "", 0, 0},
    {233, "OWN_NOP", 0, 0, 0, "", 0, 0},
};

// The rows placed by opcode, so a lookup is a plain index instead of a search through kRows.
struct Table {
    OPCODESYMB rows[kOpcodeTableSize];
    Table() {
        for (const OpcodeRowDef& d : kRows) {
            // d.code is used as an index without a check, so every code in kRows must lie in 0 to
            // kOpcodeTableSize - 1; a row with a higher code needs the size raised first. Codes
            // without a row, such as 202 to 210, stay as default construction leaves them. Should
            // two rows share a code, the later one would win.
            rows[d.code] = OPCODESYMB{d.mnemonic, d.len1, d.len2, d.len3, d.category, d.pops, d.pushes};
        }
    }
};

const Table& table() {
    // Built on the first call and kept until the program ends. The language runs this
    // initialisation once even if several threads arrive together, and references into the rows
    // stay valid afterwards.
    static const Table t;
    return t;
}

// The shared answer for codes outside the table, which lets opcodeRow return a reference in every
// case.
const OPCODESYMB kEmptyRow{};

}  // namespace

// An out-of-range code is no error here: it gets the empty row, so a caller that must tell a bad
// code apart has to check the mnemonic or the range itself.
const OPCODESYMB& opcodeRow(int32_t code) {
    if (code < 0 || code >= kOpcodeTableSize) return kEmptyRow;
    return table().rows[code];
}

// The caller indexes this by opcode with no range check, unlike opcodeRow; valid indexes are 0 to
// kOpcodeTableSize - 1.
const OPCODESYMB* opcodeTable() { return table().rows; }

// The opcode byte itself is not counted: invokeinterface gives 2 + 1 + 1 = 4 and so fills 5 bytes.
// For tableswitch, lookupswitch and wide the result is 0, which is not their real size.
int32_t opcodeOperandBytes(int32_t code) {
    const OPCODESYMB& r = opcodeRow(code);
    return r.OpLen + r.OpLen2 + r.OpLen3;
}

// A single range test, so the internal codes must stay one unbroken block with the label first and
// the no-op last; kRows lists them as 211 to 233. A new internal code placed outside these ends
// would be taken for a real instruction.
bool isPseudoOpcode(int32_t code) { return code >= OWNCODE_LABEL && code <= OWNCODE_NOP; }

// Each pair has the same operand size and stack effect in kRows (OWNCODE_IF_GR and if_icmpgt both
// have 2 operand bytes and take 2 slots), so lowering moves no code and changes no stack depth.
// The forms ending in _0 compare one int with zero and take 1 slot. Everything else gives -1,
// including labels, the exit codes and jumps that are already real.
int32_t loweredJumpOpcode(int32_t code) {
    switch (code) {
    case OWNCODE_GOTO: return GOTO;
    case OWNCODE_IF_GR: return IF_ICMPGT;
    case OWNCODE_IF_GL: return IF_ICMPEQ;
    case OWNCODE_IF_KL: return IF_ICMPLT;
    case OWNCODE_IF_UG: return IF_ICMPNE;
    case OWNCODE_IF_GG: return IF_ICMPGE;
    case OWNCODE_IF_KG: return IF_ICMPLE;
    case OWNCODE_IF_GR_0: return IFGT;
    case OWNCODE_IF_GL_0: return IFEQ;
    case OWNCODE_IF_KL_0: return IFLT;
    case OWNCODE_IF_UG_0: return IFNE;
    case OWNCODE_IF_GG_0: return IFGE;
    case OWNCODE_IF_KG_0: return IFLE;
    default: return -1;
    }
}

// Takes real branches only, so an internal code must go through loweredJumpOpcode first:
// OWNCODE_IF_GR becomes if_icmpgt (163), whose distance 10 from ifeq is even, giving 164,
// if_icmple. ifge (156) has the odd distance 3 and gives 155, iflt.
int32_t invertedBranchOpcode(int32_t code) {
    // The conditional branches come in pairs (153/154, 155/156, ... 165/166; 198/199) whose conditions
    // are each other's negation.
    if (code >= IFEQ && code <= IF_ACMPNE) return ((code - IFEQ) % 2 == 0) ? code + 1 : code - 1;
    // The null tests lie outside the range above and cannot join its parity rule: 198 - 153 = 45
    // is odd and would give 197, multianewarray.
    if (code == IFNULL) return IFNONNULL;
    if (code == IFNONNULL) return IFNULL;
    // goto and all other codes have no opposite; the caller must test for -1 before emitting the
    // result.
    return -1;
}

// Overwrites n bytes that already exist and never grows the vector, which suits filling in an
// operand once its value is known. A bad n or position, or a span past the end, leaves the vector
// untouched and reports nothing.
void putBigEndian(std::vector<uint8_t>& bytes, int32_t position, int32_t value, int32_t n) {
    if (n < 1 || n > 4 || position < 0) return;
    // Added as size_t, since the int sum could overflow for a position near the top of its range.
    if (static_cast<size_t>(position) + static_cast<size_t>(n) > bytes.size()) return;
    // A value too wide for n bytes loses its high part silently: with n = 2, 70000 is stored as
    // 4464. Callers must check the range first, for example of a jump distance.
    const uint32_t v = static_cast<uint32_t>(value);  // two's complement: the low n bytes are the packing
    for (int32_t k = n - 1; k >= 0; --k) {
        // k counts down from the highest byte while the index counts up. For 258 and n = 2, k = 1
        // writes 1 at position and k = 0 writes 2 at position + 1; -2 gives FF FE.
        bytes[static_cast<size_t>(position + (n - 1 - k))] = static_cast<uint8_t>((v >> (8 * k)) & 0xFF);
    }
}

std::vector<uint8_t> toBigEndianBytes(int32_t value, int32_t n) {
    // Must come before the vector is made: a negative n cast to size_t would ask for an enormous
    // size. A bad n gives an empty vector.
    if (n < 1 || n > 4) return {};
    std::vector<uint8_t> out(static_cast<size_t>(n));
    putBigEndian(out, 0, value, n);
    return out;
}

}  // namespace zantro
