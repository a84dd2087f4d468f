// Expressions with operators: the parser runs over the source reader, every operand and operator is
// compiled aside into a list of its own and placed in postfix order with its conversion.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "compiler/translator/exprparser.h"
#include "foundation/strings.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/nesting.h"
#include "compiler/translator/operatorcode.h"
#include "compiler/translator/scratch.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/variantinference.h"

namespace zantro {

namespace {

struct KnownValue {
    double value = 0;
    bool boolean = false;  // True or False, which a conversion function makes -1 or 0
};

// The conversion functions whose value the build works out, and whether they round to a whole number.
struct KnownConversion {
    std::string_view name;
    bool whole;
};
constexpr KnownConversion kKnownConversions[] = {{"CByte", true}, {"CInt", true},  {"CLng", true},
                                                 {"CSng", false}, {"CDbl", false}, {"CCur", false}};

// Rounds half to even, as the whole-number conversions do.
double roundedHalfToEven(double v) {
    const double down = std::floor(v);
    const double rest = v - down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0)) return down + 1;
    return down;
}

// Reads a value the build knows from the word `at` words after the cursor on (moving `at` past it):
// a number written out, True, False, a sign or brackets around one, or a conversion function of one.
bool knownValueAt(cSrc& src, int32_t& at, KnownValue& known, int depth) {
    constexpr int kMostNested = 16;
    if (depth > kMostNested) return false;
    const int32_t kw = src.getKeyWordByOffset(at);
    if (kw == BK_TRUE || kw == BK_FALSE) {
        known = {kw == BK_TRUE ? 1.0 : 0.0, true};
        ++at;
        return true;
    }
    if (src.getToken(at).isNummeric) {
        known = {src.getWordDouble(at), false};
        ++at;
        return true;
    }
    // (Signs and brackets of the expression itself are the parser's: only those of an argument are read.)
    if (depth > 0 && (kw == BK_V_MINUS || kw == BK_V_PLUS)) {
        ++at;
        if (!knownValueAt(src, at, known, depth + 1)) return false;
        if (kw == BK_V_MINUS) known.value = -known.value;
        known.boolean = false;
        return true;
    }
    const bool bracket = kw == BK_V_CLIP_L;
    if (bracket && depth == 0) return false;
    const KnownConversion* conversion = nullptr;
    if (!bracket) {
        const std::string_view name = src.getWordView(at);
        for (const KnownConversion& c : kKnownConversions) {
            if (equalsNoCase(name, c.name)) conversion = &c;
        }
        if (!conversion || src.getKeyWordByOffset(at + 1) != BK_V_CLIP_L) return false;
        ++at;
    }
    ++at;
    if (!knownValueAt(src, at, known, depth + 1) || src.getKeyWordByOffset(at) != BK_V_CLIP_R) return false;
    ++at;
    if (conversion) {
        if (known.boolean) known.value = known.value != 0 ? -1 : 0;
        if (conversion->whole) known.value = roundedHalfToEven(known.value);
        known.boolean = false;
    }
    return true;
}

class ContextSite : public tr::ExprSite {
public:
    ContextSite(jExpression& ex, cSrcHandler& h) : ex_(ex), h_(h), lists_(tr::takeScratch<AsmList>()) {}
    ~ContextSite() override { tr::giveScratch(lists_); }
    ContextSite(const ContextSite&) = delete;
    ContextSite& operator=(const ContextSite&) = delete;

    int keyword(int offset) override {
        cSrc& src = SRC(h_);
        if (offset == 0) return src.getKeyWord();
        return src.getKeyWordByOffset(offset);
    }
    void advance() override { SRC(h_).reduceWord(1); }
    void noteNumberOfVariants(bool ofVariants) override { ex_.myCalcExp.noteNumberOfVariants(ofVariants); }
    void noteWholeArithmetic(bool arithmetic) override { ex_.myCalcExp.noteWholeArithmetic(arithmetic); }
    void noteKnownValue(bool known, double value) override { ex_.myCalcExp.noteKnownValue(known, value); }
    bool knownOperand(double& value) override { return ex_.myPush.lastKnownConstant(value); }
    void noteNegatedOperand(bool negated) override { ex_.myPush.noteNegatedOperand(negated); }
    int compileOperand(JVarType& type) override {
        operandWord_ = SRC(h_).getWrittenWord();
        ex_.myPush.forgetKnownConstant();
        openAside(h_);
        type = ex_.myPush.stepSimple(h_, makeVarType(JUndefined), false, true, false);
        return keep(closeAside(h_));
    }
    int compileMinusOne() override {
        openAside(h_);
        ex_.myPush.pushNum(h_, -1);
        return keep(closeAside(h_));
    }
    int compileOperator(int kw, JVarType& common, const JVarType& left, const JVarType& right, bool casted,
                        JVarType& result) override {
        openAside(h_);
        result = ex_.myCalcExp.pushOperatorToStack(h_, kw, common, casted, &left, &right);
        return keep(closeAside(h_));
    }
    size_t shortJoinFor(size_t parts) override { return jExpression_CalcExp::shortJoinFor(parts); }
    int compileJoin(std::vector<JVarType>& parts) override {
        openAside(h_);
        ex_.myCalcExp.pushJoin(h_, parts);
        return keep(closeAside(h_));
    }
    void emit(int handle) override { emitList(h_, lists_[handle]); }
    bool convert(JVarType& from, const JVarType& to) override {
        return ex_.myConvert.Convert(h_, from, to);
    }
    void report(const std::string& key, const std::string& param) override {
        // Date as an operand is classic Visual Basic's function of the day, named in its words.
        if (key == "GLOBAL::EXPECTED_FUNCTION_OR_VAR" && equalsNoCase(operandWord_, "Date")) {
            zantro::report(h_, "GLOBAL::UNSUPPORTED_DATE_VALUE");
            return;
        }
        zantro::report(h_, key, param);
    }
    // A number written out, True or False, or a conversion function of such a value, which the build
    // works out as the code would: its value at the cursor, when the operand is nothing more.
    bool literalValue(double& value) override {
        cSrc& src = SRC(h_);
        int32_t at = 0;
        KnownValue known;
        if (!knownValueAt(src, at, known, 0) || src.getKeyWordByOffset(at) == BK_V_DOT) return false;
        value = known.value;
        return true;
    }
    void readDefaultValue(int handle, JVarType& type) override {
        ex_.myConvert.readDefaultValue(h_, lists_[static_cast<size_t>(handle)], type);
    }
    bool isEnumMember(const JVarType& type) override {
        return type.Typ == JObject && type.iAryDim < 0 && ex_.myConvert.isEnumClass(type.objRefClass);
    }
    void readEnumNumber(int handle, JVarType& type) override {
        openAside(h_);
        emitList(h_, lists_[static_cast<size_t>(handle)]);
        JVarType number = type;
        const bool read = ex_.myConvert.Convert(h_, number, makeVarType(JLong));
        AsmList withRead = closeAside(h_);
        if (!read) return;
        lists_[static_cast<size_t>(handle)] = std::move(withRead);
        type = makeVarType(JLong);
    }
    bool isConstantExpression() override { return ex_.myCalcExp.inConstant(); }
    bool isUnboxedRead(int handle) override { return unboxed::isRead(h_, lists_[handle]); }
    bool isTypedLoad(int handle) override { return unboxed::isTypedLoad(lists_[handle]); }
    bool holdsValue(const JVarType& type) override { return zantro::holdsValue(type); }
    JVarType anyObject() override { return makeVarType(JObject, frameworkClassHash(kClassObject)); }
    bool ordersBoth(const JVarType& left, const JVarType& right) override;
    int compileHeldEquality(int keyword) override;
    int compileNumberComparison(int keyword) override;

private:
    int keep(AsmList list) {
        lists_.push_back(std::move(list));
        return static_cast<int>(lists_.size()) - 1;
    }
    jExpression& ex_;
    cSrcHandler& h_;
    std::vector<AsmList> lists_;
    std::string_view operandWord_;  // the first word of the operand compiled last, as written
};

// An object whose class (or a super class) implements java/lang/Comparable.
bool isComparableObject(const JVarType& t) {
    if (t.Typ != JObject) return false;
    jClassPtr cls = classByHash(t.objRefClass);
    if (!cls) return false;
    return cls->getClassInterfaces().byHash(frameworkClassHash(kClassComparable)) != nullptr;
}

// The static method of the pool whose parameters are exactly these scalar types (the join must not
// take an overload that would convert a value).
jMethodPtr exactOverload(const jMethodPoolPtr& pool, const std::vector<JVarType>& wanted) {
    if (!pool) return nullptr;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m || !m->bStatic) continue;
        const std::vector<JVarType>& params = m->getParamAsVarType();
        if (params.size() != wanted.size()) continue;
        bool same = true;
        for (size_t k = 0; k < params.size() && same; ++k) {
            same = params[k].Typ == wanted[k].Typ && params[k].iAryDim < 0;
        }
        if (same) return m;
    }
    return nullptr;
}

// The static comparison of the runtime for the operand types the parser left on the stack: Variants,
// or an Integer, Long or Double on one side. Under Option Compare Text two Variants compare their texts
// without regard to letter case, as two Strings do there; a number beside a Variant never compares texts.
void pushVariantCompare(jExpression& ex, cSrcHandler& Handler, tr::VariantCompare form, const JVarType& left,
                        const JVarType& right, bool textCompare) {
    std::vector<JVarType> wanted(2, makeVarType(JVariant));
    if (form == tr::VariantCompare::NumberLeft) wanted[0] = makeVarType(left.Typ);
    if (form == tr::VariantCompare::NumberRight) wanted[1] = makeVarType(right.Typ);
    const char* name = textCompare && form == tr::VariantCompare::Variants ? "compareText" : "compare";
    jClassPtr variant = frameworkClass(kClassVariant);
    jMethodPtr compare = exactOverload(variant ? variant->getMetPoolByHash(getHash(name)) : nullptr, wanted);
    if (!compare) {
        report(Handler, "INVOKE::MISSING_METHOD_BYCLASS", name, kClassVariant);
        return;
    }
    ex.myMetCall.InvokeRefMethod(Handler, *compare, false);
}

bool isComparisonKeyword(int32_t op) {
    return tr::isComparisonOperator(op);
}

bool ContextSite::ordersBoth(const JVarType& left, const JVarType& right) {
    return isComparableObject(left) && isComparableObject(right);
}

int ContextSite::compileHeldEquality(int keyword) {
    openAside(h_);
    jClass* cls = CLASSREF(h_);
    const char* equals = cls && cls->bOptionTextCompare ? "equalsText" : "equals";
    zantro::emit(h_, INVOKEVIRTUAL, POOL(h_).addItemMethod(equals, "(Ljava/lang/Object;)Z", kClassVariant));
    if (keyword == BK_V_UNEQUAL) {
        zantro::emit(h_, ICONST_1);
        zantro::emit(h_, IXOR);
    }
    return keep(closeAside(h_));
}

int ContextSite::compileNumberComparison(int keyword) {
    openAside(h_);
    jClassPtr variant = frameworkClass(kClassVariant);
    const std::vector<JVarType> wanted(2, makeVarType(JDouble));
    jMethodPtr compare = exactOverload(variant ? variant->getMetPoolByHash(getHash("compare")) : nullptr, wanted);
    if (compare) {
        ex_.myMetCall.InvokeRefMethod(h_, *compare, false);
    } else {
        zantro::report(h_, "INVOKE::MISSING_METHOD_BYCLASS", "compare", kClassVariant);
    }
    tr::OperandFacts facts;
    facts.typ = JVariant;
    const tr::OperatorPlan plan = tr::planOperator(keyword, facts);
    for (const tr::Instr& i : tr::comparisonPattern(plan.test)) zantro::emit(h_, i.code, i.param);
    return keep(closeAside(h_));
}

}  // namespace

JVarType jExpression_CalcExp::stepNext(cSrcHandler& Handler, bool& bHiddenLClipp) {
    // Arguments of calls nest expressions by recursion: the same limit as for blocks.
    BlockNesting nesting(Handler);
    if (!nesting.ok()) return JVarType{};
    ContextSite site(ex_, Handler);
    return tr::compileExpression(site, bHiddenLClipp);
}

JVarType jExpression_CalcExp::stepNext(cSrcHandler& Handler) {
    bool hidden = false;
    return stepNext(Handler, hidden);
}

JVarType jExpression_CalcExp::stepConstant(cSrcHandler& Handler) {
    const bool outer = constant_;
    constant_ = true;
    JVarType type = stepNext(Handler);
    constant_ = outer;
    return type;
}

JVarType jExpression_CalcExp::pushOperatorToStack(cSrcHandler& Handler, int32_t op, JVarType& typVar,
                                                  bool bCastedVars, const JVarType* left,
                                                  const JVarType* right) {
    tr::OperandFacts facts;
    facts.typ = typVar.Typ;
    facts.castedVars = bCastedVars;
    facts.enumObject = typVar.Typ == JObject && ex_.myConvert.isEnumClass(typVar.objRefClass);
    facts.comparable = isComparableObject(typVar);
    auto fractional = [](const JVarType* t) {
        return t && t->iAryDim < 0 && (t->Typ == JDouble || t->Typ == JSingle);
    };
    facts.fractionalSide = fractional(left) || fractional(right);
    // Two Bytes, or a Single beside a Single, a Byte, an Integer or a Boolean, divide into a Single: the
    // Integer takes classic's Integer's rules beside a Single, and two whole numbers divide into a Double.
    auto scalarOf = [](const JVarType* t, std::initializer_list<JVariableTypes> types) {
        return t && t->iAryDim < 0 && std::find(types.begin(), types.end(), t->Typ) != types.end();
    };
    const auto singleBeside = [&](const JVarType* single, const JVarType* other) {
        return scalarOf(single, {JSingle}) && scalarOf(other, {JSingle, JByte, JInteger, JBoolean});
    };
    facts.narrowSides = (scalarOf(left, {JByte}) && scalarOf(right, {JByte})) || singleBeside(left, right) ||
                        singleBeside(right, left);
    jClass* cls = CLASSREF(Handler);
    facts.textCompare = cls && cls->bOptionTextCompare;
    // Objects compared with = are ordered only when both sides can be; Is always asks for identity.
    if (typVar.Typ == JObject && left && right && isComparisonKeyword(op)) {
        facts.comparable = isComparableObject(*left) && isComparableObject(*right);
    }
    tr::OperatorPlan plan = tr::planOperator(op, facts);
    JVarType result = typVar;
    if (plan.errKey == "GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION") {
        report(Handler, plan.errKey, typeDisplayName(typVar), plan.errOperator);
        return result;
    }
    if (!plan.errKey.empty()) {
        report(Handler, plan.errKey);
        if (isComparisonKeyword(op)) result.Typ = JBoolean;
        return result;
    }
    typVar.Typ = static_cast<JVariableTypes>(plan.operandTyp);
    if (plan.divisorTested) {
        const int32_t raise = POOL(Handler).addItemMethod(tr::kDivisionByZeroMethod, tr::kDivisionByZeroDescriptor,
                                                          tr::kRuntimeErrorClass);
        for (const tr::Instr& i : tr::divisorTest(plan.operandTyp, raise)) emit(Handler, i.code, i.param);
    }
    for (const tr::Instr& i : plan.before) emit(Handler, i.code, i.param);
    if (!plan.callClass.empty()) {
        JVarType operand = typVar;
        if (operand.Typ == JCurrency) operand.Typ = JLong;  // a Currency travels as its value times 10,000
        ex_.myMetCall.callMethodTwiceParam(Handler, plan.callClass, plan.callMethod, operand, operand);
    }
    const tr::VariantCompare variantForm =
        left && right ? tr::variantComparison(op, typVar, *left, *right) : tr::VariantCompare::None;
    if (plan.compareTo && variantForm != tr::VariantCompare::None) {
        pushVariantCompare(ex_, Handler, variantForm, *left, *right, facts.textCompare);
    } else if (plan.compareTo) {
        JVarType object = makeVarType(JObject, frameworkClassHash(kClassObject));
        ex_.myMetCall.callMethodTwiceParam(Handler, kClassComparable, "compareTo", object, object);
    }
    if (plan.pattern && plan.test != 0) {
        for (const tr::Instr& i : tr::comparisonPattern(plan.test)) emit(Handler, i.code, i.param);
    }
    for (const tr::Instr& i : plan.after) emit(Handler, i.code, i.param);
    result = typVar;
    result.Typ = static_cast<JVariableTypes>(plan.resultTyp);
    return result;
}

namespace {
constexpr size_t kMaxJoinTexts = 4;
constexpr size_t kMaxJoinWithNumbers = 3;
}  // namespace

// The runtime joins up to four texts in one call; a longer chain joins its last texts first and then
// the rest with that result. Chains of up to three values may hold whole numbers, passed as Long.
void jExpression_CalcExp::pushJoin(cSrcHandler& Handler, std::vector<JVarType>& parts) {
    const bool numbers = parts.size() <= kMaxJoinWithNumbers;
    for (JVarType& t : parts) {
        const bool number = numbers && t.iAryDim < 0 && (t.Typ == JInteger || t.Typ == JLong);
        t = makeVarType(number ? JLong : JString);
    }
    jClassPtr strings = frameworkClass(kClassStrings);
    jMethodPoolPtr pool = strings ? strings->getMetPoolByHash(getHash("StrCat")) : nullptr;
    std::vector<JVarType> stack = parts;  // the values still to join; a joined run leaves one text
    size_t left = stack.size();
    while (left > 1) {
        const size_t now = std::min(left, kMaxJoinTexts);
        const std::vector<JVarType> wanted(stack.begin() + static_cast<std::ptrdiff_t>(left - now),
                                           stack.begin() + static_cast<std::ptrdiff_t>(left));
        jMethodPtr join = exactOverload(pool, wanted);
        if (!join) {
            report(Handler, "INVOKE::MISSING_METHOD_BYCLASS", "StrCat", kClassStrings);
            return;
        }
        ex_.myMetCall.InvokeRefMethod(Handler, *join, false);
        left -= now - 1;
        stack[left - 1] = makeVarType(JString);
    }
}

// Beyond the values that may stay numbers every value is a text, and the calls are one of four texts
// for each run but the last, then one of the two to four left: 4 + (n - 4) % 3 texts make that same
// first call and the same last one.
size_t jExpression_CalcExp::shortJoinFor(size_t parts) {
    static_assert(kMaxJoinTexts == 4 && kMaxJoinWithNumbers < kMaxJoinTexts);
    if (parts <= kMaxJoinTexts) return parts;
    return kMaxJoinTexts + (parts - kMaxJoinTexts) % (kMaxJoinTexts - 1);
}

void jExpression_CalcExp::pushConditionTest(cSrcHandler& Handler, const JVarType& t) {
    bool needsDouble = false;
    std::vector<tr::Instr> test = tr::nonZeroTest(t.iAryDim >= 0 ? JObject : t.Typ, &needsDouble);
    if (needsDouble) {
        JVarType from = t;
        if (!ex_.myConvert.Convert(Handler, from, makeVarType(JDouble))) return;
    }
    for (const tr::Instr& i : test) emit(Handler, i.code, i.param);
}

}  // namespace zantro
