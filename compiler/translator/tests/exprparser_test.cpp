#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "compiler/translator/exprparser.h"
#include "compiler/translator/operatorcode.h"

using namespace zantro;
using namespace zantro::tr;

namespace {

// A site over a word list: names map to types, numbers are Integer (or Double with a "."), and
// every piece of code is a text so the emitted order can be read back.
class TextSite : public ExprSite {
public:
    explicit TextSite(const std::string& text) {
        std::istringstream in(text);
        std::string w;
        while (in >> w) words_.push_back(w);
    }
    std::map<std::string, int> types;
    std::vector<std::string> out;
    std::vector<std::string> reports;

    int keyword(int offset) override {
        const size_t i = pos_ + offset;
        if (i >= words_.size()) return 0;
        static const std::map<std::string, int> ops = {
            {"(", BK_V_CLIP_L}, {")", BK_V_CLIP_R}, {",", BK_V_COMMA}, {"=", BK_V_EQUAL},
            {"And", BK_V_AND}, {"Or", BK_V_OR}, {"Xor", BK_V_XOR}, {"Not", BK_V_NOT},
            {"<", BK_V_LESS}, {">", BK_V_LARGER}, {"<>", BK_V_UNEQUAL}, {"&", BK_V_AMPERSAND},
            {"+", BK_V_PLUS}, {"-", BK_V_MINUS}, {"*", BK_V_TIMES}, {"/", BK_V_OVER},
            {"\\", BK_V_OVER_INT}, {"Mod", BK_V_MOD}, {"Is", BK_V_IS}, {"^", BK_V_PWROF},
            {"Then", BK_THEN}};
        auto it = ops.find(words_[i]);
        return it == ops.end() ? -1 : it->second;
    }
    void advance() override { ++pos_; }
    int compileOperand(JVarType& type) override {
        const std::string w = words_[pos_++];
        if (w == "Nothing") {
            type = scalarType(JNull);
        } else if (isdigit(static_cast<unsigned char>(w[0]))) {
            type = scalarType(w.find('.') == std::string::npos ? JInteger : JDouble);
        } else {
            type = scalarType(types.count(w) ? types[w] : JUndefined);
        }
        return add(w);
    }
    int compileMinusOne() override { return add("-1"); }
    int compileOperator(int kw, JVarType& common, const JVarType&, const JVarType&, bool casted,
                        JVarType& result) override {
        OperatorPlan plan = planOperator(kw, OperandFacts{common.Typ, false, false, false, casted});
        common.Typ = static_cast<JVariableTypes>(plan.operandTyp);
        result = common;
        result.Typ = static_cast<JVariableTypes>(plan.resultTyp);
        return add("op" + std::to_string(kw));
    }
    // Takes whole numbers as Long in joins of up to three values, as the compiler's site does.
    int compileJoin(std::vector<JVarType>& parts) override {
        for (JVarType& t : parts) {
            const bool number = parts.size() <= 3 && (t.Typ == JInteger || t.Typ == JLong);
            t = scalarType(number ? JLong : JString);
        }
        joins.push_back(parts.size());
        return add("join" + std::to_string(parts.size()));
    }
    // Joins longer than four texts make the same calls as one of 4 + (n - 4) % 3, as the compiler's do.
    size_t shortJoinFor(size_t parts) override { return parts <= 4 ? parts : 4 + (parts - 4) % 3; }
    std::vector<size_t> joins;  // the number of values of each join compiled, in order
    void emit(int handle) override { out.push_back(code_[handle]); }
    bool convert(JVarType& from, const JVarType& to) override {
        if (from.Typ != to.Typ) out.push_back("cvt" + std::to_string(from.Typ) + ">" + std::to_string(to.Typ));
        return true;
    }
    void report(const std::string& key, const std::string& param) override {
        reports.push_back(key + (param.empty() ? "" : " " + param));
    }
    bool constant = false;  // the expression is a constant's
    bool literalValue(double& value) override {
        if (pos_ >= words_.size() || !isdigit(static_cast<unsigned char>(words_[pos_][0]))) return false;
        value = std::stod(words_[pos_]);
        return true;
    }
    bool isConstantExpression() override { return constant; }
    std::string joined() const {
        std::string s;
        for (const auto& o : out) s += (s.empty() ? "" : " ") + o;
        return s;
    }
    std::string rest() const { return pos_ < words_.size() ? words_[pos_] : ""; }

private:
    int add(const std::string& text) {
        code_.push_back(text);
        return static_cast<int>(code_.size()) - 1;
    }
    std::vector<std::string> words_;
    std::vector<std::string> code_;
    size_t pos_ = 0;
};

std::string op(int kw) { return "op" + std::to_string(kw); }

}  // namespace

TEST(TranslatorExpressionParser, ordersCodeByPrecedenceAndAssociativity) {
    struct Case { const char* text; std::string postfix; };
    const Case cases[] = {
        {"a - b - c", "a b " + op(BK_V_MINUS) + " c " + op(BK_V_MINUS)},
        {"2 ^ 3 ^ 2", "2 cvt2>7 3 cvt2>7 " + op(BK_V_PWROF) + " 2 cvt2>7 " + op(BK_V_PWROF)},
        {"a + b * c", "a b c " + op(BK_V_TIMES) + " " + op(BK_V_PLUS)},
        {"( a + b ) * c", "a b " + op(BK_V_PLUS) + " c " + op(BK_V_TIMES)},
        {"- 5", "-1 5 " + op(BK_V_TIMES_PRIORITY)},
        {"a Or b Xor c", "a b " + op(BK_V_OR) + " c " + op(BK_V_XOR)},
        {"a And Not b", "a b " + op(BK_V_NOT_ONLY) + " " + op(BK_V_AND)},
        {"a < b And b < c", "a b " + op(BK_V_LESS) + " b c " + op(BK_V_LESS) + " " + op(BK_V_AND)},
    };
    for (const Case& c : cases) {
        TextSite site(c.text);
        site.types = {{"a", JInteger}, {"b", JInteger}, {"c", JInteger}};
        bool hidden = false;
        parseExpression(site, hidden);
        EXPECT_EQ(site.joined(), c.postfix) << c.text;
        EXPECT_TRUE(site.reports.empty()) << c.text << ": " << site.reports[0];
    }
}

TEST(TranslatorExpressionParser, convertsOperandsToTheCommonType) {
    TextSite site("1 + 2.5");
    bool hidden = false;
    JVarType t = parseExpression(site, hidden);
    EXPECT_EQ(t.Typ, JDouble);
    EXPECT_EQ(site.joined(), "1 cvt2>7 2.5 " + op(BK_V_PLUS));

    TextSite division("7 / 2");
    EXPECT_EQ(parseExpression(division, hidden).Typ, JDouble);
    EXPECT_EQ(division.joined(), "7 cvt2>7 2 cvt2>7 " + op(BK_V_OVER));

    TextSite nothing("s = Nothing");  // a comparison with Nothing compares references
    nothing.types = {{"s", JString}};
    EXPECT_EQ(parseExpression(nothing, hidden).Typ, JBoolean);
    EXPECT_EQ(nothing.joined(), "s cvt8>13 Nothing " + op(BK_V_EQUAL));
}

TEST(TranslatorExpressionParser, stopsWhereTheExpressionEnds) {
    TextSite twoOperands("a b");
    twoOperands.types = {{"a", JInteger}, {"b", JInteger}};
    bool hidden = false;
    parseExpression(twoOperands, hidden);
    EXPECT_EQ(twoOperands.rest(), "b");

    TextSite then("a > 1 Then");
    then.types = {{"a", JInteger}};
    parseExpression(then, hidden);
    EXPECT_EQ(then.rest(), "Then");

    TextSite closing("a + b ) x");  // a ")" while balanced belongs to the caller
    closing.types = {{"a", JInteger}, {"b", JInteger}};
    parseExpression(closing, hidden);
    EXPECT_EQ(closing.rest(), ")");

    TextSite hiddenClose("a + b ) x");
    hiddenClose.types = closing.types;
    hidden = true;
    parseExpression(hiddenClose, hidden);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(hiddenClose.rest(), "x");
}

TEST(TranslatorExpressionParser, reportsMalformedExpressions) {
    struct Case { const char* text; const char* report; };
    const Case cases[] = {
        {"( a + b", "GLOBAL::EXPECTED )"},
        {"a +", "GLOBAL::EXPECTED_SYMBOL"},
        {"a + zz", "GLOBAL::EXPECTED_FUNCTION_OR_VAR"},
    };
    for (const Case& c : cases) {
        TextSite site(c.text);
        site.types = {{"a", JInteger}, {"b", JInteger}};
        bool hidden = false;
        parseExpression(site, hidden);
        ASSERT_FALSE(site.reports.empty()) << c.text;
        EXPECT_EQ(site.reports[0], c.report) << c.text;
    }
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "( ";
    TextSite tooDeep(deep + "1");
    bool hidden = false;
    parseExpression(tooDeep, hidden);
    ASSERT_FALSE(tooDeep.reports.empty());
    EXPECT_EQ(tooDeep.reports[0], "GLOBAL::EXPRESSION_TOO_COMPLEX");
}

TEST(TranslatorExpressionParser, takesTheShortRoadForALoneOperand) {
    TextSite empty("( ) x");
    bool hidden = false;
    EXPECT_EQ(compileExpression(empty, hidden).Typ, JUndefined);
    EXPECT_TRUE(empty.out.empty());
    EXPECT_EQ(empty.rest(), "x");

    TextSite lone("( a ) , b");
    lone.types = {{"a", JLong}};
    EXPECT_EQ(compileExpression(lone, hidden).Typ, JLong);
    EXPECT_EQ(lone.joined(), "a");
    EXPECT_EQ(lone.rest(), ",");
}

TEST(TranslatorExpressionParser, joinsAChainOfAmpersandsInOneStep) {
    const std::string amp = op(BK_V_AMPERSAND);
    const std::string longToText = "cvt" + std::to_string(JLong) + ">" + std::to_string(JString);
    const std::string intToLong = "cvt" + std::to_string(JInteger) + ">" + std::to_string(JLong);
    struct Case { const char* text; std::string code; };
    const Case cases[] = {
        {"s & t", "s t " + amp},
        {"s & t & u", "s t u join3"},
        {"s & ( t & u ) & v", "s t u v join4"},
        {"s & n & t", "s n t join3"},
        {"s & i", "s i " + intToLong + " join2"},
        {"i & s & i", "i " + intToLong + " s i " + intToLong + " join3"},
        {"s & n & t & u", "s n " + longToText + " t u join4"},
        {"s & t & u & v & w & x", "s t u v w x join6"},
        // a join whose result is compared, or is an operand of +, stays a join of its own
        {"s & t = u", "s t " + amp + " u " + op(BK_V_EQUAL)},
        {"s + t & u", "s t " + op(BK_V_PLUS) + " u " + amp},
    };
    for (const Case& c : cases) {
        TextSite site(c.text);
        site.types = {{"s", JString}, {"t", JString}, {"u", JString}, {"v", JString}, {"w", JString},
                      {"x", JString}, {"n", JLong}, {"i", JInteger}};
        bool hidden = false;
        EXPECT_EQ(parseExpression(site, hidden).Typ, c.code.find(op(BK_V_EQUAL)) == std::string::npos ? JString : JBoolean)
            << c.text;
        EXPECT_EQ(site.joined(), c.code) << c.text;
        EXPECT_TRUE(site.reports.empty()) << c.text;
    }
}

namespace {

// Every & of a chain joins all the values before it until the next one takes that join in; compiled
// whole each time, a chain of n texts cost time and memory growing with n * n.
TEST(TranslatorExpressionParser, compilesALongChainWholeOnlyOnceAndInItsPlace) {
    std::string text = "s";
    for (int i = 1; i < 1000; ++i) text += " & s";
    text += " = t";
    TextSite site(text);
    site.types = {{"s", JString}, {"t", JString}};
    bool hidden = false;
    EXPECT_EQ(parseExpression(site, hidden).Typ, JBoolean);
    std::string code;
    for (int i = 0; i < 1000; ++i) code += "s ";
    EXPECT_EQ(site.joined(), code + "join1000 t " + op(BK_V_EQUAL));
    // Joins of up to six values, then one shortened join per &, and the whole chain once at the end.
    size_t compiled = 0;
    for (size_t n : site.joins) compiled += n;
    EXPECT_LT(compiled, 10000u);
    ASSERT_FALSE(site.joins.empty());
    EXPECT_EQ(site.joins.back(), 1000u);
    EXPECT_EQ(std::count(site.joins.begin(), site.joins.end(), 1000u), 1);
    // The & joining k values (from the second on) compiles the short join for k, the calls the whole
    // one at that place would have made.
    ASSERT_EQ(site.joins.size(), 999u);
    for (size_t k = 3; k <= 1000; ++k) EXPECT_EQ(site.joins[k - 3], site.shortJoinFor(k)) << k;
    EXPECT_TRUE(site.reports.empty());
}

}  // namespace

// A constant's value is known when the program is built: a whole-number division by a divisor that
// works out to zero there is reported, whatever the left side, also a fraction that rounds to zero; divisions
// that give no error when the code runs (/) and divisors not known (names, values the code's Integer would
// wrap) are not.
TEST(TranslatorExpressionParser, reportsAConstantsWholeNumberDivisionByZero) {
    struct Case {
        const char* text;
        bool reported;
    };
    const Case cases[] = {
        {"1 \\ 0", true},
        {"7 Mod 0", true},
        {"a \\ ( 3 - 2 * 2 + 1 )", true},
        {"1 \\ 0.5", true},
        {"1 \\ ( 1 \\ 2 )", true},
        {"- 1 + 1 \\ ( 5 Mod 5 )", true},
        {"7 Mod ( 4 \\ 2 - 2 )", true},
        {"1 / 0", false},
        {"7.5 Mod 0", true},
        {"7 Mod ( 1 / 2 )", true},
        {"7 Mod 0.6", false},
        {"1 \\ 2", false},
        {"1 \\ a", false},
        {"1 \\ ( 65536 * 65536 )", false},
    };
    for (const Case& c : cases) {
        TextSite site(c.text);
        site.types = {{"a", JInteger}};
        site.constant = true;
        bool hidden = false;
        parseExpression(site, hidden);
        const bool reported = std::count(site.reports.begin(), site.reports.end(), "GLOBAL::DIVISION_BY_ZERO") > 0;
        EXPECT_EQ(reported, c.reported) << c.text;
    }
    TextSite outside("1 \\ 0");
    bool hidden = false;
    parseExpression(outside, hidden);
    EXPECT_TRUE(outside.reports.empty()) << "an ordinary statement fails when it runs, under its own On Error";
}
