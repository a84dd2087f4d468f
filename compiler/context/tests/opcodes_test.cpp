/*
 * Checks the opcode table and the big-endian helpers against fixed expectations. The table tests
 * look up rows by code for mnemonic, operand size and stack effect, including codes that have no
 * row. The byte tests compare a returned vector with the same value written into an existing
 * buffer.
 */
#include <gtest/gtest.h>

#include "compiler/context/opcodes.h"

using namespace zantro;

TEST(OpcodeTable, instructionLengthsFollowTheOperandCounts) {
    const struct {
        int32_t code;
        int32_t length;
        const char* mnemonic;
    } cases[] = {
        {INVOKEINTERFACE, 5, "invokeinterface"}, {IINC, 3, "iinc"}, {MULTIANEWARRAY, 4, "multianewarray"},
        {GOTO_W, 5, "goto_w"}, {BIPUSH, 2, "bipush"}, {IRETURN, 1, "ireturn"}, {GOTOJ, 3, "goto"},
        {ret, 2, "ret"}, {NEWJ, 3, "new"}, {XXXUNUSEDXXX1, 1, "xxxunusedxxx1"}, {LDC2_W, 3, "ldc2_w"},
        {OWNCODE_LABEL, 3, "OWNCODE_LABEL"}, {OWNCODE_IF_KG_0, 3, "OWNCODE_IF_KG_0"}, {OWNCODE_STOP, 1, "STOP"},
        {OWNCODE_ONERRGO, 1, "ON ERROR GOTO"}, {OWNCODE_ONERRNXT, 1, "ON ERROR RESUME NEXT"},
        {OWNCODE_NOP, 1, "OWN_NOP"},
    };
    for (const auto& c : cases) {
        // The operand count leaves out the opcode byte itself: invokeinterface has 4 operand bytes
        // and a length of 5.
        EXPECT_EQ(1 + opcodeOperandBytes(c.code), c.length) << c.mnemonic;
        EXPECT_EQ(opcodeRow(c.code).Opcode, c.mnemonic);
    }
    // Codes without a row, inside or outside the byte range, yield an empty mnemonic.
    EXPECT_EQ(opcodeRow(205).Opcode, "");
    EXPECT_EQ(opcodeRow(300).Opcode, "");
    EXPECT_EQ(opcodeRow(-1).Opcode, "");
    EXPECT_EQ(opcodeRow(LADD).Category, "2");
    EXPECT_EQ(opcodeRow(IADD).Category, "");
}

TEST(OpcodeTable, everyJvmInstructionHasAMnemonicAndStackEffect) {
    for (int32_t code = 0; code <= 201; ++code) {
        EXPECT_FALSE(opcodeRow(code).Opcode.empty()) << code;
    }
    // Effects count stack slots: ladd takes two longs of two slots each and leaves one.
    EXPECT_EQ(opcodeRow(LADD).pops, 4);
    EXPECT_EQ(opcodeRow(LADD).pushes, 2);
    // What a call pops depends on its descriptor.
    EXPECT_EQ(opcodeRow(INVOKESTATIC).pops, kStackVaries);
}

TEST(BigEndian, packsTwosComplementAndDropsHighBytes) {
    const struct {
        int32_t value;
        int32_t n;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {-1, 1, {0xFF}}, {-2, 2, {0xFF, 0xFE}}, {300, 1, {0x2C}}, {-1, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {258, 2, {0x01, 0x02}}, {258, 4, {0x00, 0x00, 0x01, 0x02}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toBigEndianBytes(c.value, c.n), c.bytes) << c.value << "/" << c.n;
        // Writing at offset 1 into a filled buffer shows that the byte before it stays untouched.
        std::vector<uint8_t> buf(6, 0xAA);
        putBigEndian(buf, 1, c.value, c.n);
        EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 1, buf.begin() + 1 + c.n), c.bytes);
        EXPECT_EQ(buf[0], 0xAA);
    }
    std::vector<uint8_t> small(2, 0);
    putBigEndian(small, 1, 0x1234, 2);  // would run past the end: nothing is written
    EXPECT_EQ(small, (std::vector<uint8_t>{0, 0}));
}
