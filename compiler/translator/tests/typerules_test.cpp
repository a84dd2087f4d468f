/*
 * Checks the tables and planners the translator consults before it emits code: operator
 * priorities, load, store and return instructions, operator plans, conversion steps and the
 * reading of number literals. Most tests walk a table of cases through a function and compare the
 * instructions, types or runtime method names it answers. No source is compiled and no registry is
 * set up, so a failure points at the rule itself. The last two tests cover the containers behind
 * the rules: the instruction list and the kept conversion plans.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "compiler/translator/conversion.h"
#include "compiler/translator/jvmcodes.h"
#include "compiler/translator/operatorcode.h"
#include "compiler/translator/typerules.h"

using namespace zantro;
using namespace zantro::tr;

TEST(TranslatorTypeRules, bindsOperatorsByTheDialectsPrecedence) {
    // Not > unary minus > ^ > * / > \ > Mod > + - > & > comparisons > And > Or Xor
    const int order[] = {BK_V_NOT, BK_V_TIMES_PRIORITY, BK_V_PWROF, BK_V_TIMES, BK_V_OVER_INT,
                         BK_V_MOD, BK_V_PLUS, BK_V_AMPERSAND, BK_V_EQUAL, BK_V_AND, BK_V_OR};
    // Each entry must bind strictly tighter than the next, so ten comparisons of neighbours order
    // all eleven entries.
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_GT(getOperatorPriority(order[i - 1]), getOperatorPriority(order[i])) << i;
    // Operators on the same level must have equal priority, or a chain of them would group by
    // operator instead of by position.
    EXPECT_EQ(getOperatorPriority(BK_V_OR), getOperatorPriority(BK_V_XOR));
    EXPECT_EQ(getOperatorPriority(BK_V_IS), getOperatorPriority(BK_V_LESS));
}

// A dim of -1 means a plain value, 0 and above an array. Slots 0 to 3 have their own opcodes,
// which carry the slot and leave the operand 0; from slot 4 on the general opcode takes the slot
// as its operand. An Integer in slot 2 loads with ILOAD_0 + 2, in slot 4 with ILOAD 4.
TEST(TranslatorTypeRules, loadsAndStoresLocalsByTypeAndSlot) {
    struct Case { int typ, dim, slot; Instr load, store; };
    const Case cases[] = {
        {JInteger, -1, 2, {ILOAD_0 + 2, 0}, {ISTORE_0 + 2, 0}},
        {JInteger, -1, 4, {ILOAD, 4}, {ISTORE, 4}},
        {JDouble, -1, 3, {DLOAD_0 + 3, 0}, {DSTORE_0 + 3, 0}},
        {JCurrency, -1, 5, {LLOAD, 5}, {LSTORE, 5}},   // Currency is a long (its value times 10,000) everywhere
        {JLong, -1, 1, {LLOAD_0 + 1, 0}, {LSTORE_0 + 1, 0}},
        {JSingle, -1, 7, {FLOAD, 7}, {FSTORE, 7}},
        {JBoolean, -1, 0, {ILOAD_0, 0}, {ISTORE_0, 0}},
        {JInteger, 0, 1, {ALOAD_0 + 1, 0}, {ASTORE_0 + 1, 0}},  // arrays are one reference
        {JDouble, 2, 6, {ALOAD, 6}, {ASTORE, 6}},
        {JString, -1, 9, {ALOAD, 9}, {ASTORE, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localLoad(c.typ, c.dim, c.slot), std::vector<Instr>{c.load}) << c.typ;
        EXPECT_EQ(localStore(c.typ, c.dim, c.slot), std::vector<Instr>{c.store}) << c.typ;
    }
    // An empty list is the answer for a type that has no local form.
    EXPECT_TRUE(localStore(JNull, -1, 1).empty());
    EXPECT_TRUE(localLoad(JUndefined, -1, 1).empty());
    // An array of Doubles is one reference and takes one slot, while a plain Currency is a long
    // and takes two.
    EXPECT_EQ(slotSize(JDouble, 0), 1);
    EXPECT_EQ(slotSize(JCurrency, -1), 2);
}

TEST(TranslatorTypeRules, returnsByResultType) {
    EXPECT_EQ(returnOpcode(JLong, -1), LRETURN);
    EXPECT_EQ(returnOpcode(JCurrency, -1), LRETURN);
    EXPECT_EQ(returnOpcode(JBoolean, -1), IRETURN);
    EXPECT_EQ(returnOpcode(JInteger, 0), ARETURN);
    EXPECT_EQ(returnOpcode(JVOID, -1), RETURNJ);
    // 0 stands for no return instruction, so a caller has to test for it before emitting the code.
    EXPECT_EQ(returnOpcode(JUndefined, -1), 0);
}

TEST(TranslatorOperatorCode, comparesReferencesForIsAndNothing) {
    // Is asks for identity even when the objects could be compared by value; only = goes through
    // compareTo. Strings follow the same split, with StrComp for =.
    OperandFacts comparableObjects{JObject, false, true};
    EXPECT_EQ(planOperator(BK_V_IS, comparableObjects).test, IF_ACMPEQ);
    EXPECT_FALSE(planOperator(BK_V_IS, comparableObjects).compareTo);
    EXPECT_TRUE(planOperator(BK_V_EQUAL, comparableObjects).compareTo);
    OperandFacts strings{JString};
    EXPECT_EQ(planOperator(BK_V_IS, strings).test, IF_ACMPEQ);
    EXPECT_EQ(planOperator(BK_V_EQUAL, strings).callMethod, "StrComp");
    // With Nothing on a side, equal and unequal are reference tests; an ordering such as < has no
    // meaning and comes back as an error key instead of a plan.
    OperandFacts nothing{JNull};
    EXPECT_EQ(planOperator(BK_V_UNEQUAL, nothing).test, IF_ACMPNE);
    EXPECT_EQ(planOperator(BK_V_LESS, nothing).errKey, "GLOBAL::UNEXPECTED_OPERATOR_UNKNOWN");
}

TEST(TranslatorOperatorCode, choosesInstructionsAndOperandTypes) {
    struct Case { int kw, typ; int operandTyp, resultTyp; int first; const char* method; };
    const Case cases[] = {
        {BK_V_LESS, JInteger, JInteger, JBoolean, 0, ""},
        {BK_V_OVER, JInteger, JDouble, JDouble, DDIV, ""},
        {BK_V_OVER, JSingle, JDouble, JDouble, DDIV, ""},
        {BK_V_OVER_INT, JInteger, JLong, JLong, LDIV, ""},
        {BK_V_PWROF, JInteger, JDouble, JDouble, 0, "power"},
        {BK_V_AND, JDouble, JLong, JLong, LAND, ""},
        {BK_V_AND, JSingle, JInteger, JInteger, IAND, ""},
        {BK_V_PLUS, JCurrency, JCurrency, JCurrency, 0, "CurAdd"},
        {BK_V_TIMES, JCurrency, JCurrency, JCurrency, 0, "CurMul"},
        {BK_V_MOD, JLong, JLong, JLong, LREM, ""},
        {BK_V_PLUS, JBoolean, JInteger, JInteger, IADD, ""},  // Booleans used as numbers: Integers
        {BK_V_MINUS, JString, JDouble, JDouble, DSUB, ""},
        {BK_V_AMPERSAND, JInteger, JString, JString, 0, "StrCat"},
        {BK_V_LIKE, JString, JString, JBoolean, 0, "StrCompPattern"},
    };
    for (const Case& c : cases) {
        OperatorPlan p = planOperator(c.kw, OperandFacts{c.typ});
        EXPECT_EQ(p.operandTyp, c.operandTyp) << c.kw;
        EXPECT_EQ(p.resultTyp, c.resultTyp) << c.kw;
        if (c.first) {
            // Stops the test before before[0] would be read from an empty list.
            ASSERT_FALSE(p.before.empty()) << c.kw;
            EXPECT_EQ(p.before[0].code, c.first) << c.kw;
        }
        EXPECT_EQ(p.callMethod, c.method) << c.kw;
        EXPECT_TRUE(p.errKey.empty()) << c.kw;
    }
    // Two Bytes, two Singles, or a Single and a Byte divide into a Single: the double quotient rounded once.
    OperandFacts narrow{JSingle};
    // The same type and operator as the Single row above, which gives a Double; this fact alone
    // changes the result to a Single.
    narrow.narrowSides = true;
    const OperatorPlan single = planOperator(BK_V_OVER, narrow);
    EXPECT_EQ(single.resultTyp, JSingle);
    EXPECT_EQ(single.before, (std::vector<Instr>{{DDIV, 0}, {D2F, 0}}));
    OperandFacts mixed{JString};
    // With this fact set, + on a String calls StrMerge, whereas minus on a String in the table
    // above calculates with Doubles.
    mixed.castedVars = true;
    EXPECT_EQ(planOperator(BK_V_PLUS, mixed).callMethod, "StrMerge");
    OperatorPlan dates = planOperator(BK_V_PLUS, OperandFacts{JDate});
    EXPECT_EQ(dates.errKey, "GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION");
    // The plan names the operator next to the error key, so the message can show which one was
    // refused.
    EXPECT_EQ(dates.errOperator, "+");
    OperatorPlan notInt = planOperator(BK_V_NOT_ONLY, OperandFacts{JInteger});
    // Not is calculated as -(n + 1), which flips every bit: 5 becomes -6, 0 becomes -1 and -1
    // becomes 0.
    EXPECT_EQ(notInt.before, (std::vector<Instr>{{ICONST_1, 0}, {IADD, 0}, {INEG, 0}}));
    // Jump distances count bytes from the jump itself. The IF takes bytes 0 to 2, ICONST_0 byte 3,
    // the GOTO bytes 4 to 6 and ICONST_1 byte 7. So 7 from the IF lands on ICONST_1, and 4 from
    // the GOTO lands on byte 8, just behind the pattern.
    EXPECT_EQ(comparisonPattern(IF_ICMPLT),
              (std::vector<Instr>{{IF_ICMPLT, 7}, {ICONST_0, 0}, {GOTOJ, 4}, {ICONST_1, 0}}));
}

// The type a Variant holds is known only at run time, so the runtime method calculates and the
// result stays a Variant. With / and ^ the result is a Double in any case, so these need no
// Variant result.
TEST(TranslatorOperatorCode, leavesVariantArithmeticOfWholeNumbersToTheRuntime) {
    struct Case { int kw; bool fractionalSide; const char* method; int result; };
    const Case cases[] = {
        {BK_V_PLUS, false, "plus", JVariant}, {BK_V_MINUS, false, "minus", JVariant},
        {BK_V_TIMES, false, "times", JVariant}, {BK_V_TIMES_PRIORITY, false, "times", JVariant},
        {BK_V_OVER_INT, false, "intDiv", JVariant}, {BK_V_MOD, false, "mod", JVariant},
        // a Single or Double beside the Variant: a Double, a whole-number division a Long, as before
        {BK_V_PLUS, true, "", JDouble}, {BK_V_TIMES, true, "", JDouble}, {BK_V_OVER_INT, true, "", JLong},
        {BK_V_MOD, true, "", JLong}, {BK_V_OVER, false, "", JDouble}, {BK_V_PWROF, false, "power", JDouble},
    };
    for (const Case& c : cases) {
        OperandFacts facts{JVariant};
        facts.fractionalSide = c.fractionalSide;
        const OperatorPlan plan = planOperator(c.kw, facts);
        EXPECT_EQ(plan.callMethod, c.method) << c.kw << " " << c.fractionalSide;
        EXPECT_EQ(plan.resultTyp, c.result) << c.kw << " " << c.fractionalSide;
    }
}

// Whole-number division by zero has no result, so the divisor is tested before the instruction
// runs. The / operator works on Doubles, where the JVM's division by zero raises nothing, and its
// plan asks for no test.
TEST(TranslatorOperatorCode, testsTheDivisorOfEveryWholeNumberDivision) {
    struct Case { int kw, typ; bool tested; };
    const Case cases[] = {
        {BK_V_MOD, JInteger, true}, {BK_V_MOD, JByte, true}, {BK_V_MOD, JLong, true},
        {BK_V_OVER_INT, JInteger, true}, {BK_V_OVER_INT, JDouble, true},
        {BK_V_MOD, JDouble, true}, {BK_V_MOD, JSingle, true}, {BK_V_OVER, JInteger, false},
        // (the runtime's division of two Variants tests its divisor itself)
        {BK_V_OVER_INT, JVariant, false}, {BK_V_MOD, JVariant, false},
        {BK_V_OVER, JDouble, false},
        {BK_V_TIMES, JLong, false},
    };
    for (const Case& c : cases) EXPECT_EQ(planOperator(c.kw, OperandFacts{c.typ}).divisorTested, c.tested) << c.kw << " " << c.typ;
    OperandFacts enumObject{JObject};
    enumObject.enumObject = true;
    EXPECT_TRUE(planOperator(BK_V_MOD, enumObject).divisorTested);
    // The branch lands behind the call and the throw: 3 + 3 + 1 bytes from the branch.
    EXPECT_EQ(divisorTest(JInteger, 12), (std::vector<Instr>{{DUP, 0}, {IFNE, 7}, {INVOKESTATIC, 12}, {ATHROW, 0}}));
    // A Long takes two stack places, so DUP2 copies it, and LCMP against 0 leaves the int that
    // IFNE needs. The copy is used up by the test and the divisor stays for the division. The
    // distance is 7 again, because it counts from the IFNE and not from the start of the run.
    EXPECT_EQ(divisorTest(JLong, 12), (std::vector<Instr>{{DUP2, 0}, {LCONST_0, 0}, {LCMP, 0}, {IFNE, 7},
                                                           {INVOKESTATIC, 12}, {ATHROW, 0}}));
}

// A plan is a list of steps carried out in order, and an empty plan means the value can be used as
// it is. The sizes are checked as well as the steps, since an extra step could round or range
// check a value twice.
TEST(TranslatorConversion, followsTheConversionMatrix) {
    using S = ConversionStep;
    EXPECT_TRUE(planConversion(JString, JString).empty());
    EXPECT_EQ(planConversion(JInteger, JDouble)[0].code, I2D);
    // A number stored into a whole-number type is its conversion function's: rounded, range checked.
    struct Rounded { int from, to; const char* method; };
    const Rounded rounded[] = {
        {JDouble, JInteger, "CInt"}, {JDouble, JLong, "CLng"}, {JDouble, JByte, "CByte"},
        {JSingle, JInteger, "CInt"}, {JSingle, JLong, "CLng"}, {JSingle, JByte, "CByte"},
        {JString, JInteger, "CInt"}, {JString, JLong, "CLng"}, {JString, JByte, "CByte"},
        // and into a Single: beyond its range it is Overflow, not Infinity
        {JDouble, JSingle, "CSng"}, {JString, JSingle, "CSng"},
    };
    for (const Rounded& r : rounded) {
        const std::vector<ConversionStep> steps = planConversion(r.from, r.to);
        // One step only: the value goes to the function in its own type. Cutting it to an int
        // beforehand would lose the fraction the function has to round.
        ASSERT_EQ(steps.size(), 1u) << r.from << " " << r.to;
        EXPECT_EQ(steps[0].kind, S::CallWithValue);
        EXPECT_EQ(steps[0].cls, "VBA/Conversion");
        EXPECT_EQ(steps[0].method, r.method) << r.from << " " << r.to;
        EXPECT_EQ(steps[0].argTyp, r.from);
    }
    // A number stored into a Boolean is True when it is not 0, as CBool makes it.
    struct NonZero { int from, argTyp; size_t steps; };
    const NonZero nonZero[] = {
        {JDouble, JDouble, 1}, {JCurrency, JLong, 1}, {JSingle, JDouble, 2}, {JLong, JLong, 1},
        {JInteger, JInteger, 1}, {JByte, JInteger, 2}, {JString, JString, 1},
    };
    // CBool comes last in each plan; where there are two steps, the first brings the value to a
    // type CBool takes, a Single to Double and a Byte to Integer. A Currency is passed as its
    // scaled long without dividing: 0.5 is held as 5000, and a scaled value is 0 exactly when the
    // amount is.
    for (const NonZero& n : nonZero) {
        const std::vector<ConversionStep> steps = planConversion(n.from, JBoolean);
        ASSERT_EQ(steps.size(), n.steps) << n.from;
        EXPECT_EQ(steps.back().method, "CBool") << n.from;
        EXPECT_EQ(steps.back().argTyp, n.argTyp) << n.from;
    }
    // A whole number stored into a narrower whole-number type is range checked, unless it wraps as the
    // arithmetic that made it does.
    struct Narrowed { int from, to; const char* method; std::vector<int> wrapped; };
    const Narrowed narrowed[] = {
        {JLong, JInteger, "CInt", {L2I}}, {JLong, JByte, "CByte", {L2I, I2B}}, {JInteger, JByte, "CByte", {I2B}},
    };
    // Checked narrowing is one call. Wrapping uses bare JVM instructions, and as there is none
    // from long to byte, a Long goes through int first: 300 becomes 44, its low eight bits.
    for (const Narrowed& n : narrowed) {
        const std::vector<ConversionStep> checked = planConversion(n.from, n.to);
        ASSERT_EQ(checked.size(), 1u) << n.from << " " << n.to;
        EXPECT_EQ(checked[0].method, n.method) << n.from << " " << n.to;
        EXPECT_EQ(checked[0].argTyp, n.from);
        std::vector<int> codes;
        for (const ConversionStep& step : planConversion(n.from, n.to, Narrowing::Wraps)) codes.push_back(step.code);
        EXPECT_EQ(codes, n.wrapped) << n.from << " " << n.to;
    }
    EXPECT_EQ(planConversion(JInteger, JChar)[0].code, I2C);
    // On the JVM stack a Boolean is already an int, so there is nothing to do.
    EXPECT_TRUE(planConversion(JBoolean, JInteger).empty());
    // A Currency keeps four decimals: every value that may have more is rounded by CCur.
    auto doubleToCurrency = planConversion(JDouble, JCurrency);
    ASSERT_EQ(doubleToCurrency.size(), 1u);
    EXPECT_EQ(doubleToCurrency[0].method, "CCur");
    // It is its value times 10,000: a whole number is scaled, range checked, and comes back rounded.
    EXPECT_EQ(planConversion(JLong, JCurrency).back().method, "curOfWhole");
    // The scaling works on a long, so an Integer is widened with I2L before it.
    EXPECT_EQ(planConversion(JInteger, JCurrency).size(), 2u);
    EXPECT_EQ(planConversion(JInteger, JCurrency)[0].code, I2L);
    EXPECT_EQ(planConversion(JCurrency, JLong)[0].method, "curToLng");
    auto currencyToInteger = planConversion(JCurrency, JInteger);
    // Two steps, with CInt last, so the range of an Integer is checked on the way out of a
    // Currency too.
    ASSERT_EQ(currencyToInteger.size(), 2u);
    EXPECT_EQ(currencyToInteger[1].method, "CInt");
    EXPECT_EQ(planConversion(JCurrency, JDouble)[0].method, "curToDbl");
    EXPECT_EQ(planConversion(JCurrency, JString)[0].method, "curToStr");
    auto byteToBool = planConversion(JByte, JBoolean);
    ASSERT_EQ(byteToBool.size(), 2u);
    EXPECT_EQ(byteToBool[0].method, "CInt");
    auto charToString = planConversion(JChar, JString);
    EXPECT_EQ(charToString[0].cls, "VBA/Conversion");
    EXPECT_EQ(planConversion(JVariant, JObject)[0].kind, S::VariantToObject);
    // Nothing has no number to give, so the plan holds a step that marks the conversion as
    // failing; an empty plan would mean the value fits as it is.
    EXPECT_EQ(planConversion(JNull, JInteger)[0].kind, S::Fails);
    EXPECT_EQ(boxedClassName(JChar), "java/lang/Character");
}

// The forms grow with the value: ICONST from -1 to 5, BIPUSH for a signed byte, SIPUSH for a
// signed 16-bit value. An instruction of {0, 0} says none of them can hold the number, as with
// 32768, one past the largest SIPUSH value. The type is answered either way.
TEST(TranslatorTypeRules, pushesNumbersInTheSmallestForm) {
    struct Case { double v; int typ; Instr instr; };
    const Case cases[] = {
        {-1, JInteger, {ICONST_M1, 0}}, {0, JInteger, {ICONST_0, 0}}, {5, JInteger, {ICONST_5, 0}},
        {6, JInteger, {BIPUSH, 6}}, {-2, JInteger, {BIPUSH, -2}}, {127, JInteger, {BIPUSH, 127}},
        {128, JInteger, {SIPUSH, 128}}, {-129, JInteger, {SIPUSH, -129}},
        {32768, JInteger, {0, 0}}, {2147483647.0, JInteger, {0, 0}},
        {2147483648.0, JDouble, {0, 0}}, {-2147483649.0, JLong, {0, 0}}, {1.5, JDouble, {0, 0}},
    };
    for (const Case& c : cases) {
        NumberPush p = classifyNumber(c.v);
        EXPECT_EQ(p.typ, c.typ) << c.v;
        EXPECT_EQ(p.instr, c.instr) << c.v;
    }
}

TEST(TranslatorTypeRules, findsNumberLiteralsBeyondTheLargestDouble) {
    // The largest Double is about 1.8e308. 300 nines stay below it, while 309 nines are nearly
    // 1e309 and exceed it, so a plain run of digits can be too large without an exponent.
    const std::string digits300(300, '9');
    const std::string digits309(309, '9');
    const struct {
        std::string literal;
        bool tooLarge;
    } cases[] = {
        {"1", false}, {"1.5", false}, {"12&", false}, {"7#", false}, {"1e308", false}, {"1e309", true},
        {"1E999", true}, {"2.5e400", true}, {digits300, false}, {digits300 + ".5", false}, {digits309, true},
        {digits309 + "#", true}, {"0x1p9999", true}, {"&HFFFF", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTooLargeNumber(c.literal), c.tooLarge) << c.literal;
}

// A type character decides first, whatever the digits look like: 1.5% is an Integer. Without one,
// a decimal point or an exponent makes a Double. The E in &H1E is a hex digit and no exponent. 0
// means neither settles the type; the size is not considered, so 3000000000 gives 0 as well.
TEST(TranslatorTypeRules, typesANumberLiteralByItsTypeCharacterOrItsForm) {
    const struct {
        const char* literal;
        int typ;
    } cases[] = {
        {"2#", JDouble}, {"2.5#", JDouble}, {"2!", JSingle}, {"5%", JInteger}, {"&H100000000%", JInteger},
        {"1.5%", JInteger}, {"5&", JLong}, {"2.0", JDouble}, {"1E3", JDouble}, {".5", JDouble}, {"5", 0},
        {"3000000000", 0}, {"&H1E", 0}, {"&HFFFF", 0}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(numberLiteralType(c.literal), c.typ) << c.literal;
}

// 9007199254740993 is 2^53 + 1, which a Double would round to 9007199254740992, so the digits have
// to be read as a whole number. Leading zeros do not count towards the length, a fraction is cut
// off, and the exponent is applied before the range is judged: twenty zeros with e-10 come down to
// 10000000000, which fits.
TEST(TranslatorTypeRules, readsLongLiteralsExactlyWithinTheLongRange) {
    const struct {
        std::string literal;  // without its suffix
        bool fits;
        int64_t value;
    } cases[] = {
        {"12", true, 12}, {"9007199254740993", true, 9007199254740993}, {"9223372036854775807", true, INT64_MAX},
        {"0009223372036854775807", true, INT64_MAX}, {"9223372036854775808", false, 0},
        {"99999999999999999999", false, 0}, {"2.9", true, 2}, {"1e3", true, 1000},
        {"100000000000000000000e-10", true, 10000000000}, {"1e19", false, 0}, {"1e400", false, 0},
    };
    for (const auto& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(longLiteralValue(c.literal, value), c.fits) << c.literal;
        // The value has a meaning only when the literal fits, so a refused one is not compared.
        if (c.fits) EXPECT_EQ(value, c.value) << c.literal;
    }
    // Behind a minus the smallest Long is in range, and nothing beyond it.
    int64_t value = 0;
    // The digits come without their minus, and the third argument says there was one. 2^63 is then
    // accepted and answered already negated, as INT64_MIN; without the argument the same digits
    // are refused above.
    EXPECT_TRUE(longLiteralValue("9223372036854775808", value, true));
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_TRUE(longLiteralValue("0009223372036854775808", value, true));
    EXPECT_EQ(value, INT64_MIN);
    EXPECT_FALSE(longLiteralValue("9223372036854775809", value, true));
}

// The result is the amount times 10,000, with halves rounded to the even neighbour: 0.00015 scales
// to 1.5 and gives 2, 0.00025 scales to 2.5 and also gives 2, but 0.000250001 lies past the half
// and gives 3. Near the upper limit neighbouring Doubles are 0.125 apart, so .5807 and .5808 read
// as the same Double; only the digits tell that the first fits and the second does not.
TEST(TranslatorTypeRules, readsCurrencyLiteralsByEveryDigit) {
    const struct {
        std::string literal;  // without its suffix
        double read;          // the number the reader made of it
        bool fits;
        int64_t scaled;
    } cases[] = {
        {"922337203685477.5807", 922337203685477.5807, true, INT64_MAX},
        {"922337203685477.5808", 922337203685477.5808, false, 0},
        {"1.5", 1.5, true, 15000}, {"00012.3", 12.3, true, 123000}, {"0.00015", 0.00015, true, 2},
        {"0.00025", 0.00025, true, 2}, {"0.000250001", 0.000250001, true, 3}, {"2.00035", 2.00035, true, 20004},
        {"1E3", 1000, true, 10000000}, {"1E+20", 1e20, false, 0},
    };
    for (const auto& c : cases) {
        int64_t scaled = 0;
        EXPECT_EQ(currencyLiteralValue(c.literal, c.read, scaled), c.fits) << c.literal;
        if (c.fits) EXPECT_EQ(scaled, c.scaled) << c.literal;
    }
}

// The instructions leave an int for the branch that follows. A Boolean already is one and needs
// none; a Double or a Long is compared with a zero of its own type. For a String the flag tells
// the caller to convert the value to a Double first.
TEST(TranslatorTypeRules, testsConditionsInTheirOwnType) {
    bool toDouble = false;
    EXPECT_TRUE(nonZeroTest(JBoolean, &toDouble).empty());
    EXPECT_EQ(nonZeroTest(JDouble, &toDouble), (std::vector<Instr>{{DCONST_0, 0}, {DCMPL, 0}}));
    EXPECT_FALSE(toDouble);
    EXPECT_EQ(nonZeroTest(JLong, &toDouble), (std::vector<Instr>{{LCONST_0, 0}, {LCMP, 0}}));
    nonZeroTest(JString, &toDouble);
    EXPECT_TRUE(toDouble);
}

// A run of instructions keeps its order past the room it holds in place, and starts over when assigned.
TEST(TranslatorInstrList, keepsOrderPastItsRoomAndStartsOverWhenAssigned) {
    for (int count : {0, 1, 6, 7, 13}) {
        InstrList list;
        std::vector<Instr> expected;
        for (int i = 0; i < count; ++i) {
            // The operand differs from the code, so a mixed-up pair would show as well as a lost
            // or reordered one.
            list.push_back({i, i * 3});
            expected.push_back({i, i * 3});
        }
        EXPECT_EQ(list.size(), static_cast<size_t>(count));
        EXPECT_EQ(list, expected) << count;
        EXPECT_EQ(list, InstrList(list)) << "copied " << count;
        // Assigned after up to 13 entries: nothing of the old run may remain, and append must
        // continue right behind the new single entry.
        list = {{POP, 0}};
        EXPECT_EQ(list, (std::vector<Instr>{{POP, 0}})) << count;
        list.append({{ICONST_1, 0}, {IADD, 0}});
        EXPECT_EQ(list, (std::vector<Instr>{{POP, 0}, {ICONST_1, 0}, {IADD, 0}})) << count;
    }
}

// A kept plan is the plan, for every pair of type codes (also codes outside the type range), and asking
// again answers the same kept plan.
TEST(TranslatorConversion, keptPlansAreThePlansOfEveryPair) {
    // Compares the steps field by field; std::equal with both ends given also answers false for
    // plans of different length.
    auto same = [](const std::vector<ConversionStep>& a, const std::vector<ConversionStep>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ConversionStep& x, const ConversionStep& y) {
            return x.kind == y.kind && x.code == y.code && x.cls == y.cls && x.method == y.method && x.argTyp == y.argTyp;
        });
    };
    // The range gives 22 times 22 pairs. The codes outside the types matter because a kept table
    // indexed by them directly would be read out of bounds.
    for (int from = -2; from < 20; ++from) {
        for (int to = -2; to < 20; ++to) {
            const std::vector<ConversionStep>& kept = plannedConversion(from, to);
            // Compared with planConversion in its default mode, the range checked one, not the
            // wrapping one.
            EXPECT_TRUE(same(kept, planConversion(from, to))) << from << " -> " << to;
            // The addresses are compared, not the contents: a caller may hold on to the reference
            // while the same pair is asked for again.
            EXPECT_EQ(&plannedConversion(from, to), &kept) << from << " -> " << to;
        }
    }
}
