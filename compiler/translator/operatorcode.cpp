#include "compiler/translator/operatorcode.h"

#include "compiler/translator/jvmcodes.h"

namespace zantro::tr {

namespace {

constexpr const char* kStrings = "VBA/Strings";
constexpr const char* kClassVariant = "VBA/VBVariant";
constexpr const char* kUnsupported = "GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION";
constexpr const char* kUnknown = "GLOBAL::UNEXPECTED_OPERATOR_UNKNOWN";

bool isIntGroup(int typ) {
    return typ == JChar || typ == JInteger || typ == JBoolean || typ == JByte;
}

bool isDoubleLike(int typ) {
    return typ == JDouble;
}

// Index of a comparison in the test columns: =/Is, <, >, <=, >=, <>.
int comparisonColumn(int keyword) {
    switch (keyword) {
    case BK_V_EQUAL: case BK_V_IS: return 0;
    case BK_V_LESS: return 1;
    case BK_V_LARGER: return 2;
    case BK_V_LESS_EQUAL: return 3;
    case BK_V_LARGER_EQUAL: return 4;
    case BK_V_UNEQUAL: return 5;
    default: return -1;
    }
}

constexpr int kIntTests[6] = {IF_ICMPEQ, IF_ICMPLT, IF_ICMPGT, IF_ICMPLE, IF_ICMPGE, IF_ICMPNE};
constexpr int kZeroTests[6] = {IFEQ, IFLT, IFGT, IFLE, IFGE, IFNE};

OperatorPlan planComparison(int keyword, const OperandFacts& f) {
    OperatorPlan p;
    p.operandTyp = f.typ;
    p.resultTyp = JBoolean;
    p.pattern = true;
    const int col = comparisonColumn(keyword);
    // Is asks for identity; objects without an order and Nothing compare by identity too.
    const bool isReference = f.typ == JString || f.typ == JObject || f.typ == JDate ||
                             f.typ == JVariant || f.typ == JNull;
    const bool byReference = f.typ == JNull || (keyword == BK_V_IS && isReference) ||
                             (f.typ == JObject && !f.comparable);
    if (f.typ == JByte && col >= 1 && col <= 4) {
        // Bytes are ordered as the 0 to 255 they stand for, not as the JVM's signed bytes (200 < 100).
        p.operandTyp = JInteger;
        p.test = kIntTests[col];
    } else if (isIntGroup(f.typ)) {
        p.test = kIntTests[col];
    } else if (f.typ == JSingle) {
        p.before = {{FCMPG, 0}};
        p.test = kZeroTests[col];
    } else if (f.typ == JLong || f.typ == JCurrency) {
        // Two Currencies compare by their values times 10,000, exactly.
        p.before = {{LCMP, 0}};
        p.test = kZeroTests[col];
    } else if (isDoubleLike(f.typ)) {
        p.before = {{DCMPG, 0}};
        p.test = kZeroTests[col];
    } else if (f.typ == JString && !byReference) {
        p.callClass = kStrings;
        p.callMethod = f.textCompare ? "StrCompText" : "StrComp";
        p.test = kZeroTests[col];
    } else if (byReference) {
        // Objects without an order, and anything compared with Nothing, compare by identity.
        if (col == 0) {
            p.test = IF_ACMPEQ;
        } else if (col == 5) {
            p.test = IF_ACMPNE;
        } else {
            p.errKey = kUnknown;
        }
    } else if (f.typ == JObject || f.typ == JDate || f.typ == JVariant) {
        p.compareTo = true;
        p.test = kZeroTests[col];
    } else {
        p.errKey = kUnknown;
    }
    return p;
}

OperatorPlan planLogical(int keyword, const OperandFacts& f) {
    OperatorPlan p;
    const int col = keyword == BK_V_AND ? 0 : (keyword == BK_V_OR ? 1 : 2);
    constexpr int intOps[3] = {IAND, IOR, IXOR};
    constexpr int longOps[3] = {LAND, LOR, LXOR};
    constexpr const char* names[3] = {"AND", "OR", "XOR"};
    p.operandTyp = f.typ;
    if (isIntGroup(f.typ)) {
        p.before = {{intOps[col], 0}};
    } else if (f.typ == JSingle || (f.typ == JObject && f.enumObject)) {
        p.operandTyp = JInteger;
        p.before = {{intOps[col], 0}};
    } else if (f.typ == JLong || f.typ == JDouble || f.typ == JString || f.typ == JVariant ||
               f.typ == JCurrency) {
        p.operandTyp = JLong;
        p.before = {{longOps[col], 0}};
    } else {
        p.errKey = kUnsupported;
        p.errOperator = names[col];
    }
    p.resultTyp = p.operandTyp;
    return p;
}

OperatorPlan planNot(int keyword, const OperandFacts& f) {
    OperatorPlan p;
    const bool infix = keyword == BK_V_NOT;
    p.operandTyp = f.typ;
    if (f.typ == JChar || f.typ == JInteger || f.typ == JByte) {
        if (infix) p.before.push_back({POP, 0});
        p.before.append({{ICONST_1, 0}, {IADD, 0}, {INEG, 0}});
    } else if (f.typ == JBoolean) {
        if (infix) p.before.push_back({POP, 0});
        p.test = IFEQ;
        p.pattern = true;
    } else if (f.typ == JSingle || f.typ == JLong || f.typ == JDouble || f.typ == JString ||
               f.typ == JVariant) {
        p.operandTyp = JLong;
        if (infix) p.before.push_back({POP2, 0});
        p.before.append({{LCONST_1, 0}, {LADD, 0}, {LNEG, 0}});
    } else {
        p.errKey = kUnsupported;
        p.errOperator = "NOT";
    }
    p.resultTyp = p.operandTyp;
    return p;
}

OperatorPlan planArithmetic(int keyword, const OperandFacts& f) {
    OperatorPlan p;
    int col = 0;
    const char* name = "+";
    switch (keyword) {
    case BK_V_PLUS: col = 0; name = "+"; break;
    case BK_V_MINUS: col = 1; name = "-"; break;
    case BK_V_MOD: col = 3; name = "MOD"; break;
    default: col = 2; name = "*"; break;
    }
    constexpr int intOps[4] = {IADD, ISUB, IMUL, IREM};
    constexpr int floatOps[4] = {FADD, FSUB, FMUL, FREM};
    constexpr int longOps[4] = {LADD, LSUB, LMUL, LREM};
    constexpr int doubleOps[4] = {DADD, DSUB, DMUL, DREM};
    constexpr const char* variantMethods[4] = {"plus", "minus", "times", "mod"};
    // Booleans used as numbers are the Integers 1 and 0 they stand for: two of them compute an Integer.
    p.operandTyp = f.typ == JBoolean ? JInteger : f.typ;
    const bool mod = keyword == BK_V_MOD;
    if (f.typ == JVariant && !f.fractionalSide) {
        // The kinds the Variants hold decide the result's kind, when the program runs.
        p.callClass = kClassVariant;
        p.callMethod = variantMethods[col];
        p.resultTyp = JVariant;
        return p;
    }
    const bool fractional = f.typ == JSingle || isDoubleLike(f.typ) || f.typ == JCurrency || f.typ == JString ||
                            f.typ == JVariant;
    if (mod && fractional) {
        // Mod takes whole numbers: a fractional side is rounded as CLng rounds it, and the rest is a Long.
        p.operandTyp = JLong;
        p.before = {{LREM, 0}};
        p.divisorTested = true;
    } else if (isIntGroup(f.typ)) {
        p.before = {{intOps[col], 0}};
        p.divisorTested = mod;
    } else if (f.typ == JSingle) {
        p.before = {{floatOps[col], 0}};
    } else if (f.typ == JLong) {
        p.before = {{longOps[col], 0}};
        p.divisorTested = mod;
    } else if (f.typ == JCurrency) {
        // Currency keeps four decimals and its range: the runtime computes exactly, rounds a product half to
        // even and raises Overflow beyond the range.
        constexpr const char* currencyOps[3] = {"CurAdd", "CurSub", "CurMul"};
        p.callClass = "VBA/Conversion";
        p.callMethod = currencyOps[col];
    } else if (isDoubleLike(f.typ)) {
        p.before = {{doubleOps[col], 0}};
    } else if (f.typ == JString && col == 0) {
        p.callClass = kStrings;
        p.callMethod = f.castedVars ? "StrMerge" : "StrCat";
    } else if (f.typ == JString || f.typ == JVariant) {
        p.operandTyp = JDouble;
        p.before = {{doubleOps[col], 0}};
    } else if (f.typ == JObject && f.enumObject) {
        p.operandTyp = JInteger;
        p.before = {{intOps[col], 0}};
        p.divisorTested = mod;
    } else {
        p.errKey = kUnsupported;
        p.errOperator = name;
    }
    p.resultTyp = p.operandTyp;
    return p;
}

}  // namespace

bool isComparisonOperator(int keyword) {
    return comparisonColumn(keyword) >= 0;
}

namespace {

bool isPlainNumber(const JVarType& t) {
    return t.iAryDim < 0 && (t.Typ == JInteger || t.Typ == JLong || t.Typ == JDouble);
}

// A typed Boolean beside a Variant is compared as the number it stands for (True is 1) with a number the
// Variant holds, and as a Boolean with a Boolean it holds: the runtime tells which.
bool isPassedAsItIs(const JVarType& t) {
    return isPlainNumber(t) || (t.iAryDim < 0 && t.Typ == JBoolean);
}

bool isScalarVariant(const JVarType& t) {
    return t.iAryDim < 0 && t.Typ == JVariant;
}

}  // namespace

VariantCompare variantComparison(int keyword, const JVarType& common, const JVarType& left, const JVarType& right) {
    if (!isComparisonOperator(keyword) || keyword == BK_V_IS || !isScalarVariant(common)) {
        return VariantCompare::None;
    }
    if (isPassedAsItIs(left) && isScalarVariant(right)) return VariantCompare::NumberLeft;
    if (isScalarVariant(left) && isPassedAsItIs(right)) return VariantCompare::NumberRight;
    return VariantCompare::Variants;
}

InstrList divisorTest(int operandTyp, int32_t raiseMethod) {
    // ifne (3 bytes), invokestatic (3) and athrow (1): the branch lands behind the throw.
    constexpr int skipThrow = 7;
    InstrList test;
    if (operandTyp == JLong) {
        test = {{DUP2, 0}, {LCONST_0, 0}, {LCMP, 0}};
    } else {
        test = {{DUP, 0}};
    }
    test.append({{IFNE, skipThrow}, {INVOKESTATIC, raiseMethod}, {ATHROW, 0}});
    return test;
}

InstrList comparisonPattern(int test) {
    return {{test, 7}, {ICONST_0, 0}, {GOTOJ, 4}, {ICONST_1, 0}};
}

OperatorPlan planOperator(int keyword, const OperandFacts& f) {
    if (isComparisonOperator(keyword)) return planComparison(keyword, f);
    switch (keyword) {
    case BK_V_AND: case BK_V_OR: case BK_V_XOR: return planLogical(keyword, f);
    case BK_V_NOT: case BK_V_NOT_ONLY: return planNot(keyword, f);
    case BK_V_PLUS: case BK_V_MINUS: case BK_V_TIMES: case BK_V_TIMES_PRIORITY: case BK_V_MOD:
        return planArithmetic(keyword, f);
    default: break;
    }
    OperatorPlan p;
    switch (keyword) {
    case BK_V_OVER:
        p.operandTyp = p.resultTyp = JDouble;
        p.before = {{DDIV, 0}};
        // Two Bytes, or a Single beside a Single, a Byte, an Integer or a Boolean, divide into a Single: the
        // quotient of the two doubles, rounded once. Any other pair gives the Double (two whole numbers
        // take the rule of classic Visual Basic's Long, whose quotient is a Double: Integer is 32-bit).
        if (f.narrowSides) {
            p.before.push_back({D2F, 0});
            p.resultTyp = JSingle;
        }
        return p;
    case BK_V_OVER_INT:
        if (f.typ == JVariant && !f.fractionalSide) {
            p.operandTyp = p.resultTyp = JVariant;
            p.callClass = kClassVariant;
            p.callMethod = "intDiv";
            return p;
        }
        p.operandTyp = p.resultTyp = JLong;
        p.before = {{LDIV, 0}};
        p.divisorTested = true;
        return p;
    case BK_V_PWROF:
        // Java's pow, but a negative base with a fractional exponent is error 5 (Java gives NaN).
        p.operandTyp = p.resultTyp = JDouble;
        p.callClass = kRuntimeErrorClass;
        p.callMethod = "power";
        return p;
    case BK_V_AMPERSAND:
        p.operandTyp = p.resultTyp = JString;
        p.callClass = kStrings;
        p.callMethod = "StrCat";
        return p;
    case BK_V_LIKE:
        p.operandTyp = JString;
        p.resultTyp = JBoolean;
        p.callClass = kStrings;
        // Under Option Compare Text letter case does not count in Like either, and its ranges take the
        // letters that order puts between their ends.
        p.callMethod = f.textCompare ? "StrCompPatternText" : "StrCompPattern";
        return p;
    default:
        p.operandTyp = p.resultTyp = f.typ;
        p.errKey = kUnknown;
        return p;
    }
}

}  // namespace zantro::tr
