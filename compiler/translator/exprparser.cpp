#include "compiler/translator/exprparser.h"

#include <cmath>

#include "compiler/translator/operatorcode.h"
#include "compiler/translator/scratch.h"
#include "compiler/translator/typerules.h"

namespace zantro::tr {

namespace {

bool isOperatorCode(int kw) {
    return kw >= BK_V_EQUAL && kw <= BK_V_PWROF;
}

class Parser {
public:
    Parser(ExprSite& site, bool& hidden)
        : site_(site), hidden_(hidden), stack_(takeScratch<ExpStackItem>()), postfix_(takeScratch<ExpStackItem>()) {}
    ~Parser() {
        giveScratch(stack_);
        giveScratch(postfix_);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    JVarType run();

private:
    bool parse();
    void pushOperator(int kw);
    void popToPostfix();
    bool topIsMarker() const { return stack_.empty() || stack_.back().KeyWord == BK_V_CLIP_L; }
    void reduce(size_t first);
    bool comparesUnboxed(int keyword, const JVarType& common, const ExpStackItem& left, const ExpStackItem& right);
    bool readsHeldValues(int keyword, const ExpStackItem& left, const ExpStackItem& right);
    bool isUnboxedSide(const ExpStackItem& item);
    bool takesNumber(const ExpStackItem& item);
    bool isTypedSide(const ExpStackItem& item);
    void emitAll();
    void joinChain(ExpStackItem& oper, ExpStackItem& left, ExpStackItem& right);
    void compileWholeJoin(ExpStackItem& oper);
    void fold(ExpStackItem& oper, const ExpStackItem& left, const ExpStackItem& right, int common);

    ExprSite& site_;
    bool& hidden_;
    std::vector<ExpStackItem> stack_;    // operator stack; markers are "(" items
    std::vector<ExpStackItem> postfix_;
    int depth_ = -1;
    bool afterOperand_ = false;
    bool unaryMinusBefore_ = false;  // the last word taken was a unary minus (or a "(" behind one)
    bool overflow_ = false;
};

void Parser::pushOperator(int kw) {
    if (stack_.size() >= static_cast<size_t>(kMaxExpressionStack)) {
        if (!overflow_) site_.report("GLOBAL::EXPRESSION_TOO_COMPLEX");
        overflow_ = true;
        return;
    }
    ExpStackItem item;
    item.KeyWord = kw;
    item.Operator = kw != BK_V_CLIP_L;
    stack_.push_back(item);
}

void Parser::popToPostfix() {
    postfix_.push_back(stack_.back());
    stack_.pop_back();
}

// The shunting-yard pass; false when the expression is cut short by a too deep nesting.
bool Parser::parse() {
    pushOperator(BK_V_CLIP_L);
    if (hidden_) {
        depth_ = 0;
        pushOperator(BK_V_CLIP_L);
    }
    while (!overflow_) {
        int kw = site_.keyword(0);
        if (kw == 0) break;
        if (kw == BK_V_CLIP_L) {
            ++depth_;
            pushOperator(BK_V_CLIP_L);
            site_.advance();
            continue;
        }
        if (kw == BK_V_CLIP_R) {
            if (depth_ < 0) break;  // the parenthesis belongs to the caller
            --depth_;
            if (depth_ < 0) hidden_ = false;
            while (!topIsMarker()) popToPostfix();
            if (!stack_.empty()) stack_.pop_back();
            site_.advance();
            continue;
        }
        const bool negated = unaryMinusBefore_;
        unaryMinusBefore_ = false;
        if (isOperatorCode(kw) && !afterOperand_) {
            if (kw == BK_V_MINUS) {
                unaryMinusBefore_ = true;
                ExpStackItem minusOne;
                minusOne.var = scalarType(JInteger);
                minusOne.code = site_.compileMinusOne();
                minusOne.KeyWord = BK_V_MINUS;
                minusOne.known = true;
                minusOne.value = -1;
                postfix_.push_back(minusOne);
                kw = BK_V_TIMES_PRIORITY;
            } else if (kw == BK_V_PLUS) {
                site_.advance();
                continue;
            } else if (kw == BK_V_NOT) {
                ExpStackItem placeholder;
                placeholder.var = scalarType(JBoolean);
                placeholder.Dummy = true;
                postfix_.push_back(placeholder);
                kw = BK_V_NOT_ONLY;
            } else {
                break;
            }
        }
        if (isOperatorCode(kw)) {
            afterOperand_ = false;
            const int prio = getOperatorPriority(kw);
            // "Not x Is Nothing": Not of an object has no meaning, so a Not right before an object (or
            // a Variant, which may hold one) compared by Is takes the comparison's result; before a
            // value it binds tightest.
            const bool notOfIs = kw == BK_V_IS && !postfix_.empty() && !postfix_.back().Operator &&
                                 (postfix_.back().var.Typ == JObject || postfix_.back().var.Typ == JVariant) &&
                                 postfix_.back().var.iAryDim < 0;
            while (!topIsMarker() && getOperatorPriority(stack_.back().KeyWord) >= prio) {
                if (notOfIs && stack_.back().KeyWord == BK_V_NOT_ONLY) break;
                popToPostfix();
            }
            pushOperator(kw);
            site_.advance();
            continue;
        }
        if (afterOperand_) break;  // two operands in a row: the next word belongs to the statement
        afterOperand_ = true;
        ExpStackItem operand;
        operand.KeyWord = kw;
        operand.known = site_.literalValue(operand.value);
        site_.noteNegatedOperand(negated);
        operand.code = site_.compileOperand(operand.var);
        if (!operand.known) operand.known = site_.knownOperand(operand.value);
        if (operand.var.Typ == JUndefined || operand.var.Typ == JVOID) {
            site_.report("GLOBAL::EXPECTED_FUNCTION_OR_VAR");
        }
        postfix_.push_back(operand);
    }
    return !overflow_;
}

JVarType commonTypeByPriority(const JVarType& left, const JVarType& right) {
    if (getPriorityFromDatatyp(right.Typ) > getPriorityFromDatatyp(left.Typ)) return right;
    return left;
}

bool isPlainNumberItem(const ExpStackItem& item) {
    return item.var.iAryDim < 0 && (item.var.Typ == JInteger || item.var.Typ == JLong || item.var.Typ == JDouble);
}

bool Parser::comparesUnboxed(int keyword, const JVarType& common, const ExpStackItem& left,
                             const ExpStackItem& right) {
    if (variantComparison(keyword, common, left.var, right.var) == VariantCompare::None) return false;
    const bool leftRead = left.ofUnboxed || (!left.Operator && left.code >= 0 && site_.isUnboxedRead(left.code));
    const bool rightRead = right.ofUnboxed || (!right.Operator && right.code >= 0 && site_.isUnboxedRead(right.code));
    return (leftRead || rightRead) && (leftRead || isPlainNumberItem(left)) && (rightRead || isPlainNumberItem(right));
}

bool isArithmeticOperator(int keyword) {
    return keyword == BK_V_PLUS || keyword == BK_V_MINUS || keyword == BK_V_TIMES || keyword == BK_V_TIMES_PRIORITY ||
           keyword == BK_V_MOD;
}

// The operators that compute a number of their operands: the arithmetic, / \ and ^.
bool computesNumbers(int keyword) {
    return isArithmeticOperator(keyword) || keyword == BK_V_OVER || keyword == BK_V_OVER_INT || keyword == BK_V_PWROF;
}

bool isScalarBoolean(const JVarType& t) {
    return t.Typ == JBoolean && t.iAryDim < 0;
}

// A value of the language's own types, one a Variant may hold beside an object that holds a value.
bool isLanguageValue(const JVarType& t) {
    if (t.iAryDim >= 0) return false;
    switch (t.Typ) {
    case JChar: case JInteger: case JBoolean: case JSingle: case JLong: case JByte: case JDouble:
    case JString: case JDate: case JVariant: case JCurrency: return true;
    default: return false;
    }
}

bool isObjectOrVariant(const JVarType& t) {
    return t.iAryDim < 0 && (t.Typ == JObject || t.Typ == JVariant);
}

// Whether the operator reads its operands' objects that hold values (a list's element, a control held by an
// Object) by their value: the arithmetic (/ \ ^ too), the logical operators (Not, And, Or, Xor) and the
// comparisons of order and equality do, beside another value; Is asks for the reference, and & takes the
// object's own text.
bool Parser::readsHeldValues(int keyword, const ExpStackItem& left, const ExpStackItem& right) {
    const bool logical = keyword == BK_V_AND || keyword == BK_V_OR || keyword == BK_V_XOR || keyword == BK_V_NOT ||
                         keyword == BK_V_NOT_ONLY;
    if (!computesNumbers(keyword) && !logical && (!isComparisonOperator(keyword) || keyword == BK_V_IS)) return false;
    const bool leftObject = left.var.Typ == JObject && left.var.iAryDim < 0;
    const bool rightObject = right.var.Typ == JObject && right.var.iAryDim < 0;
    if (!leftObject && !rightObject) return false;  // (typed operands ask nothing more)
    // Two objects that have an order of their own keep it.
    if (leftObject && rightObject && isComparisonOperator(keyword) && site_.ordersBoth(left.var, right.var)) {
        return false;
    }
    const bool leftHolds = leftObject && site_.holdsValue(left.var);
    const bool rightHolds = rightObject && site_.holdsValue(right.var);
    return (leftHolds && (rightHolds || isLanguageValue(right.var))) ||
           (rightHolds && isLanguageValue(left.var));
}

// The operators that take an Enum's member as its number: the arithmetic, the comparisons of order and
// equality and the logical ones (Is asks for the object, & and Like for texts).
bool takesEnumNumbers(int keyword) {
    if (computesNumbers(keyword)) return true;
    switch (keyword) {
    case BK_V_AND: case BK_V_OR: case BK_V_XOR: case BK_V_NOT: case BK_V_NOT_ONLY: return true;
    default: return isComparisonOperator(keyword) && keyword != BK_V_IS && keyword != BK_V_LIKE;
    }
}

// A side beside which an Enum's member is a Long: a number, a truth, another member, an object holding a
// value (a Java number), or the placeholder of a prefix Not. A Variant takes the member as it holds one.
bool Parser::takesNumber(const ExpStackItem& item) {
    if (item.Dummy) return true;
    if (item.var.iAryDim >= 0) return false;
    switch (item.var.Typ) {
    case JByte: case JInteger: case JLong: case JSingle: case JDouble: case JCurrency: case JBoolean: case JChar:
        return true;
    case JObject: return site_.isEnumMember(item.var) || site_.holdsValue(item.var);
    default: return false;
    }
}

bool Parser::isUnboxedSide(const ExpStackItem& item) {
    return !item.Operator && item.code >= 0 && site_.isUnboxedRead(item.code);
}

bool isWholeLiteral(const ExpStackItem& item) {
    return !item.Operator && item.known && item.var.Typ == JInteger && item.var.iAryDim < 0;
}

bool Parser::isTypedSide(const ExpStackItem& item) {
    if (isWholeLiteral(item)) return true;
    if (item.Operator || item.code < 0 || item.var.iAryDim >= 0) return false;
    if (item.var.Typ != JInteger && item.var.Typ != JLong && item.var.Typ != JDouble) return false;
    return site_.isTypedLoad(item.code);
}

void Parser::reduce(size_t first) {
    while (true) {
        size_t op = first;
        while (op < postfix_.size() && !postfix_[op].Operator) ++op;
        if (op >= postfix_.size()) {
            if (postfix_.size() == 1) {
                postfix_[0].Convert = postfix_[0].var;
            } else {
                site_.report("GLOBAL::UNEXPECTED_ERROR", "Inconsistent Stack Height 1 != 0 (NOP)");
            }
            return;
        }
        int found[2] = {-1, -1};
        int n = 0;
        for (int i = static_cast<int>(op) - 1; i >= 0 && n < 2; --i) {
            if (!postfix_[i].Used) found[n++] = i;
        }
        if (n < 2) {
            site_.report("GLOBAL::UNEXPECTED_ERROR", "Inconsistent Stack Height 1 != 0 (NVAL)");
            return;
        }
        ExpStackItem& right = postfix_[found[0]];
        ExpStackItem& left = postfix_[found[1]];
        ExpStackItem& oper = postfix_[op];
        // A control beside any operator but Is is its default property (Text1 & "", Check1 = 1).
        if (oper.KeyWord != BK_V_IS) {
            for (ExpStackItem* side : {&left, &right}) {
                if (side->Operator || side->code < 0 || side->var.Typ != JObject || side->var.iAryDim >= 0) continue;
                site_.readDefaultValue(side->code, side->var);
            }
        }
        // An Enum's member is classic's Long beside a number, a truth or another member: b * eR of a Byte is a
        // Long, as Not eL is, where the number beside it would otherwise give the member its own type.
        if (takesEnumNumbers(oper.KeyWord)) {
            for (ExpStackItem* side : {&left, &right}) {
                const ExpStackItem& other = side == &left ? right : left;
                if (side->Operator || side->code < 0 || !site_.isEnumMember(side->var)) continue;
                if (takesNumber(other)) site_.readEnumNumber(side->code, side->var);
            }
        }
        // An object holding a value takes part as a Variant holding it would: its value decides the
        // common type, instead of being cut into the type of a whole number beside it. The code still
        // leaves the object, which is converted from there.
        const JVarType leftObject = left.var;
        const JVarType rightObject = right.var;
        const bool heldValues = readsHeldValues(oper.KeyWord, left, right);
        if (heldValues) {
            if (left.var.Typ == JObject) left.var = scalarType(JVariant);
            if (right.var.Typ == JObject) right.var = scalarType(JVariant);
        }
        JVarType common = commonOperandType(left, right, oper.KeyWord);
        // Is asks whether two operands hold the same object: a Variant gives up what it holds (Nothing is
        // null), and an object beside it stays as it is, never boxed into a Variant of its own.
        const bool heldIdentity = oper.KeyWord == BK_V_IS && common.Typ == JVariant && common.iAryDim < 0 &&
                                  isObjectOrVariant(left.var) && isObjectOrVariant(right.var);
        if (heldIdentity) {
            const JVarType any = site_.anyObject();
            if (any.Typ == JObject) common = any;
        }
        const bool casted = left.var.Typ != right.var.Typ;
        if (common.Typ == JVariant && common.iAryDim < 0 && computesNumbers(oper.KeyWord)) {
            for (ExpStackItem* side : {&left, &right}) side->booleanAsNumber = isScalarBoolean(side->var);
        }
        JVarType result;
        if (heldValues && (oper.KeyWord == BK_V_EQUAL || oper.KeyWord == BK_V_UNEQUAL) &&
            leftObject.Typ == JObject && rightObject.Typ == JObject) {
            // Two objects are equal by value when they hold values (two list elements of 2.5), and
            // otherwise when they are the same object, as they were.
            oper.code = site_.compileHeldEquality(oper.KeyWord);
            oper.var = scalarType(JBoolean);
            left.var = leftObject;
            right.var = rightObject;
            left.Convert = scalarType(JVariant);
            right.Convert = rightObject;
            left.Used = true;
            right.Used = true;
            if (op + 1 >= postfix_.size()) return;
            first = op + 1;
            continue;
        }
        if (!heldValues && comparesUnboxed(oper.KeyWord, common, left, right)) {
            // A Variant local kept unboxed beside a number (or another one): the two numbers compare
            // as their Variants would, without making the Variant.
            oper.code = site_.compileNumberComparison(oper.KeyWord);
            oper.var = scalarType(JBoolean);
            left.Convert = scalarType(JDouble);
            right.Convert = scalarType(JDouble);
            left.Used = true;
            right.Used = true;
            if (op + 1 >= postfix_.size()) return;
            first = op + 1;
            continue;
        }
        const bool ofVariants = common.Typ == JVariant && common.iAryDim < 0;
        // Arithmetic of unboxed locals compared with a Variant reaches the comparison as its number.
        JVarType leftType = left.var;
        JVarType rightType = right.var;
        if (isComparisonOperator(oper.KeyWord) && left.ofUnboxed != right.ofUnboxed) {
            (left.ofUnboxed ? leftType : rightType) = scalarType(JDouble);
        }
        oper.code = site_.compileOperator(oper.KeyWord, common, leftType, rightType, casted, result);
        oper.var = result;
        oper.ofVariants = ofVariants && (result.Typ == JDouble || result.Typ == JSingle) && result.iAryDim < 0;
        oper.ofUnboxed = result.Typ == JVariant && result.iAryDim < 0 && isArithmeticOperator(oper.KeyWord) &&
                         oper.KeyWord != BK_V_MOD && (isUnboxedSide(left) || isUnboxedSide(right)) &&
                         (isUnboxedSide(left) || isTypedSide(left)) && (isUnboxedSide(right) || isTypedSide(right));
        fold(oper, left, right, common.Typ);
        left.Convert = heldIdentity && left.var.Typ == JObject ? left.var : common;
        right.Convert = heldIdentity && right.var.Typ == JObject ? right.var : common;
        // A number compared with a Variant reaches the runtime's comparison as it is.
        switch (variantComparison(oper.KeyWord, common, leftType, rightType)) {
        case VariantCompare::NumberLeft: left.Convert = leftType; break;
        case VariantCompare::NumberRight: right.Convert = rightType; break;
        default: break;
        }
        if (heldValues) {
            left.var = leftObject;
            right.var = rightObject;
        }
        left.Used = true;
        right.Used = true;
        if (oper.KeyWord == BK_V_AMPERSAND) joinChain(oper, left, right);
        if (op + 1 >= postfix_.size()) return;
        first = op + 1;
    }
}

// The range in which a value of the type is exact: beyond it the generated code's result (an int that
// wraps, a long beyond a double's whole numbers) is not worked out.
double exactLimit(int typ) {
    switch (typ) {
    case JInteger: return 2147483647.0;
    case JLong: return 9007199254740992.0;  // 2^53
    case JDouble: return HUGE_VAL;
    default: return 0;
    }
}

// What the operator makes of known operands, as the code computes it in the common type the operands
// were converted into. A whole-number division (\, Mod of whole numbers) by a known zero fails in the
// code whatever the left side is: in a constant it is reported.
void Parser::fold(ExpStackItem& oper, const ExpStackItem& left, const ExpStackItem& right, int common) {
    oper.known = false;
    if (!right.known) return;
    // \ takes both sides as Long, and Mod of a fractional side too: a fraction is rounded half to even
    // as CLng rounds it. Only a whole-number division fails on a zero divisor.
    const bool wholeMod = oper.KeyWord == BK_V_MOD && (common == JInteger || common == JLong || common == JBoolean ||
                                                       common == JByte || common == JChar);
    const bool wholeSides = oper.KeyWord == BK_V_OVER_INT || wholeMod;
    const double b = wholeSides ? std::nearbyint(right.value) : right.value;
    if (wholeSides && b == 0 && site_.isConstantExpression()) {
        site_.report("GLOBAL::DIVISION_BY_ZERO");
    }
    const double limit = exactLimit(common);
    if (limit == 0) return;
    const bool whole = common != JDouble;
    if (!left.known) return;
    const double a = wholeSides ? std::nearbyint(left.value) : left.value;
    double v = 0;
    switch (oper.KeyWord) {
    case BK_V_PLUS: v = a + b; break;
    case BK_V_MINUS: v = a - b; break;
    case BK_V_TIMES:
    case BK_V_TIMES_PRIORITY: v = a * b; break;
    case BK_V_OVER: v = a / b; break;
    case BK_V_OVER_INT: v = std::trunc(a / b); break;
    case BK_V_MOD: v = std::fmod(a, b); break;
    default: return;
    }
    if (!(std::fabs(v) <= limit)) return;  // also a division by zero: an infinity, or no number
    if (whole && v != std::trunc(v)) return;
    oper.known = true;
    oper.value = v;
}

bool isScalarText(const JVarType& t) {
    return t.Typ == JString && t.iAryDim < 0;
}

bool isWholeNumber(const JVarType& t) {
    return (t.Typ == JInteger || t.Typ == JLong) && t.iAryDim < 0;
}

// A chain of & (a & b & c, also grouped) joins all its values in one call instead of one call per
// operator: an operand that is itself a join of texts leaves its values on the stack unjoined. Whole
// numbers may be joined as numbers, which saves making a text of each first.
void Parser::joinChain(ExpStackItem& oper, ExpStackItem& left, ExpStackItem& right) {
    oper.parts = 0;
    oper.leaves.clear();
    const int indices[2] = {static_cast<int>(&left - postfix_.data()), static_cast<int>(&right - postfix_.data())};
    int i = 0;
    for (ExpStackItem* side : {&left, &right}) {
        const bool takeIn = side->Operator && side->KeyWord == BK_V_AMPERSAND && side->parts >= 2 &&
                            isScalarText(side->var) && isScalarText(side->Convert) && isScalarText(oper.var);
        side->joinedIntoParent = takeIn;
        if (takeIn && oper.leaves.empty()) {
            oper.leaves = std::move(side->leaves);  // a chain grows on its left: no copy per operator
        } else if (takeIn) {
            oper.leaves.insert(oper.leaves.end(), side->leaves.begin(), side->leaves.end());
        } else {
            oper.leaves.push_back(indices[i]);
        }
        ++i;
    }
    oper.parts = static_cast<int>(oper.leaves.size());
    bool numbers = false;
    if (oper.parts <= 2) {
        for (int leaf : oper.leaves) numbers = numbers || isWholeNumber(postfix_[leaf].var);
        if (!numbers) return;
    }
    // Every operator of a long chain joins all the values before it, and the next one takes that join
    // in and drops its code: compiling each whole would take time and memory growing with the square of
    // the chain. Each gets a short join with the same calls (so the class's constants are added in the
    // same order) and the chain's last one its whole join before the code is emitted.
    const size_t shortJoin = site_.shortJoinFor(oper.leaves.size());
    if (shortJoin < oper.leaves.size()) {
        std::vector<JVarType> types;
        for (size_t k = 0; k < shortJoin; ++k) types.push_back(postfix_[oper.leaves[k]].var);
        oper.code = site_.compileJoin(types);
        oper.joinShortened = true;
        return;
    }
    compileWholeJoin(oper);
}

void Parser::compileWholeJoin(ExpStackItem& oper) {
    std::vector<JVarType> types;
    for (int leaf : oper.leaves) types.push_back(postfix_[leaf].var);
    oper.code = site_.compileJoin(types);
    for (size_t k = 0; k < oper.leaves.size(); ++k) {
        ExpStackItem& leaf = postfix_[oper.leaves[k]];
        if (!isWholeNumber(leaf.var)) continue;
        leaf.Convert = isWholeNumber(types[k]) ? types[k] : scalarType(JString);
    }
}

void Parser::emitAll() {
    for (ExpStackItem& item : postfix_) {
        if (item.joinShortened && !item.joinedIntoParent) compileWholeJoin(item);
    }
    for (ExpStackItem& item : postfix_) {
        if (item.joinedIntoParent) continue;
        if (item.code >= 0) site_.emit(item.code);
        if (item.Dummy || item.Convert.Typ == JUndefined) continue;
        if (item.booleanAsNumber && item.Convert.Typ != JBoolean) {
            const JVarType number = scalarType(JInteger);
            if (!site_.convert(item.var, number)) site_.report("CONVERSION::FAILED");
            item.var = number;
        }
        if (site_.convert(item.var, item.Convert)) {
            item.var = item.Convert;
        } else {
            site_.report("CONVERSION::FAILED");
        }
    }
}

JVarType Parser::run() {
    const bool complete = parse();
    if (hidden_ && depth_ == 0) depth_ = -1;  // the hidden parenthesis may stay open
    if (depth_ >= 0 && complete) site_.report("GLOBAL::EXPECTED", ")");
    if (postfix_.empty()) {
        site_.noteNumberOfVariants(false);
        site_.noteWholeArithmetic(false);
        site_.noteKnownValue(false, 0);
        return emptyType();
    }
    while (!topIsMarker()) popToPostfix();
    if (!afterOperand_ && complete) site_.report("GLOBAL::EXPECTED_SYMBOL");
    reduce(0);
    emitAll();
    const ExpStackItem& last = postfix_.back();
    site_.noteNumberOfVariants(last.Operator && last.ofVariants && (last.var.Typ == JDouble || last.var.Typ == JSingle));
    site_.noteWholeArithmetic(last.Operator && !last.known && isWholeNumber(last.var));
    site_.noteKnownValue(last.known, last.value);
    return last.var;
}

}  // namespace

JVarType commonOperandType(const ExpStackItem& left, const ExpStackItem& right, int keyword) {
    // A comparison with Nothing compares references, whatever the other side is.
    if (isComparisonOperator(keyword) && (left.var.Typ == JNull || right.var.Typ == JNull)) {
        return scalarType(JNull);
    }
    // Is compares two references as they are: neither is cast to the other's class (a WithEvents
    // variable's connector class is no class of the object the other side holds).
    if (keyword == BK_V_IS && left.var.Typ == JObject && right.var.Typ == JObject && left.var.iAryDim < 0 &&
        right.var.iAryDim < 0 && left.var.objRefClass != right.var.objRefClass) {
        return scalarType(JObject);
    }
    JVarType common = commonTypeByPriority(left.var, right.var);
    if (getPriorityFromDatatyp(right.Convert.Typ) > getPriorityFromDatatyp(common.Typ)) common = right.Convert;
    if (getPriorityFromDatatyp(left.Convert.Typ) > getPriorityFromDatatyp(common.Typ)) common = left.Convert;
    if (computesNumbers(keyword) || (isComparisonOperator(keyword) && keyword != BK_V_IS && keyword != BK_V_LIKE)) {
        // Numbers widen as classic Visual Basic's do. Beside a Single the Integer takes classic's Integer's
        // rules, variable and number written out alike: the Single stays a Single (classic programs keep
        // prices As Single and counts As Integer, and print price * qty as a Single); beside a Long it
        // computes and compares as a Double. A Byte beside a Boolean, which counts as an Integer, computes
        // as an Integer.
        const auto scalarOf = [&](int typ) {
            return (left.var.Typ == typ && left.var.iAryDim < 0) || (right.var.Typ == typ && right.var.iAryDim < 0);
        };
        if (common.Typ == JSingle && common.iAryDim < 0 && scalarOf(JLong)) common = scalarType(JDouble);
        if (common.Typ == JByte && common.iAryDim < 0 && scalarOf(JBoolean)) common = scalarType(JInteger);
    }
    const auto currency = [](const JVarType& t) { return t.Typ == JCurrency && t.iAryDim < 0; };
    if (currency(left.var) || currency(right.var)) {
        // A Currency computes with a whole number as a Currency and with a Single as a Double. Beside a
        // Long it compares as a Double: a Long may lie beyond the Currency's range.
        if (common.Typ == JSingle) common = scalarType(JDouble);
        const bool beside = left.var.Typ == JLong || right.var.Typ == JLong;
        if (beside && (common.Typ == JLong || common.Typ == JCurrency)) {
            common = scalarType(isComparisonOperator(keyword) ? JDouble : JCurrency);
        }
    }
    return common;
}

JVarType parseExpression(ExprSite& site, bool& hiddenOpenParen) {
    Parser parser(site, hiddenOpenParen);
    return parser.run();
}

JVarType compileExpression(ExprSite& site, bool& hiddenOpenParen) {
    const bool open = site.keyword(0) == BK_V_CLIP_L;
    if (open && site.keyword(1) == BK_V_CLIP_R) {
        site.advance();
        site.advance();
        site.noteNumberOfVariants(false);
        site.noteWholeArithmetic(false);
        site.noteKnownValue(false, 0);
        return scalarType(JUndefined);
    }
    const int next = site.keyword(open ? 2 : 1);
    if (next != 0 && next != BK_V_COMMA) return parseExpression(site, hiddenOpenParen);
    // A lone operand goes straight to the current list.
    if (open) site.advance();
    // (Only a constant keeps the number it names, so only a constant's operand is read for one.)
    const bool constant = site.isConstantExpression();
    double value = 0;
    bool known = constant && site.literalValue(value);
    JVarType type;
    const int code = site.compileOperand(type);
    if (constant && !known) known = site.knownOperand(value);
    if (code >= 0) site.emit(code);
    if (open && site.keyword(0) == BK_V_CLIP_R) site.advance();
    site.noteNumberOfVariants(false);  // (the operand's own arguments were expressions too)
    site.noteWholeArithmetic(false);
    site.noteKnownValue(known, value);
    return type;
}

}  // namespace zantro::tr
