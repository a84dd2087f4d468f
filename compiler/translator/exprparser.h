// The operator-precedence parser of expressions. It reads words through an ExprSite, has the site
// compile every operand and operator aside, and settles the order of the code and the conversion
// each value needs: left operand, its conversion, right operand, its conversion, operator, ...
#pragma once

#include <string>
#include <vector>

#include "compiler/translator/jvmcodes.h"

namespace zantro::tr {

// One entry of the operator stack and of the postfix list.
struct ExpStackItem {
    JVarType var = emptyType();      // type the item leaves on the stack (operators: once reduced)
    int code = -1;                   // the site's handle of the item's instructions; -1 for none
    JVarType Convert = emptyType();  // type to convert into after the code; Typ 0 for none
    int KeyWord = 0;
    bool Operator = false;
    bool Used = false;
    bool Dummy = false;              // the placeholder left operand of a prefix Not
    // Joins with &: the number of texts this operator joins in one call (its own operands and those
    // of the joins it takes in); a join taken in by the & that uses its result emits no code.
    int parts = 0;
    bool joinedIntoParent = false;
    // The code holds only a join with the same runtime calls; the whole join is compiled once it is
    // known to be the chain's last.
    bool joinShortened = false;
    std::vector<int> leaves;  // postfix indices of the values joined, in order
    // The value the item has when the program is built: a number written out, or what an operator
    // makes of two such values exactly as the generated code would.
    bool known = false;
    double value = 0;
    // An operator that computed a number of Variants: its result is a Variant of the language's.
    bool ofVariants = false;
    // + - * of Variant locals kept unboxed and whole literals: its number is worked out without the Variant.
    bool ofUnboxed = false;
    // A typed Boolean in arithmetic beside a Variant: it takes part as the Integer it stands for (True is
    // 1), not as a Boolean held in a Variant (-1).
    bool booleanAsNumber = false;
};

// What the parser needs of the compilation around it: the reader, and code compiled aside.
class ExprSite {
public:
    virtual ~ExprSite() = default;
    // Keyword code of the word `offset` words after the cursor: 0 past the end of the statement,
    // -1 for a word that is no keyword.
    virtual int keyword(int offset) = 0;
    virtual void advance() = 0;
    // Compiles the operand at the cursor aside (consuming its words); answers its handle and type.
    virtual int compileOperand(JVarType& type) = 0;
    // Compiles the constant -1 aside (the left factor of a unary minus).
    virtual int compileMinusOne() = 0;
    // Compiles one operator aside for two values of `common`, which the operator may replace by
    // the type both operands must be converted into; `casted`: the operands' types differed.
    virtual int compileOperator(int keyword, JVarType& common, const JVarType& left,
                                const JVarType& right, bool casted, JVarType& result) = 0;
    // Compiles aside the joining of values on top of the stack into one text, one type per value: texts
    // or whole numbers (Integer, Long). The site may let a number stay a number by setting its type to
    // the one it takes (the parser converts the value to that), any other type is taken as a text.
    virtual int compileJoin(std::vector<JVarType>& parts) = 0;
    // The smallest number of values whose join compiles to the same calls, in the same order, as a join
    // of `parts` values, whatever the types of either; `parts` when the types matter.
    virtual size_t shortJoinFor(size_t parts) { return parts; }
    // Appends compiled code to the current instruction list.
    virtual void emit(int handle) = 0;
    // Emits the conversion of the value on the stack; false when it is impossible.
    virtual bool convert(JVarType& from, const JVarType& to) = 0;
    virtual void report(const std::string& key, const std::string& param = "") = 0;
    // The value of the operand at the cursor when it is a number written out; false for anything else.
    virtual bool literalValue(double& value) {
        (void)value;
        return false;
    }
    // The number the operand compiled last names when it is an untyped constant whose value the build
    // worked out: the operators take it as that number written out. False for any other operand.
    virtual bool knownOperand(double& value) {
        (void)value;
        return false;
    }
    // A constant's expression is worked out when the program is built: a division by zero in it is an
    // error of the build (the code would fail as the class is loaded).
    virtual bool isConstantExpression() { return false; }
    // Whether compiled code is exactly one read of a Variant local kept unboxed: its number may stand
    // for it where the Variant would be compared with a number.
    virtual bool isUnboxedRead(int handle) {
        (void)handle;
        return false;
    }
    // Whether compiled code is exactly one load of an Integer, Long or Double (a typed local or a constant),
    // which + - * beside such a Variant local take as it is.
    virtual bool isTypedLoad(int handle) {
        (void)handle;
        return false;
    }
    // Whether an object of this type holds a value the language reads as a Variant holding it would: what
    // a Java method hands out as an Object or a Number (a collection's element, a parsed number).
    virtual bool holdsValue(const JVarType& type) {
        (void)type;
        return false;
    }
    // The type of an object of any class: what a Variant beside Is gives up to be compared as it is.
    virtual JVarType anyObject() { return JVarType{}; }
    // Whether two objects compare by their own order (both classes are comparable).
    virtual bool ordersBoth(const JVarType& left, const JVarType& right) {
        (void)left;
        (void)right;
        return false;
    }
    // Compiles aside = (or <>) of a Variant and an object on the stack: by value when the object holds
    // one, else whether both are the same object.
    virtual int compileHeldEquality(int keyword) {
        (void)keyword;
        return -1;
    }
    // Compiles aside the comparison of two Doubles on the stack the way two Variants holding them compare.
    virtual int compileNumberComparison(int keyword) {
        (void)keyword;
        return -1;
    }
    // An operand that is a control, taken by an operator as a value: its code then reads the control's
    // default property and `type` becomes the property's; the operand is left as it was otherwise.
    virtual void readDefaultValue(int handle, JVarType& type) {
        (void)handle;
        (void)type;
    }
    // Whether a value of this type is an Enum's member (or an Enum variable).
    virtual bool isEnumMember(const JVarType& type) {
        (void)type;
        return false;
    }
    // An Enum's member taken by an operator as a number: its code then reads the member's number as the Long
    // it is, and `type` becomes Long.
    virtual void readEnumNumber(int handle, JVarType& type) {
        (void)handle;
        (void)type;
    }
    // Told once the expression is compiled: whether its value is a number computed of Variants (v + 1),
    // which the code holds as a Double but the language as a Variant.
    virtual void noteNumberOfVariants(bool ofVariants) { (void)ofVariants; }
    // Whether the expression's value is a whole number computed by an operator, not known to the build.
    virtual void noteWholeArithmetic(bool arithmetic) { (void)arithmetic; }
    // Told once a constant's expression is compiled: the number it gives when the build knows it.
    virtual void noteKnownValue(bool known, double value) {
        (void)known;
        (void)value;
    }
    // Whether the operand compiled next stands right behind a unary minus.
    virtual void noteNegatedOperand(bool negated) { (void)negated; }
};

// Deepest operator nesting an expression may have.
constexpr int kMaxExpressionStack = 255;

// Compiles one expression at the cursor and answers its type (Typ 0 for an empty expression).
// `hiddenOpenParen`: the caller consumed a "(" the expression may close; cleared when it does.
JVarType parseExpression(ExprSite& site, bool& hiddenOpenParen);

// The same with the short road for a lone operand (a word followed by "," or the statement's end),
// which is compiled straight into the current list.
JVarType compileExpression(ExprSite& site, bool& hiddenOpenParen);

// The common type of two operands: the one with the higher type priority, a tie keeps the left.
JVarType commonOperandType(const ExpStackItem& left, const ExpStackItem& right, int keyword);

}  // namespace zantro::tr
