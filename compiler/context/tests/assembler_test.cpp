/*
 * Exercises the assembler on hand-built instruction lists and compares the result with bytes,
 * tables and depths worked out by hand. Most tests pass a list and an AssemblerInput to
 * assembleInstructions, check ok(), then compare the code, the exception, line and stop rows, or
 * maxStack. Code with error handling has three parts in a fixed order: the body, one shared
 * subroutine that saves the exception, then the handler entries. Many expected offsets depend on
 * that layout, so a change in the size of one part moves the numbers after it. The last two tests
 * call the stack walk and the instruction listing directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/context/asmlist.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"

using namespace zantro;

namespace {

// Gives two upper-case digits per byte, separated by single spaces, so a mismatch can be read as
// instructions in the test output. The buffer holds exactly two digits, the space and the
// terminating zero.
std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    // Removes the space after the last byte; the check is needed because pop_back on an empty
    // string is undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

// The parameter order differs from makeAsmItem: here the state comes after the line, because most
// items need only a code, its operands and perhaps a line. The default line -1 produces no line
// row.
ASMItem I(int32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t line = -1, int32_t state = SRC_NORMAL,
          int32_t offset = 0) {
    return makeAsmItem(code, state, p1, p2, line, offset);
}

// Keeps an item out of the protected ranges. The state alone does not suppress line rows during
// assembly: an item with this state and an explicit line still gets one, as the row {4, 4} in the
// debugger test shows.
constexpr int32_t NX = SRC_NOLINEANDNOEXCEPTABLE;

std::vector<std::pair<int32_t, int32_t>> lineRows(const AssembledCode& c) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const LineNumberRow& r : c.lines) out.emplace_back(r.start_pc, r.line_number);
    return out;
}

// Each row becomes {start, end, catch} with the end exclusive, so {0, 2, 12} protects bytes 0 and
// 1 and enters at 12. The row's Line is left out, and the debugger test reads it directly.
std::vector<std::vector<int32_t>> exceptionRows(const AssembledCode& c) {
    std::vector<std::vector<int32_t>> out;
    for (const ExceptionRow& r : c.exceptions) out.push_back({r.start_pc, r.end_pc, r.catch_pc});
    return out;
}

// The default slots 2 and 3 have one-byte store forms, which makes the saving subroutine 4D 4E A9
// 02, four bytes long. A slot above 3 would need a longer store and shift the entry offsets
// expected below.
AssemblerInput withErrVars(int32_t returnAddress = 2, int32_t exception = 3) {
    AssemblerInput in;
    in.returnAddressSlot = returnAddress;
    in.exceptionSlot = exception;
    in.methodName = "m";
    return in;
}

// The members the stack tests name: 1 a static method taking a long and an int (3 slots in, 2 out),
// 2 a long field; every other index is unknown.
std::string_view descriptors(int32_t index) {
    if (index == 1) return "(JI)D";
    if (index == 2) return "J";
    return {};
}

}  // namespace

// Jump offsets count from the jump's own opcode, and labels take no bytes. In the backward jump
// the goto sits at 4 and FF FC is -4, which leads to 0. In the forward one the branch at 1 adds 5
// and reaches the no-op at 6. Operands too big for a short form select a longer instruction: ldc
// 300 becomes 13 01 2C, and bipush 200 becomes 11 00 C8.
TEST(Assembler, assemblesTheWorkedByteSequences) {
    const struct {
        const char* name;
        std::vector<ASMItem> items;
        const char* bytes;
    } cases[] = {
        {"backward jump", {I(OWNCODE_LABEL, 1), I(OWNCODE_NOP), I(IINC, 1, 1), I(OWNCODE_GOTO, 1)},
         "00 84 01 01 A7 FF FC"},
        {"forward conditional jump",
         {I(ILOAD_1), I(OWNCODE_IF_GL_0, 2), I(ICONST_1), I(ISTORE_2), I(OWNCODE_LABEL, 2), I(OWNCODE_NOP)},
         "1B 99 00 05 04 3D 00"},
        {"stop", {I(ICONST_0), I(OWNCODE_STOP, 0, 0, -1, SRC_NORMAL, 120), I(RETURN)}, "03 00 B1"},
        {"invokeinterface and multianewarray operands",
         {I(INVOKEINTERFACE, 0x123, 2), I(MULTIANEWARRAY, 7, 3), I(BIPUSH, -2)},
         "B9 01 23 02 00 C5 00 07 03 10 FE"},
        {"label numbers beyond 255", {I(OWNCODE_LABEL, 300), I(OWNCODE_NOP), I(OWNCODE_GOTO, 300)}, "00 A7 FF FF"},
        {"constants too big for the short forms", {I(LDC, 300), I(LDC, 3), I(BIPUSH, 200), I(BIPUSH, -129)},
         "13 01 2C 12 03 11 00 C8 11 FF 7F"},
        {"wide local slots",
         {I(ILOAD, 300), I(ISTORE, 256), I(IINC, 300, 1), I(IINC, 1, 200), I(ALOAD, 255), I(RET, 999)},
         "C4 15 01 2C C4 36 01 00 C4 84 01 2C 00 01 C4 84 00 01 00 C8 19 FF C4 A9 03 E7"},
    };
    for (const auto& c : cases) {
        // A default input is enough here because none of these lists contains an On Error marker,
        // so no exception slots are needed.
        AssemblerResult r = assembleInstructions(c.items, AssemblerInput{});
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_TRUE(r.code.isDefined);
        EXPECT_EQ(hexOf(r.code.code), c.bytes) << c.name;
        EXPECT_TRUE(r.code.exceptions.empty()) << c.name;
    }
}

// A stop item emits a one-byte no-op and records where that byte lies together with the item's
// source offset. Line rows are written only when the line changes.
TEST(Assembler, recordsStopPointsAndLineRows) {
    AssemblerResult stop =
        assembleInstructions({I(ICONST_0), I(OWNCODE_STOP, 0, 0, -1, SRC_NORMAL, 120), I(RETURN)}, {});
    ASSERT_EQ(stop.code.stopPoints.size(), 1u);
    // The stop follows the single byte of iconst_0, hence offset 1.
    EXPECT_EQ(stop.code.stopPoints[0].bytecode, 1);
    EXPECT_EQ(stop.code.stopPoints[0].srcOffset, 120);

    AssemblerResult lines = assembleInstructions(
        {I(NOP, 0, 0, 3), I(NOP, 0, 0, 3), I(NOP, 0, 0, -1), I(NOP, 0, 0, 4), I(NOP, 0, 0, 4)}, {});
    EXPECT_EQ(lineRows(lines.code), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 4}}));
}

TEST(Assembler, onErrorResumeNextGetsRowsSubroutineAndEntries) {
    const std::vector<ASMItem> items = {
        I(OWNCODE_ONERRNXT, 0, 0, 5),
        I(ICONST_1, 0, 0, 5), I(ISTORE_1, 0, 0, 5),
        I(ILOAD_1, 0, 0, 6), I(INVOKESTATIC, 12, 0, 6),
        I(OWNCODE_LABEL, 1, 0, -1, NX), I(OWNCODE_NOP, 0, 0, -1, NX), I(RETURN, 0, 0, -1, NX),
    };
    AssemblerResult r = assembleInstructions(items, withErrVars());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(hexOf(r.code.code),
              "04 3C 1B B8 00 0C 00 B1 4D 4E A9 02 A8 FF FC A7 FF F3 A8 FF F6 A7 FF F1");
    EXPECT_EQ(exceptionRows(r.code), (std::vector<std::vector<int32_t>>{{0, 2, 12}, {2, 6, 18}}));
    // The closing items carry line -1, so neither they nor the appended subroutine and entries add
    // rows.
    EXPECT_EQ(lineRows(r.code), (std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {2, 6}}));
}

// A line whose code lies in separate places still counts as one statement for Resume Next.
// Resuming right after its first piece would land in the middle of the work, so both pieces use
// one entry that continues after the last.
TEST(Assembler, rowsOfOneLineInPiecesShareTheEntryOfTheLastPiece) {
    std::vector<ASMItem> items = {I(OWNCODE_ONERRNXT, 0, 0, 5)};
    for (int i = 0; i < 4; ++i) items.push_back(I(NOP, 0, 0, 5));  // 0..3
    for (int i = 0; i < 5; ++i) items.push_back(I(NOP, 0, 0, 6));  // 4..8
    items.push_back(I(NOP, 0, 0, 6, SRC_NOTEXCEPTABLE));           // 9 splits the range
    items.push_back(I(NOP, 0, 0, 5));                              // 10
    items.push_back(I(NOP, 0, 0, 5));                              // 11
    items.push_back(I(RETURN, 0, 0, 7));                           // 12, never covered
    AssemblerResult r = assembleInstructions(items, withErrVars());
    ASSERT_TRUE(r.ok());
    // Body 13 bytes, subroutine 13..16, entries at 17 (second row) and 23 (third row).
    EXPECT_EQ(exceptionRows(r.code), (std::vector<std::vector<int32_t>>{{0, 4, 23}, {4, 9, 17}, {10, 12, 23}}));
    // The shared entry resumes behind the last piece of line 5: goto at 26 jumps to 12.
    EXPECT_EQ(hexOf(std::vector<uint8_t>(r.code.code.begin() + 23, r.code.code.end())), "A8 FF F6 A7 FF F2");
}

// Checks which markers and items open, replace or end a protected range, looking at both the rows
// and the total size.
TEST(Assembler, onErrorMarkersDecideWhichRangesExist) {
    const struct {
        const char* name;
        std::vector<ASMItem> items;
        std::vector<std::vector<int32_t>> rows;
        // The size reveals leftovers that the rows cannot show. Four body bytes, four of
        // subroutine and six for one entry (jsr and goto) make 14; with no range nothing is
        // appended and the two body bytes remain.
        size_t codeLength;
    } cases[] = {
        {"GoTo followed by Resume Next: only Resume Next counts",
         {I(OWNCODE_ONERRGO, 9), I(OWNCODE_ONERRNXT), I(NOP, 0, 0, 5), I(NOP, 0, 0, 5), I(OWNCODE_LABEL, 9, 0, -1, NX),
          I(OWNCODE_NOP, 0, 0, -1, NX), I(RETURN, 0, 0, 5)},
         {{0, 2, 8}}, 14},
        {"GoTo 0 ends the protected range without a row",
         {I(OWNCODE_ONERRGO, 9, 0, 4), I(NOP, 0, 0, 4), I(OWNCODE_ONERRGO, 0), I(NOP, 0, 0, 5),
          I(OWNCODE_LABEL, 9), I(OWNCODE_NOP), I(RETURN)},
         {{0, 1, 8}}, 14},
        {"only not-exceptable items: no row, no subroutine",
         {I(OWNCODE_ONERRNXT), I(NOP, 0, 0, -1, NX), I(RETURN, 0, 0, -1, NX)}, {}, 2},
    };
    for (const auto& c : cases) {
        AssemblerResult r = assembleInstructions(c.items, withErrVars());
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(exceptionRows(r.code), c.rows) << c.name;
        EXPECT_EQ(r.code.code.size(), c.codeLength) << c.name;
    }
}

// Unlike Resume Next, the entry's goto leads to the handler label instead of the statement after
// the failing one.
TEST(Assembler, onErrorGoToEntryJumpsToTheHandlerLabel) {
    const std::vector<ASMItem> items = {
        I(OWNCODE_ONERRGO, 4, 0, 2), I(ICONST_1, 0, 0, 2), I(ISTORE_1, 0, 0, 2), I(RETURN, 0, 0, 3, NX),
        I(OWNCODE_LABEL, 4, 0, 4, NX), I(OWNCODE_NOP, 0, 0, 4, NX), I(RETURN, 0, 0, 4, NX)};
    // Slots 0 and 1 change the stores to 4B 4C and the return to A9 00, showing that the
    // subroutine takes its slots from the input.
    AssemblerResult r = assembleInstructions(items, withErrVars(0, 1));
    ASSERT_TRUE(r.ok());
    // Body 04 3C B1 00 B1, subroutine 4B 4C A9 00, entry at 9: jsr -4, goto 3 (the label).
    EXPECT_EQ(hexOf(r.code.code), "04 3C B1 00 B1 4B 4C A9 00 A8 FF FC A7 FF F7");
    EXPECT_EQ(exceptionRows(r.code), (std::vector<std::vector<int32_t>>{{0, 2, 9}}));
}

// A debugger's build (handlerLines): a row per line under On Error GoTo; each entry's throw of an error
// raised while its handler runs carries the row's line, the rest of the handler code line 0, and the entry
// goes on past the label's own no-op to the handler's first statement. Without it nothing of that changes.
TEST(Assembler, aDebuggersBuildGivesTheHandlerCodeTheLinesOfItsStepsAndStops) {
    const std::vector<ASMItem> items = {
        I(OWNCODE_ONERRGO, 4, 0, 2),
        I(ICONST_1, 0, 0, 2), I(ISTORE_1, 0, 0, 2),                        // 0..1
        I(ICONST_2, 0, 0, 3), I(ISTORE_1, 0, 0, 3),                        // 2..3
        I(RETURN, 0, 0, 4, NX),                                            // 4
        I(OWNCODE_LABEL, 4, 0, 5, NX), I(OWNCODE_NOP, 0, 0, 5, NX),        // 5: the label's no-op
        I(ICONST_0, 0, 0, 6), I(ISTORE_1, 0, 0, 6),                        // 6..7: the handler
        I(RETURN, 0, 0, 7, NX)};                                           // 8
    AssemblerInput in = withErrVars();
    // This slot holds the flag that an entry tests before calling the subroutine and sets to 1
    // afterwards. The same input is assembled with and without handlerLines, so differences
    // between the two results come from that switch alone.
    in.handlerRunningSlot = 4;
    AssemblerResult plain = assembleInstructions(items, in);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(lineRows(plain.code), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6},
                                                                           {8, 7}}));
    EXPECT_EQ(plain.code.exceptions.size(), 2u) << "lines 2 and 3 share a row";

    in.handlerLines = true;
    AssemblerResult r = assembleInstructions(items, in);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.code.exceptions.size(), 3u);
    std::vector<std::pair<int32_t, int32_t>> expected = {{0, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {8, 7}, {9, 0}};
    for (const ExceptionRow& row : r.code.exceptions) {
        SCOPED_TRACE(row.Line);
        // iload 4, ifeq over the athrow, athrow (at the row's line); jsr, iconst_1, istore 4, goto (line 0)
        expected.emplace_back(row.catch_pc, row.Line);
        expected.emplace_back(row.catch_pc + 6, 0);
        // Skips jsr (3), iconst_1 (1) and istore 4 (2) to reach the goto; an entry at 13 would
        // have it at 25.
        const int32_t gotoAt = row.catch_pc + 6 + 3 + 1 + 2;
        ASSERT_EQ(r.code.code[static_cast<size_t>(gotoAt)], GOTO);
        // The offset is stored as two bytes, high byte first. The cast to 16 bits restores the
        // sign, without which a backward jump would read as a large forward one.
        const int16_t distance = static_cast<int16_t>(r.code.code[static_cast<size_t>(gotoAt) + 1] << 8 |
                                                      r.code.code[static_cast<size_t>(gotoAt) + 2]);
        EXPECT_EQ(gotoAt + distance, 6) << "the handler's first statement, past the label's no-op";
    }
    EXPECT_EQ(lineRows(r.code), expected);
}

// A branch offset of 16 bits reaches at most 32767 bytes forward. The conditional jump is
// therefore inverted, 99 to 9A, so that it skips a goto_w which carries the long distance.
TEST(Assembler, longBranchesAreLoweredToGotoW) {
    std::vector<ASMItem> items = {I(ILOAD_0), I(OWNCODE_IF_GL_0, 1), I(OWNCODE_GOTO, 2)};
    // 40000 is beyond the reach of a short branch yet keeps the method below the class file limit
    // of 65535 bytes.
    items.insert(items.end(), 40000, I(NOP));
    items.push_back(I(OWNCODE_LABEL, 1));
    items.push_back(I(OWNCODE_LABEL, 2));
    items.push_back(I(RETURN));
    AssemblerResult r = assembleInstructions(items, {});
    ASSERT_TRUE(r.ok());
    // ifne +8 over goto_w to the label at 1 + 8 + 5 + 40000 = 40014; then goto_w from 9.
    EXPECT_EQ(hexOf(std::vector<uint8_t>(r.code.code.begin(), r.code.code.begin() + 14)),
              "1A 9A 00 08 C8 00 00 9C 4A C8 00 00 9C 45");
    // 14 bytes of jumps, 40000 no-ops and the return; the two labels add nothing.
    EXPECT_EQ(r.code.code.size(), 40015u);
}

// Several values would turn into valid ones if they were cut to the width of their field: 256 +
// NOP to a plain no-op, an increment of 65537 to 1, slot 65536 to slot 0. They must be refused
// before any narrowing. A slot above 16 bits is reported as too many locals, a negative one as a
// bad instruction.
TEST(Assembler, reportsWhatCannotBeAssembled) {
    const struct {
        const char* name;
        std::vector<ASMItem> items;
        // Exception slots are supplied for the unplaced handler label, so that the label is the
        // only thing wrong in that case.
        AssemblerInput input;
        std::string_view key;
    } cases[] = {
        {"jump to a label that is never placed", {I(OWNCODE_GOTO, 7), I(RETURN)}, {}, kErrUndefinedLabel},
        {"error handler label that is never placed",
         {I(OWNCODE_ONERRGO, 7), I(NOP, 0, 0, 1), I(RETURN, 0, 0, 1)}, withErrVars(), kErrUndefinedLabel},
        {"On Error without exception variables",
         {I(OWNCODE_ONERRNXT), I(NOP, 0, 0, 1), I(RETURN, 0, 0, 1)}, {}, kErrMissingExceptionVars},
        {"code longer than a class file allows", std::vector<ASMItem>(70000, I(NOP)), {}, kErrMethodTooLarge},
        {"opcode that is no instruction", {I(205), I(RETURN)}, {}, kErrBadInstruction},
        {"switch of varying length", {I(TABLESWITCH), I(RETURN)}, {}, kErrBadInstruction},
        {"constant-pool index beyond two bytes", {I(INVOKESTATIC, 70000), I(RETURN)}, {}, kErrBadInstruction},
        {"constant-pool slot 0", {I(GETSTATIC, 0), I(RETURN)}, {}, kErrBadInstruction},
        {"short constant beyond 16 bits", {I(SIPUSH, 40000), I(RETURN)}, {}, kErrBadInstruction},
        {"literal branch offset beyond 16 bits", {I(IFEQ, 40000), I(RETURN)}, {}, kErrBadInstruction},
        {"opcode beyond a byte", {I(256 + NOP), I(RETURN)}, {}, kErrBadInstruction},
        {"wide prefix on its own", {I(WIDE), I(RETURN)}, {}, kErrBadInstruction},
        {"value above the compiler's own codes", {I(OWNCODE_NOP + 1), I(RETURN)}, {}, kErrBadInstruction},
        {"negative opcode", {I(-1), I(RETURN)}, {}, kErrBadInstruction},
        {"iinc increment beyond 16 bits", {I(IINC, 1, 65536 + 1), I(RETURN)}, {}, kErrBadInstruction},
        {"local slot beyond 16 bits", {I(DCONST_0), I(DSTORE, 65536), I(RETURN)}, {}, kErrTooManyLocals},
        {"negative local slot", {I(ILOAD, -1), I(RETURN)}, {}, kErrBadInstruction},
        {"negative iinc slot", {I(IINC, -1, 1), I(RETURN)}, {}, kErrBadInstruction},
        {"byte constant beyond 16 bits", {I(BIPUSH, 40000), I(RETURN)}, {}, kErrBadInstruction},
        {"ldc of constant-pool slot 0", {I(LDC, 0), I(RETURN)}, {}, kErrBadInstruction},
        {"array of no element type", {I(ICONST_1), I(NEWARRAY, 3), I(RETURN)}, {}, kErrBadInstruction},
        {"interface call without an argument count", {I(INVOKEINTERFACE, 5, 0), I(RETURN)}, {}, kErrBadInstruction},
        {"iinc of a local beyond 16 bits", {I(IINC, 65536, 1), I(RETURN)}, {}, kErrTooManyLocals},
    };
    for (const auto& c : cases) {
        AssemblerResult r = assembleInstructions(c.items, c.input);
        ASSERT_FALSE(r.ok()) << c.name;
        // Only the first reported error is compared; a list may lead to more than one.
        EXPECT_EQ(r.errors.front().key, c.key) << c.name;
        EXPECT_FALSE(r.code.isDefined) << c.name;
        EXPECT_TRUE(r.code.code.empty()) << c.name;
    }
    // An empty list is no failure, but it yields no code either, so callers have to check
    // isDefined as well as ok().
    AssemblerResult empty = assembleInstructions({}, {});
    EXPECT_TRUE(empty.ok());
    EXPECT_FALSE(empty.code.isDefined);
}

// Long and double values count as two slots. In the call case the long and the int make 3, then
// the call takes those 3 and leaves a double of 2. In the field case the depth runs 1, 2, 3, then
// 4 at dup_x2, before the pops bring it back to 0.
TEST(Assembler, computesTheOperandStackDepth) {
    const struct {
        const char* name;
        std::vector<ASMItem> items;
        int32_t depth;
    } cases[] = {
        {"call", {I(LCONST_1), I(ICONST_2), I(INVOKESTATIC, 1), I(DRETURN)}, 3},
        {"field", {I(ALOAD_0), I(GETFIELD, 2), I(ALOAD_0), I(DUP_X2), I(POP), I(POP2), I(POP), I(RETURN)}, 4},
        {"branches", {I(ILOAD_0), I(OWNCODE_IF_GL_0, 1), I(ICONST_1), I(ICONST_1), I(IADD), I(IRETURN),
                      I(OWNCODE_LABEL, 1), I(ICONST_0), I(IRETURN)}, 2},
        {"unknown member", {I(INVOKESTATIC, 9), I(RETURN)}, 0},
    };
    for (const auto& c : cases) {
        AssemblerInput in;
        in.memberDescriptor = descriptors;
        AssemblerResult r = assembleInstructions(c.items, in);
        // An unknown member does not fail the assembly; it only leaves the depth at 0, meaning
        // that it could not be computed.
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.code.maxStack, c.depth) << c.name;
    }
}

// Given a floor, the depth is the deeper of the floor and the computed depth, whether the walk runs or is
// left out as unable to go deeper: checked at every floor around each case's depth, with cases whose depth
// meets the most their instructions could add (pushes, members of two slots, the jsr of a handler entry).
TEST(Assembler, aStackFloorGivesTheDeeperOfItAndTheComputedDepth) {
    // The shallow case separates a bound from a real depth: its pushes add up to 3, but each is
    // popped at once, so floor 0 must give 1. The handler entry needs 2 because jsr puts a return
    // address on top of the exception.
    const struct {
        const char* name;
        std::vector<ASMItem> items;
        int32_t depth;
    } cases[] = {
        {"pushes only", {I(ICONST_1), I(ICONST_1), I(ICONST_1), I(ICONST_1), I(RETURN)}, 4},
        {"shallow with many pushes", {I(ICONST_1), I(POP), I(ICONST_1), I(POP), I(ICONST_1), I(POP), I(RETURN)}, 1},
        {"fields of two slots", {I(GETSTATIC, 2), I(GETSTATIC, 2), I(RETURN)}, 4},
        {"call", {I(LCONST_1), I(ICONST_2), I(INVOKESTATIC, 1), I(DRETURN)}, 3},
        {"wide constant", {I(LDC2_W, 300), I(LDC2_W, 300), I(RETURN)}, 4},
        {"unknown member", {I(ICONST_1), I(ICONST_1), I(INVOKESTATIC, 9), I(RETURN)}, 0},
        {"handler entry", {I(OWNCODE_ONERRGO, 1), I(NOP, 0, 0, 1), I(NOP, 0, 0, 1), I(RETURN, 0, 0, 1),
                           I(OWNCODE_LABEL, 1), I(RETURN)}, 2},
    };
    for (const auto& c : cases) {
        AssemblerInput in = withErrVars();
        in.memberDescriptor = descriptors;
        // The result without a floor is the reference for both the depth and the bytes in the loop
        // below.
        const AssemblerResult exact = assembleInstructions(c.items, in);
        ASSERT_TRUE(exact.ok()) << c.name;
        EXPECT_EQ(exact.code.maxStack, c.depth) << c.name;
        // Runs from below the depth to three above it, so the floor is in turn the smaller, the
        // equal and the greater value.
        for (int32_t floor = 0; floor <= c.depth + 3; ++floor) {
            in.stackFloor = floor;
            const AssemblerResult r = assembleInstructions(c.items, in);
            ASSERT_TRUE(r.ok()) << c.name;
            EXPECT_EQ(r.code.maxStack, std::max(floor, c.depth)) << c.name << " floor " << floor;
            // The floor may influence only maxStack, never the emitted bytes.
            EXPECT_EQ(r.code.code, exact.code.code) << c.name;
        }
    }
}

// The stack walk on code bytes: every way it follows (branches, backward and wide jumps, subroutines,
// handlers, wide forms, members, dimensions) and every kind of code it refuses with 0.
TEST(Assembler, stackWalkFollowsEveryPathAndRefusesWhatItCannotFollow) {
    const struct {
        const char* name;
        std::vector<uint8_t> code;
        std::vector<int32_t> handlers;  // catch offsets, entered with the exception on the stack
        // 0 doubles as the refusal, so it is expected for cut operands, jumps out of the code,
        // popping an empty stack, switches and unknown members. In the backward goto, the jump at
        // 2 goes back to 0, and the walk has to stop there instead of looping.
        int32_t depth;
    } cases[] = {
        {"straight", {ICONST_1, ICONST_1, IADD, IRETURN}, {}, 2},
        {"branch and fall through", {ILOAD_0, IFEQ, 0, 6, ICONST_1, ICONST_1, RETURN, ICONST_0, IRETURN}, {}, 2},
        {"backward goto ends at a visited place", {ICONST_0, POP, GOTO, 0xFF, 0xFE}, {}, 1},
        {"goto before the code", {GOTO, 0xFF, 0xFF}, {}, 0},
        {"goto_w", {GOTO_W, 0, 0, 0, 5, LCONST_1, POP2, RETURN}, {}, 2},
        {"subroutine returns behind its jsr", {JSR, 0, 4, LCONST_1, ASTORE_1, RET, 1}, {}, 2},
        {"jsr_w", {JSR_W, 0, 0, 0, 6, RETURN, ASTORE_1, RET, 1}, {}, 1},
        {"wide iinc and load", {WIDE, IINC, 1, 0, 0, 1, WIDE, ILOAD, 1, 0, IRETURN}, {}, 1},
        {"handler holds the exception", {RETURN, ICONST_1, POP, ATHROW}, {1}, 2},
        {"fields of two slots", {ALOAD_0, GETSTATIC, 0, 2, PUTFIELD, 0, 2, RETURN}, {}, 3},
        {"static call", {LCONST_1, ICONST_2, INVOKESTATIC, 0, 1, DRETURN}, {}, 3},
        {"dimensions", {ICONST_1, ICONST_1, MULTIANEWARRAY, 0, 5, 2, ARETURN}, {}, 2},
        {"switch", {ILOAD_0, TABLESWITCH, 0, 0, 0}, {}, 0},
        {"cut operand", {GOTO, 0}, {}, 0},
        {"cut wide", {WIDE}, {}, 0},
        {"branch beyond the code", {ILOAD_0, IFEQ, 0, 100, RETURN}, {}, 0},
        {"too few operands", {POP, RETURN}, {}, 0},
        {"unknown member", {INVOKESTATIC, 0, 9, RETURN}, {}, 0},
        {"no instruction", {0xCB}, {}, 0},
    };
    for (const auto& c : cases) {
        std::vector<ExceptionRow> rows;
        // Setting the catch offset is enough: a handler starts with just the exception on the
        // stack, whatever range led to it. That gives depth 1 at offset 1, and iconst_1 raises it
        // to 2.
        for (int32_t pc : c.handlers) {
            ExceptionRow r;
            r.catch_pc = pc;
            rows.push_back(r);
        }
        EXPECT_EQ(computeMaxStack(c.code, rows, descriptors), c.depth) << c.name;
    }
}

// The listing estimates offsets from the items without resolving any label. The label takes no
// bytes, so the goto is also shown at 1, and its three bytes put the return at 4. L is the item's
// line and EX its state.
TEST(InstructionListing, listsItemsWithUnassembledOffsets) {
    cAsmHandler lists;
    // Items are added to the innermost open list, so one has to be opened first.
    lists.addHandler();
    lists.addAsm(AsmList{{I(ICONST_1, 0, 0, 5, 0), I(OWNCODE_LABEL, 3, 0, 5, 1), I(OWNCODE_GOTO, 3, 0, 6, 0),
                          I(RETURN, 0, 0, -1, 2)}});
    EXPECT_EQ(lists.getUnforcedAssembler(),
              " 0  L: 5 EX: 0 iconst_1 0\r\n"
              " 1  L: 5 EX: 1 OWNCODE_LABEL 3\r\n"
              " 1  L: 6 EX: 0 OWNCODE_GOTO 3\r\n"
              " 4  L: -1 EX: 2 return 0\r\n");
    // Decoding has to step over operands: 05 belongs to bipush and must not be listed as an
    // instruction of its own.
    EXPECT_EQ(cAsmHandler::getOpCode(std::string("\x10\x05\xAC", 3)), "bipush\r\nireturn\r\n");
    EXPECT_EQ(cAsmHandler::getOpCode(""), "");
    // With no list ever opened, the listing is empty text instead of a failure.
    cAsmHandler none;
    EXPECT_EQ(none.getUnforcedAssembler(), "");
}
