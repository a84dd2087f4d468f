/*
 * Switch tables turn operator and type codes into precedences, priorities and JVM instructions,
 * and a second group of functions turns the text of number literals into types and exact values.
 * The load, store, return and non-zero functions go through stackKind first, which folds the many
 * value types into the few kinds the JVM stack knows, so a new type must be placed there before
 * they can handle it. The literal functions work on the characters where a double would lose
 * digits and report an out-of-range value by returning false. No state is kept between calls.
 */
#include "compiler/translator/typerules.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "compiler/translator/jvmcodes.h"

namespace zantro::tr {

// Only the order of the numbers counts: in a + b * c the 12 of times beats the 9 of plus, so b * c
// is grouped first. Operators that share a number, such as plus and minus, are not ordered by this
// table.
int getOperatorPriority(int keyword) {
    switch (keyword) {
    case BK_V_NOT: case BK_V_NOT_ONLY: return 18;
    case BK_V_CLIP_L: case BK_V_CLIP_R: case BK_V_TIMES_PRIORITY: return 16;
    case BK_V_PWROF: return 15;
    case BK_V_TIMES: case BK_V_OVER: return 12;
    case BK_V_OVER_INT: return 11;
    case BK_V_MOD: return 10;
    case BK_V_PLUS: case BK_V_MINUS: return 9;
    case BK_V_AMPERSAND: return 8;
    case BK_V_EQUAL: case BK_V_LESS: case BK_V_LARGER: case BK_V_LESS_EQUAL:
    case BK_V_LARGER_EQUAL: case BK_V_UNEQUAL: case BK_V_LIKE: case BK_V_IS: return 6;
    case BK_V_AND: return 4;
    case BK_V_XOR: case BK_V_OR: return 3;
    default: return 0;
    }
}

// Integer (40) beside Double (70) gives Double. Long and Currency tie at 50, so a caller that must
// tell them apart needs a check of its own.
int getPriorityFromDatatyp(int typ) {
    switch (typ) {
    case JVariant: return 110;
    case JDate: return 95;
    case JString: return 90;
    case JNull: return 80;
    case JDouble: return 70;
    case JSingle: return 60;
    case JLong: case JCurrency: return 50;
    case JInteger: return 40;
    case JChar: return 35;
    case JByte: return 30;
    case JBoolean: return 20;
    case JObject: return 10;
    default: return 0;
    }
}

// This scale is separate from getPriorityFromDatatyp and its numbers must not be mixed with it:
// Date ranks below String here but above it there, and JNull and JObject have no rank here.
int getPriorityFromUnboxedTypes(int typ) {
    switch (typ) {
    case JBoolean: return 1;
    case JByte: return 2;
    case JChar: return 3;
    case JInteger: return 4;
    case JLong: case JCurrency: return 5;
    case JSingle: return 6;
    case JDouble: return 7;
    case JDate: return 8;
    case JString: return 9;
    case JVariant: return 10;
    default: return 0;
    }
}

int getVarCategory(int typ) {
    return (typ == JLong || typ == JDouble || typ == JCurrency) ? 2 : 1;
}

int stackKind(int typ, int aryDim) {
    // A dimension of 0 or more marks an array, which is a reference whatever its elements are;
    // scalars carry a negative one. The test has to precede the switch, or an array of Double
    // would be treated as a double.
    if (aryDim >= 0) return JObject;
    switch (typ) {
    case JChar: case JInteger: case JBoolean: case JByte: return JInteger;
    case JSingle: return JSingle;
    case JLong: case JCurrency: return JLong;
    case JDouble: return JDouble;
    case JString: case JObject: case JDate: case JVariant: case JNull: return JObject;
    case JReturnAddress: return JReturnAddress;
    default: return JUndefined;
    }
}

namespace {

// Short form (slot 0..3) base and general form of one instruction family.
struct SlotFamily {
    int shortBase;
    int general;
};

// Relies on the JVM numbering the four short opcodes of a family consecutively: slot 2 of the int
// loads gives ILOAD_0 + 2 without an operand, slot 7 gives ILOAD with operand 7. The result is
// always true so that callers can return it directly.
bool slotInstr(SlotFamily f, int slot, Instr& out) {
    if (slot >= 0 && slot <= 3) {
        out = {f.shortBase + slot, 0};
    } else {
        out = {f.general, slot};
    }
    return true;
}

std::vector<Instr> asList(bool found, const Instr& instr) {
    if (!found) return {};
    return {instr};
}

}  // namespace

bool localLoadInstr(int typ, int aryDim, int slot, Instr& out) {
    switch (stackKind(typ, aryDim)) {
    case JInteger: return slotInstr({ILOAD_0, ILOAD}, slot, out);
    case JSingle: return slotInstr({FLOAD_0, FLOAD}, slot, out);
    case JLong: return slotInstr({LLOAD_0, LLOAD}, slot, out);
    case JDouble: return slotInstr({DLOAD_0, DLOAD}, slot, out);
    case JObject:
        // A bare null counts as a reference on the stack, but as a declared type it has no local;
        // an array passes, since aryDim is then not negative.
        if (typ == JNull && aryDim < 0) return false;
        return slotInstr({ALOAD_0, ALOAD}, slot, out);
    default: return false;
    }
}

bool localStoreInstr(int typ, int aryDim, int slot, Instr& out) {
    switch (stackKind(typ, aryDim)) {
    case JInteger: return slotInstr({ISTORE_0, ISTORE}, slot, out);
    case JSingle: return slotInstr({FSTORE_0, FSTORE}, slot, out);
    case JLong: return slotInstr({LSTORE_0, LSTORE}, slot, out);
    case JDouble: return slotInstr({DSTORE_0, DSTORE}, slot, out);
    case JObject:
        if (typ == JNull && aryDim < 0) return false;
        return slotInstr({ASTORE_0, ASTORE}, slot, out);
    // The JVM lets astore save a return address but has no aload for one, hence this case has no
    // counterpart in localLoadInstr.
    case JReturnAddress: return slotInstr({ASTORE_0, ASTORE}, slot, out);
    default: return false;
    }
}

std::vector<Instr> localLoad(int typ, int aryDim, int slot) {
    Instr instr;
    const bool found = localLoadInstr(typ, aryDim, slot, instr);
    return asList(found, instr);
}

std::vector<Instr> localStore(int typ, int aryDim, int slot) {
    Instr instr;
    const bool found = localStoreInstr(typ, aryDim, slot, instr);
    return asList(found, instr);
}

int returnOpcode(int typ, int aryDim) {
    if (aryDim >= 0) return ARETURN;
    // Void is answered before the switch because it leaves nothing on the stack; stackKind has no
    // kind for it.
    if (typ == JVOID) return RETURNJ;
    switch (stackKind(typ, aryDim)) {
    case JInteger: return IRETURN;
    case JSingle: return FRETURN;
    case JLong: return LRETURN;
    case JDouble: return DRETURN;
    case JObject: return typ == JNull ? 0 : ARETURN;
    default: return 0;
    }
}

int slotSize(int typ, int aryDim) {
    if (aryDim >= 0) return 1;  // an array of any element type is one reference
    // A Long or Double scalar takes two slots, so the next local starts two further on; the array
    // test above keeps an array of them at one.
    return getVarCategory(typ);
}

// The value is already on the stack, so each pair pushes a zero above it and compares: 0.5 against
// 0 leaves 1, and 0 leaves 0. The fcmpl and dcmpl forms give -1 for NaN, which therefore counts as
// non-zero.
std::vector<Instr> nonZeroTest(int typ, bool* needsDouble) {
    *needsDouble = false;
    switch (stackKind(typ, -1)) {
    case JInteger: return {};
    case JSingle: return {{FCONST_0, 0}, {FCMPL, 0}};
    case JLong: return {{LCONST_0, 0}, {LCMP, 0}};
    case JDouble: return {{DCONST_0, 0}, {DCMPL, 0}};
    default:
        *needsDouble = true;
        // These instructions fit the stack only after the caller has converted the value to a
        // double.
        return {{DCONST_0, 0}, {DCMPL, 0}};
    }
}

int numberLiteralType(std::string_view literal) {
    if (literal.empty()) return 0;
    // The type character is looked at before the prefix, so "&HFF&" is a Long while "&HFF" goes on
    // to the checks below.
    switch (literal.back()) {
    case '%': return JInteger;
    case '&': return JLong;
    case '!': return JSingle;
    case '#': return JDouble;
    case '@': return JCurrency;
    default: break;
    }
    // The digits of "&H1E" are no exponent.
    if (literal[0] == '&') return 0;
    return literal.find_first_of(".eE") != std::string_view::npos ? JDouble : 0;
}

bool isTooLargeNumber(std::string_view literal) {
    // Hexadecimal and octal literals start with '&' and are read elsewhere; strtod stops at a type suffix.
    if (literal.empty() || literal[0] < '0' || literal[0] > '9') return false;
    // Plain decimals (digits and a point) of up to 300 integer digits stay far below the largest double;
    // only they are answered without strtod, which stops where they stop.
    size_t i = 0, integerDigits = 0;
    bool point = false;
    for (; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c >= '0' && c <= '9') {
            if (!point) ++integerDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const char next = i < literal.size() ? literal[i] : '\0';
    // These are the characters with which strtod could continue past the plain digits (exponent,
    // hex, inf, nan, a second point). "1E400" stops at E and goes to strtod, which gives infinity;
    // "12&" is answered at once.
    const bool strtodReadsOn = std::string_view("eExXpPiInN.").find(next) != std::string_view::npos;
    if (integerDigits <= 300 && (next == '\0' || !strtodReadsOn)) return false;
    return std::isinf(std::strtod(std::string(literal).c_str(), nullptr));
}

bool longLiteralValue(std::string_view literal, int64_t& value, bool negated) {
    // Behind a minus the limit is one higher, 2^63, because the negative range reaches one further
    // than the positive one.
    const uint64_t most = static_cast<uint64_t>(INT64_MAX) + (negated ? 1 : 0);
    uint64_t whole = 0;
    bool beyond = false;
    size_t i = 0;
    for (; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) {
        const uint64_t digit = static_cast<uint64_t>(literal[i] - '0');
        // Tests before multiplying, so whole never overflows: with the limit 9223372036854775807,
        // whole 922337203685477580 accepts a 7 as the next digit but not an 8. Once set, beyond
        // stays set.
        beyond = beyond || whole > (most - digit) / 10;
        if (!beyond) whole = whole * 10 + digit;
    }
    if (i == literal.size()) {
        // The value is written even when the digits went beyond the range, so callers must look at
        // the result first. A negated 2^63 becomes INT64_MIN in this cast.
        value = static_cast<int64_t>(whole);
        return !beyond;
    }
    // Reached only when something other than a digit follows, as in "2.9", which gives 2, or
    // "1E3", which gives 1000.
    const double d = std::trunc(std::strtod(std::string(literal).c_str(), nullptr));
    if (negated && d == 9223372036854775808.0) {
        value = INT64_MIN;
        return true;
    }
    // 2^63 is the first double beyond the range; the largest Long itself has no double.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
    value = static_cast<int64_t>(d);
    return true;
}

namespace {

// The bits one digit of "&H" (4) or "&O" (3) carries; 0 for another prefix.
unsigned radixDigitBits(std::string_view literal) {
    if (literal.size() < 2 || literal[0] != '&') return 0;
    if (literal[1] == 'H' || literal[1] == 'h') return 4;
    if (literal[1] == 'O' || literal[1] == 'o') return 3;
    return 0;
}

}  // namespace

bool currencyLiteralValue(std::string_view literal, double value, int64_t& scaled) {
    constexpr uint64_t kMostScaled = 9223372036854775807ULL;
    const size_t point = literal.find('.');
    const bool decimal = !literal.empty() && literal.find_first_not_of("0123456789.") == std::string_view::npos &&
                         literal.find('.', point == std::string_view::npos ? 0 : point + 1) == std::string_view::npos;
    if (!decimal) {
        // Another form (an exponent, &H digits): the number read, rounded to four decimals.
        const double s = std::nearbyint(value * 10000.0);
        // As a double the bound 9223372036854775807.0 is 2^63, so the strict comparison keeps the
        // cast in range. The negated form also turns NaN away.
        if (!(s < 9223372036854775807.0 && s >= -9223372036854775807.0)) return false;
        scaled = static_cast<int64_t>(s);
        return true;
    }
    const std::string_view whole = literal.substr(0, point);
    const std::string_view part = point == std::string_view::npos ? std::string_view{} : literal.substr(point + 1);
    unsigned __int128 total = 0;
    for (char c : whole) {
        total = total * 10 + static_cast<unsigned>(c - '0');
        // Stopping here keeps total small enough that the four further digits below cannot
        // overflow the 128 bits. The exact limit is checked at the end.
        if (total > (static_cast<unsigned __int128>(kMostScaled) + 1)) return false;
    }
    // Missing decimals count as zeros: "1.5" becomes 1, then 15000.
    for (size_t i = 0; i < 4; ++i) total = total * 10 + (i < part.size() ? static_cast<unsigned>(part[i] - '0') : 0);
    if (part.size() > 4) {
        // The digits beyond the fourth decimal: above a half rounds up, a half to the even digit.
        const std::string_view rest = part.substr(4);
        const bool above = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
        const bool half = rest[0] == '5' && !above;
        // "1.00005" is a half above the even 10000 and stays; "1.00015" is a half above the odd
        // 10001 and becomes 10002.
        if (above || (half && (total & 1) != 0)) ++total;
    }
    // Must follow the rounding: 922337203685477.5807 just fits, but with a further 5 it rounds up
    // to one too many.
    if (total > kMostScaled) return false;
    scaled = static_cast<int64_t>(total);
    return true;
}

bool isRadixLongLiteral(std::string_view literal) {
    // More than three characters means at least one digit between prefix and suffix, so "&H&" is
    // refused. Whether the digits are valid is left to radixLongLiteralValue.
    return literal.size() > 3 && radixDigitBits(literal) != 0 && literal.back() == '&';
}

bool radixLongLiteralValue(std::string_view literal, int64_t& value) {
    if (!isRadixLongLiteral(literal)) return false;
    const unsigned bits = radixDigitBits(literal);
    uint64_t whole = 0;
    // Expects the suffix still in place: the loop starts behind the two prefix characters and
    // stops before the last one.
    for (size_t i = 2; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        // 16 stands for "no digit" and fails the test below for either radix; in octal, where the
        // limit is 8, the digits 8 and 9 fail too.
        unsigned digit = 16;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        if (digit >= (1u << bits)) return false;
        // A set bit that the next digit would push out of the 64.
        if ((whole >> (64 - bits)) != 0) return false;
        whole = (whole << bits) | digit;
    }
    value = static_cast<int64_t>(whole);
    return true;
}

NumberPush classifyNumber(double v) {
    NumberPush p;
    p.typ = JDouble;
    // Infinity, NaN and fractions stay Double, and so does a whole number above the Integer range
    // such as 3000000000.
    if (std::isfinite(v) && v <= 2147483647.0 && std::trunc(v) == v) {
        p.typ = v >= -2147483648.0 ? JInteger : JLong;
    }
    if (p.typ != JInteger) return p;
    const int i = static_cast<int>(v);
    if (i >= -1 && i <= 5) {
        // The opcode for -1 lies directly before ICONST_0, so adding i works for the whole range
        // from -1 to 5.
        p.instr = {ICONST_0 + i, 0};
    } else if (i >= -128 && i <= 127) {
        p.instr = {BIPUSH, i};
    } else if (i >= -32768 && i <= 32767) {
        p.instr = {SIPUSH, i};
    }
    // An Integer outside the sipush range, such as 40000, leaves with code 0 and typ JInteger, so
    // callers must check the code before emitting.
    return p;
}

}  // namespace zantro::tr
