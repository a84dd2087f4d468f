// Numbers the translator's rule tables speak in: JVM opcodes, value-type codes and the operator
// keyword codes of the tokenizer. Kept to the few the tables need.
#pragma once

#include <cstdint>

#include "compiler/context/keywords.h"

namespace zantro::tr {

enum Op : int {
    NOP = 0, ACONST_NULL = 1, ICONST_M1 = 2, ICONST_0 = 3, ICONST_1 = 4, ICONST_5 = 8,
    LCONST_0 = 9, LCONST_1 = 10, FCONST_0 = 11, DCONST_0 = 14, BIPUSH = 16, SIPUSH = 17,
    LDC = 18, LDC_W = 19, LDC2_W = 20,
    ILOAD = 21, LLOAD = 22, FLOAD = 23, DLOAD = 24, ALOAD = 25,
    ILOAD_0 = 26, LLOAD_0 = 30, FLOAD_0 = 34, DLOAD_0 = 38, ALOAD_0 = 42,
    ISTORE = 54, LSTORE = 55, FSTORE = 56, DSTORE = 57, ASTORE = 58,
    ISTORE_0 = 59, LSTORE_0 = 63, FSTORE_0 = 67, DSTORE_0 = 71, ASTORE_0 = 75,
    POP = 87, POP2 = 88, DUP = 89,
    IADD = 96, LADD = 97, FADD = 98, DADD = 99, ISUB = 100, LSUB = 101, FSUB = 102, DSUB = 103,
    IMUL = 104, LMUL = 105, FMUL = 106, DMUL = 107, IDIV = 108, LDIV = 109, FDIV = 110, DDIV = 111,
    IREM = 112, LREM = 113, FREM = 114, DREM = 115, INEG = 116, LNEG = 117, FNEG = 118, DNEG = 119,
    IAND = 126, LAND = 127, IOR = 128, LOR = 129, IXOR = 130, LXOR = 131,
    I2L = 133, I2F = 134, I2D = 135, L2I = 136, L2F = 137, L2D = 138, F2I = 139, F2L = 140,
    F2D = 141, D2I = 142, D2L = 143, D2F = 144, I2B = 145, I2C = 146,
    LCMP = 148, FCMPL = 149, FCMPG = 150, DCMPL = 151, DCMPG = 152,
    IFEQ = 153, IFNE = 154, IFLT = 155, IFGE = 156, IFGT = 157, IFLE = 158,
    IF_ICMPEQ = 159, IF_ICMPNE = 160, IF_ICMPLT = 161, IF_ICMPGE = 162, IF_ICMPGT = 163,
    IF_ICMPLE = 164, IF_ACMPEQ = 165, IF_ACMPNE = 166, GOTOJ = 167,
    IRETURN = 172, LRETURN = 173, FRETURN = 174, DRETURN = 175, ARETURN = 176, RETURNJ = 177,
    GETSTATIC = 178, PUTSTATIC = 179, GETFIELD = 180, PUTFIELD = 181,
    INVOKEVIRTUAL = 182, INVOKESPECIAL = 183, INVOKESTATIC = 184, INVOKEINTERFACE = 185,
    NEWJ = 187, ATHROW = 191, CHECKCAST = 192, INSTANCEOF = 193, IFNULL = 198, IFNONNULL = 199,
};


// Value-type codes of the compiler's type descriptor.
enum VT : int {
    JUndefined = 0, JChar = 1, JInteger = 2, JBoolean = 3, JSingle = 4, JLong = 5, JByte = 6,
    JDouble = 7, JString = 8, JObject = 9, JDate = 10, JVariant = 11, JCurrency = 12, JNull = 13,
    JVOID = 14, JReturnAddress = 15,
};

// The compiler's type descriptor: type code, array dimensions (-1 scalar, k for k + 1 dimensions),
// internal kind, host-array flag and the name hash of the referenced class.
struct JVarType {
    int Typ = 0;
    int iAryDim = -1;
    int iInternType = 0;
    bool bByJava = false;
    int32_t objRefClass = 0;
};

inline JVarType scalarType(int typ) {
    JVarType t;
    t.Typ = typ;
    return t;
}

// The empty type: what an operand that compiled nothing answers.
inline JVarType emptyType() {
    JVarType t;
    t.iAryDim = 0;
    return t;
}

}  // namespace zantro::tr
