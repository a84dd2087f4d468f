// What one binary (or prefix Not) operator compiles to for a given common operand type. The
// compiler turns the plan into instructions; the plan itself depends on nothing but its inputs.
#pragma once

#include <string>
#include <vector>

#include "compiler/translator/jvmcodes.h"
#include "compiler/translator/typerules.h"

namespace zantro::tr {

// Facts about the operands that the table needs beside the type code.
struct OperandFacts {
    int typ = 0;                // common operand type chosen by the parser
    bool enumObject = false;    // an object of an Enum class: computes as Integer
    bool comparable = false;    // an object whose class implements java/lang/Comparable
    bool textCompare = false;   // Option Compare Text in force in the class being compiled
    bool castedVars = false;    // the two operands had different types before conversion
    bool fractionalSide = false;  // one operand is a Single or a Double (before conversion)
    bool narrowSides = false;     // two Bytes, or a Single beside a Single, Byte, Integer or Boolean
};

struct OperatorPlan {
    int operandTyp = 0;          // both operands are converted into this type (may be replaced)
    int resultTyp = 0;           // type the operator leaves on the stack
    InstrList before;            // instructions before a call / test
    std::string callClass;       // framework call taking two operandTyp values ("" for none)
    std::string callMethod;
    bool compareTo = false;      // call Comparable.compareTo(left, right)
    int test = 0;                // conditional branch of the comparison pattern, 0 for none
    bool pattern = false;        // leave 1/0 through the fixed branch pattern
    InstrList after;             // instructions after the call
    bool divisorTested = false;  // a whole-number division: the divisor on top is tested for 0 first
    std::string errKey;          // diagnostic to report, "" for none
    std::string errOperator;     // operator name for "GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION"
};

bool isComparisonOperator(int keyword);

// The plan of operator `keyword` on two values of the type described by `facts`.
OperatorPlan planOperator(int keyword, const OperandFacts& facts);

// How a comparison whose common type is Variant is compiled. Instead of Comparable.compareTo the
// runtime's static VBVariant.compare is called, which compares two numbers held in Variants without
// looking into their boxes; an Integer, Long, Double or Boolean beside a Variant is passed as it is, not
// made a Variant first (the runtime keeps the old rules for every value that is no plain number; a
// Boolean is 1 for True beside a number, as everywhere it is used as one). `Is` and everything else keep
// their own code.
enum class VariantCompare { None, Variants, NumberLeft, NumberRight };
VariantCompare variantComparison(int keyword, const JVarType& common, const JVarType& left, const JVarType& right);

// The framework's static method that makes the language's "Division by zero", and its descriptor.
inline constexpr const char* kRuntimeErrorClass = "VBA/VBRuntimeError";
inline constexpr const char* kDivisionByZeroMethod = "divisionByZero";
inline constexpr const char* kDivisionByZeroDescriptor = "()LVBA/VBRuntimeError;";

// The test before a whole-number division (\ and Mod of Integer or Long): a divisor of 0 on top of the
// stack throws the language's Division by zero (`raiseMethod`: the constant-pool slot of the method
// above) instead of the JVM's ArithmeticException; otherwise the two operands stay as they were. The
// branch skips the call and the throw; offsets are in bytes from the branch.
InstrList divisorTest(int operandTyp, int32_t raiseMethod);

// The fixed pattern that turns a conditional branch into 1 (taken) or 0: the branch skips
// ICONST_0 and the GOTO, which in turn skips ICONST_1. Offsets are in bytes from each branch.
InstrList comparisonPattern(int test);

}  // namespace zantro::tr
