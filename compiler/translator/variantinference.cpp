#include "compiler/translator/variantinference.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "classfile/environment.h"
#include "compiler/context/keywords.h"
#include "compiler/translator/context_access.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/typerules.h"

namespace zantro::unboxed {

namespace {

// The kinds VBVariant.box takes (VBVariant.KIND_*).
constexpr int32_t kKindEmpty = 0;
constexpr int32_t kKindInteger = 2;
constexpr int32_t kKindLong = 3;
constexpr int32_t kKindDouble = 5;

constexpr const char* kVariantDescriptor = "LVBA/VBVariant;";

struct Local {
    jVariablePtr number;  // the value as a double
    jVariablePtr kind;    // VBVariant.KIND_*
    jVariablePtr whole;   // the exact value of the whole kinds
    bool counted = false;  // counted by one: Empty, an Integer or a Long, never a fraction
};

struct Plan {
    jMethod* method = nullptr;
    std::unordered_set<int32_t> names;  // name hashes of the locals kept unboxed
    std::unordered_set<int32_t> counted;  // of those, the ones counted by one
    std::unordered_map<const jVariable*, Local> locals;
    int32_t firstLocalSlot = 0;
    jVariablePtr left, right;  // the two Variants of a - b or a * b given to such a local
    // The helpers that work out a kind, number or whole number (kindOf, numberOf, wholeOf) by their pool
    // index, with the stack slots each takes and gives: code that makes a value no one reads is left out.
    std::unordered_map<int32_t, std::pair<int, int>> pureCalls;
};

thread_local Plan* current = nullptr;

// ---- the look-over of a procedure's words -----------------------------------------------------------

struct Word {
    int32_t keyword = 0;  // VBKeywords code, -1 for no keyword
    int32_t hash = 0;
    std::string_view text;
    bool number = false;
    bool name = false;
};

using Statement = std::vector<Word>;

bool isPlainName(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A number literal whose type the word alone decides: digits with at most one point. Such a literal is
// an Integer or a Double (never a Long: whole numbers beyond the Integer range are Doubles).
bool isPlainNumber(std::string_view text) {
    int points = 0;
    for (char c : text) {
        if (c == '.') ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return !text.empty() && points <= 1;
}

// The index behind the ")" that closes the "(" at `open`; the statement's size when it is not closed.
size_t skipParens(const Statement& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i].keyword == BK_V_CLIP_L) ++depth;
        if (s[i].keyword == BK_V_CLIP_R && --depth == 0) return i + 1;
    }
    return s.size();
}

class LookOver {
public:
    LookOver(cSrc& src, jMethod& m) : src_(src), method_(m) {}

    // The names of the locals that may be kept unboxed.
    std::unordered_set<int32_t> run();
    // Of those, the ones counted by one (see wholeStore), once run has looked.
    const std::unordered_set<int32_t>& counted() const { return counted_; }

    // What an expression makes: an Integer or a Double of typed arithmetic, a Variant (whose kind the
    // values held decide), or something the look-over does not know.
    enum class Made { Integer, Double, Variant, Unknown };

private:
    // Reads the statements of the lines from `first` on; with `dimsOnly` only the Dim lines at the top.
    // False for a procedure that must keep its Variants (On Error, Resume, Static).
    bool readStatements(int32_t first, bool dimsOnly);
    int32_t nextLine_ = 0;  // the first line not read yet
    // Candidates come from the Dim lines at the top (`top`); every Dim notes its typed numbers.
    void readDims(const Statement& s, bool top);
    void check(const Statement& s);
    void checkReads(const Statement& s, size_t from, size_t to);
    // Whether the words [from, to) assigned to a local certainly make a number of the Integer range or
    // a Double; a lone local read there is recorded as a dependency of `target`.
    bool storesNumber(const Statement& s, size_t from, size_t to, int32_t target);
    // Whether the words [from, to) given to `target` keep it counted by one: a whole literal of the Integer's
    // range, another such local alone (not as a For's start: it may be Empty), or one plus or minus 1; a
    // local read there is noted as what `target` depends on.
    bool wholeStore(const Statement& s, size_t from, size_t to, int32_t target, bool forStart);
    // Whether the words [from, to), a For's end, make a whole number: a whole literal, a whole typed local,
    // a local counted by one alone or plus or minus a whole literal.
    bool wholeEnd(const Statement& s, size_t from, size_t to, int32_t target);
    bool isWholeLiteral(const Statement& s, size_t from, size_t to);
    // What the words [from, to) compute, read by the language's precedence; `at` moves past them.
    Made sum(const Statement& s, size_t& at, size_t to);
    Made product(const Statement& s, size_t& at, size_t to);
    Made negated(const Statement& s, size_t& at, size_t to);
    Made power(const Statement& s, size_t& at, size_t to);
    Made operand(const Statement& s, size_t& at, size_t to);
    int operands_ = 0;   // operands read by sum and the others
    int32_t lone_ = 0;   // the Variant local read when it was the only operand
    bool isCandidate(int32_t hash) const { return candidates_.count(hash) != 0; }
    void reject(int32_t hash) { candidates_.erase(hash); }

    cSrc& src_;
    jMethod& method_;
    std::vector<Statement> statements_;
    size_t bodyStart_ = 0;  // first statement behind the Dim lines at the top
    std::unordered_set<int32_t> candidates_;
    std::unordered_set<int32_t> variantLocals_;  // every scalar Variant local, candidate or not
    std::unordered_set<int32_t> variantArrays_;
    std::unordered_set<int32_t> arrays_;
    std::unordered_set<int32_t> variantParams_;
    std::unordered_set<int32_t> typedNumbers_;  // scalar locals and parameters of Integer, Long or Double
    std::unordered_set<int32_t> typedWholes_;   // those of Integer or Long
    std::vector<std::pair<int32_t, int32_t>> copies_;  // (target, source): target = source alone
    std::unordered_set<int32_t> counted_;
    std::unordered_set<int32_t> notCounted_;
    std::vector<std::pair<int32_t, int32_t>> countedFrom_;  // (target, source): counted only if source is
};

// Splits the body into statements: a line, and the parts of a one-line If behind Then and Else.
bool LookOver::readStatements(int32_t first, bool dimsOnly) {
    if (!dimsOnly && method_.EndSrcLine > first) statements_.reserve(statements_.size() + static_cast<size_t>(method_.EndSrcLine - first));
    for (int32_t li = first; li < method_.EndSrcLine; ++li) {
        nextLine_ = li;
        const tSrcLine* line = src_.line(li);
        if (!line || line->SrcWordCount < 0) continue;
        if (dimsOnly) {
            const tSrcToken* t = src_.wordOf(*line, 0);
            if (!t || t->isKeyWord != BK_DIM) return true;
        }
        // One block per statement, sized by the words left on the line.
        Statement s;
        s.reserve(static_cast<size_t>(line->SrcWordCount) + 1);
        for (int32_t wi = 0; wi <= line->SrcWordCount; ++wi) {
            const tSrcToken* t = src_.wordOf(*line, wi);
            if (!t) break;
            // A label or a line number before the statement.
            if (wi == 0 && (t->has(tSrcToken::kLabel) || t->has(tSrcToken::kNummeric))) continue;
            Word w;
            w.keyword = t->isKeyWord;
            w.text = src_.nameOf(*t);
            w.number = t->has(tSrcToken::kNummeric);
            // A number keeps its whole text here: a type character ("12&") makes it no plain literal.
            if (w.number) w.text = std::string_view(src_.sourceText()).substr(t->offset, src_.lengthOf(*t));
            w.name = w.keyword == -1 && !w.number && !t->has(tSrcToken::kString) && isPlainName(w.text);
            // Only names are looked up by their hash.
            if (w.name) w.hash = src_.hashOf(*t);
            if (w.keyword == BK_ON || w.keyword == BK_RESUME || w.keyword == BK_STATIC) return false;
            s.push_back(w);
            if ((w.keyword == BK_THEN || w.keyword == BK_ELSE) && wi < line->SrcWordCount) {
                statements_.push_back(std::move(s));
                s.clear();
                s.reserve(static_cast<size_t>(line->SrcWordCount - wi));
            }
        }
        if (!s.empty()) statements_.push_back(std::move(s));
    }
    nextLine_ = method_.EndSrcLine;
    return true;
}

// Dim a, b(10), c As Variant: scalars without a type (or Variant) are candidates, arrays are noted.
void LookOver::readDims(const Statement& s, bool top) {
    size_t i = 1;
    while (i < s.size()) {
        if (!s[i].name) return;
        const int32_t hash = s[i].hash;
        size_t next = i + 1;
        bool array = false;
        if (next < s.size() && s[next].keyword == BK_V_CLIP_L) {
            array = true;
            next = skipParens(s, next);
        }
        bool variant = true;
        bool plain = true;
        int32_t type = 0;
        if (next < s.size() && s[next].keyword == BK_AS) {
            type = next + 1 < s.size() ? s[next + 1].keyword : 0;
            variant = type == BK_X_Variant;
            next += 2;
        }
        while (next < s.size() && s[next].keyword != BK_V_COMMA) {
            plain = false;  // "= value", "New", a class after As ...
            ++next;
        }
        if (array) {
            arrays_.insert(hash);
            if (variant && plain) variantArrays_.insert(hash);
        } else if (variant && plain && top) {
            candidates_.insert(hash);
            variantLocals_.insert(hash);
        } else if (plain && (type == BK_X_Integer || type == BK_X_Long || type == BK_X_Double)) {
            typedNumbers_.insert(hash);
            if (type != BK_X_Double) typedWholes_.insert(hash);
        }
        i = next + 1;
    }
}

std::unordered_set<int32_t> LookOver::run() {
    // Most procedures declare nothing untyped at their top: they are left at once.
    if (!readStatements(method_.StartSrcLine + 1, true)) return {};
    for (const Statement& s : statements_) readDims(s, true);
    if (candidates_.empty()) return {};
    bodyStart_ = statements_.size();
    if (!readStatements(nextLine_, false)) return {};
    for (const jVariablePtr& v : method_.getVarHash().items()) {
        if (!v || v->bStatic || v->Index < 0) continue;
        JVarType t = v->getVarStruct();
        if (t.iAryDim >= 0) continue;
        if (t.Typ == JVariant) variantParams_.insert(getHash(v->CPName()));
        if (t.Typ == JInteger || t.Typ == JLong || t.Typ == JDouble) typedNumbers_.insert(getHash(v->CPName()));
        if (t.Typ == JInteger || t.Typ == JLong) typedWholes_.insert(getHash(v->CPName()));
    }
    for (size_t i = bodyStart_; i < statements_.size(); ++i) {
        if (statements_[i].front().keyword == BK_DIM) readDims(statements_[i], false);
    }
    for (size_t i = bodyStart_; i < statements_.size(); ++i) check(statements_[i]);
    // A local given another one alone holds what that one holds.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [target, source] : copies_) {
            if (isCandidate(target) && !isCandidate(source)) {
                reject(target);
                changed = true;
            }
        }
    }
    for (int32_t hash : candidates_) {
        if (!notCounted_.count(hash)) counted_.insert(hash);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [target, source] : countedFrom_) {
            if (counted_.count(target) && !counted_.count(source)) {
                counted_.erase(target);
                changed = true;
            }
        }
    }
    return candidates_;
}

void LookOver::check(const Statement& s) {
    const Word& first = s.front();
    // Statements that write a variable otherwise than by "name =": such a local stays a Variant.
    switch (first.keyword) {
    case BK_DIM: case BK_SET: case BK_LET: case BK_REDIM: case BK_ERASE: case BK_CONST: case BK_GET:
    case BK_WITH:
        for (const Word& w : s) {
            if (w.name) reject(w.hash);
        }
        return;
    case BK_NEXT: return;  // Next names the counter
    case BK_FOR:
        if (s.size() > 1 && s[1].keyword == BK_EACH) {
            for (const Word& w : s) {
                if (w.name) reject(w.hash);
            }
            return;
        }
        if (s.size() > 2 && s[1].name && isCandidate(s[1].hash)) {
            if (s[2].keyword != BK_V_EQUAL) {
                reject(s[1].hash);
                checkReads(s, 2, s.size());
                return;
            }
            size_t to = 3;
            while (to < s.size() && s[to].keyword != BK_TO) ++to;
            if (!storesNumber(s, 3, to, s[1].hash)) reject(s[1].hash);
            // Counted by one: from such a start, by a step of 1 or -1, toward a whole end (a fraction or a
            // Double end makes the counter a Double at Next).
            size_t step = to;
            while (step < s.size() && s[step].keyword != BK_STEP) ++step;
            const bool byOne = step == s.size() || (step + 2 == s.size() && s[step + 1].text == "1") ||
                               (step + 3 == s.size() && s[step + 1].keyword == BK_V_MINUS && s[step + 2].text == "1");
            if (!byOne || !wholeStore(s, 3, to, s[1].hash, true) || !wholeEnd(s, to + 1, step, s[1].hash)) {
                notCounted_.insert(s[1].hash);
            }
            checkReads(s, 3, s.size());
            return;
        }
        checkReads(s, 1, s.size());
        return;
    default: break;
    }
    if (first.name && isCandidate(first.hash)) {
        if (s.size() < 2 || s[1].keyword != BK_V_EQUAL) {
            reject(first.hash);
            checkReads(s, 1, s.size());
            return;
        }
        size_t end = s.size();
        if (s.back().keyword == BK_ELSE) --end;  // "If c Then x = 1 Else ..."
        if (!storesNumber(s, 2, end, first.hash)) reject(first.hash);
        if (!wholeStore(s, 2, end, first.hash, false)) notCounted_.insert(first.hash);
        checkReads(s, 2, s.size());
        return;
    }
    // A name called with parentheses as a statement may write into them (Mid(x, 1) = ...).
    if (first.name && s.size() > 1 && s[1].keyword == BK_V_CLIP_L && !arrays_.count(first.hash)) {
        for (const Word& w : s) {
            if (w.name) reject(w.hash);
        }
        return;
    }
    checkReads(s, 0, s.size());
}

// Reads make the local's Variant, so any read is right; only reads that use the Variant object itself
// are not: its identity (Is), or a member or element of what it holds.
void LookOver::checkReads(const Statement& s, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const Word& w = s[i];
        if (!w.name || !isCandidate(w.hash)) continue;
        if (i > 0 && s[i - 1].keyword == BK_V_DOT) continue;  // a member of that name, not the local
        const int32_t before = i > 0 ? s[i - 1].keyword : 0;
        const int32_t after = i + 1 < s.size() ? s[i + 1].keyword : 0;
        if (after == BK_V_CLIP_L || after == BK_V_DOT || after == BK_V_IS || before == BK_V_IS ||
            before == BK_NEW || before == BK_AS || before == BK_EACH) {
            reject(w.hash);
        }
    }
}

// A local keeps numbers: what typed arithmetic of literals makes, a Double from / or ^ or from arithmetic
// beside a Double, another such local alone, or + - * of such locals and whole literals (also a unary
// minus of one), which the generated code works out from their numbers. Arithmetic of other Variants
// makes whatever the values they hold give: such a local stays a Variant.
bool LookOver::storesNumber(const Statement& s, size_t from, size_t to, int32_t target) {
    if (from >= to) return false;
    const auto isLocal = [&](const Word& w) { return w.name && variantLocals_.count(w.hash) != 0; };
    const auto isWhole = [&](const Word& w) {
        size_t at = 0;
        Statement one{w};
        operands_ = 0;
        return w.number && operand(one, at, 1) == Made::Integer;
    };
    // (an Integer, Long or Double local or parameter beside such a local is taken as it is)
    const auto isTyped = [&](const Word& w) { return w.name && typedNumbers_.count(w.hash) != 0; };
    const bool twoSides = to - from == 3 && (s[from + 1].keyword == BK_V_PLUS || s[from + 1].keyword == BK_V_MINUS ||
                                             s[from + 1].keyword == BK_V_TIMES);
    if (twoSides && (isLocal(s[from]) || isLocal(s[from + 2])) &&
        (isLocal(s[from]) || isWhole(s[from]) || isTyped(s[from])) &&
        (isLocal(s[from + 2]) || isWhole(s[from + 2]) || isTyped(s[from + 2]))) {
        for (size_t i : {from, from + 2}) {
            if (isLocal(s[i])) copies_.emplace_back(target, s[i].hash);
        }
        return true;
    }
    if (to - from == 2 && s[from].keyword == BK_V_MINUS && isLocal(s[from + 1])) {
        copies_.emplace_back(target, s[from + 1].hash);
        return true;
    }
    // - or * of Variants (array elements, parameters, locals) or a whole literal beside one: the generated
    // code works out the kind, number and whole number of the Variant minus or times would make. (+ is
    // left out: it joins texts.)
    {
        size_t at = from;
        operands_ = 0;
        const Made left = operand(s, at, to);
        if (at < to && (s[at].keyword == BK_V_MINUS || s[at].keyword == BK_V_TIMES)) {
            ++at;
            const Made right = operand(s, at, to);
            const auto fits = [](Made m) { return m == Made::Variant || m == Made::Integer; };
            if (at == to && fits(left) && fits(right) && (left == Made::Variant || right == Made::Variant)) return true;
        }
    }
    operands_ = 0;
    lone_ = 0;
    size_t at = from;
    const Made made = sum(s, at, to);
    if (at != to) return false;
    if (made == Made::Integer || made == Made::Double) return true;
    if (made != Made::Variant || operands_ != 1 || lone_ == 0) return false;
    copies_.emplace_back(target, lone_);
    return true;
}

bool LookOver::isWholeLiteral(const Statement& s, size_t from, size_t to) {
    if (to > from && s[from].keyword == BK_V_MINUS) ++from;
    if (to != from + 1 || !s[from].number) return false;
    Statement one{s[from]};
    size_t at = 0;
    operands_ = 0;
    return operand(one, at, 1) == Made::Integer;
}

// Such a local holds Empty, an Integer or a Long, never a fraction, and moves by one at a time from a
// value of the Integer's range: it would take 2^63 steps to leave the Long's, so + and - of it and a whole
// number are its whole numbers' at once (see storeLocal).
bool LookOver::wholeStore(const Statement& s, size_t from, size_t to, int32_t target, bool forStart) {
    const auto isLocal = [&](const Word& w) { return w.name && variantLocals_.count(w.hash) != 0; };
    const auto isOne = [](const Word& w) { return w.number && w.text == "1"; };
    if (isWholeLiteral(s, from, to)) return true;
    int32_t source = 0;
    if (to == from + 1 && isLocal(s[from]) && !forStart) {
        source = s[from].hash;
    } else if (to == from + 3 && (s[from + 1].keyword == BK_V_PLUS || s[from + 1].keyword == BK_V_MINUS) &&
               isLocal(s[from]) && isOne(s[from + 2])) {
        source = s[from].hash;
    } else if (to == from + 3 && s[from + 1].keyword == BK_V_PLUS && isOne(s[from]) && isLocal(s[from + 2])) {
        source = s[from + 2].hash;
    } else {
        return false;
    }
    countedFrom_.emplace_back(target, source);
    return true;
}

bool LookOver::wholeEnd(const Statement& s, size_t from, size_t to, int32_t target) {
    const auto isLocal = [&](const Word& w) { return w.name && variantLocals_.count(w.hash) != 0; };
    if (isWholeLiteral(s, from, to)) return true;
    if (to == from + 1 && s[from].name && typedWholes_.count(s[from].hash)) return true;
    size_t local = to;
    if (to == from + 1) {
        local = from;
    } else if (to == from + 3 && (s[from + 1].keyword == BK_V_PLUS || s[from + 1].keyword == BK_V_MINUS)) {
        if (isWholeLiteral(s, from + 2, to)) local = from;
        else if (s[from + 1].keyword == BK_V_PLUS && isWholeLiteral(s, from, from + 1)) local = from + 2;
    }
    if (local == to || !isLocal(s[local])) return false;
    countedFrom_.emplace_back(target, s[local].hash);
    return true;
}

namespace {

using Made = LookOver::Made;

Made arithmeticOf(Made a, Made b) {
    if (a == Made::Unknown || b == Made::Unknown) return Made::Unknown;
    if (a == Made::Double || b == Made::Double) return Made::Double;
    if (a == Made::Integer && b == Made::Integer) return Made::Integer;
    return Made::Variant;
}

// / and ^ make a Double, of whole numbers too.
Made fractionOf(Made a, Made b) {
    if (a == Made::Unknown || b == Made::Unknown) return Made::Unknown;
    return Made::Double;
}

}  // namespace

LookOver::Made LookOver::sum(const Statement& s, size_t& at, size_t to) {
    Made made = product(s, at, to);
    while (at < to && (s[at].keyword == BK_V_PLUS || s[at].keyword == BK_V_MINUS)) {
        ++at;
        made = arithmeticOf(made, product(s, at, to));
    }
    return made;
}

LookOver::Made LookOver::product(const Statement& s, size_t& at, size_t to) {
    Made made = negated(s, at, to);
    while (at < to && (s[at].keyword == BK_V_TIMES || s[at].keyword == BK_V_OVER)) {
        const bool times = s[at].keyword == BK_V_TIMES;
        ++at;
        const Made right = negated(s, at, to);
        made = times ? arithmeticOf(made, right) : fractionOf(made, right);
    }
    return made;
}

// A unary minus multiplies by the Integer -1.
LookOver::Made LookOver::negated(const Statement& s, size_t& at, size_t to) {
    if (at < to && s[at].keyword == BK_V_MINUS) {
        ++at;
        return arithmeticOf(Made::Integer, negated(s, at, to));
    }
    return power(s, at, to);
}

LookOver::Made LookOver::power(const Statement& s, size_t& at, size_t to) {
    Made made = operand(s, at, to);
    while (at < to && s[at].keyword == BK_V_PWROF) {
        ++at;
        if (at < to && s[at].keyword == BK_V_MINUS) ++at;
        made = fractionOf(made, operand(s, at, to));
    }
    return made;
}

LookOver::Made LookOver::operand(const Statement& s, size_t& at, size_t to) {
    if (at >= to) return Made::Unknown;
    const Word& w = s[at];
    if (w.keyword == BK_V_CLIP_L) {
        ++at;
        const Made made = sum(s, at, to);
        if (at >= to || s[at].keyword != BK_V_CLIP_R) return Made::Unknown;
        ++at;
        return made;
    }
    ++operands_;
    ++at;
    if (w.number) {
        if (!isPlainNumber(w.text)) return Made::Unknown;
        // Whole numbers beyond the Integer range are Doubles.
        const bool whole = w.text.find('.') == std::string_view::npos &&
                           (w.text.size() < 10 || (w.text.size() == 10 && w.text <= "2147483647"));
        return whole ? Made::Integer : Made::Double;
    }
    if (!w.name) return Made::Unknown;
    if (at < to && s[at].keyword == BK_V_CLIP_L) {
        if (!variantArrays_.count(w.hash)) return Made::Unknown;
        at = skipParens(s, at);
        return Made::Variant;
    }
    if (variantLocals_.count(w.hash)) {
        lone_ = w.hash;
        return Made::Variant;
    }
    return variantParams_.count(w.hash) ? Made::Variant : Made::Unknown;
}

// ---- rewriting the code just emitted --------------------------------------------------------------

Local* localOf(cSrcHandler& h, jVariable& var) {
    if (!current || METHOD(h) != current->method) return nullptr;
    auto found = current->locals.find(&var);
    if (found != current->locals.end()) return &found->second;
    if (var.bStatic || var.Index < current->firstLocalSlot) return nullptr;
    JVarType t = var.getVarStruct();
    if (t.Typ != JVariant || t.iAryDim >= 0 || !current->names.count(getHash(var.CPName()))) return nullptr;
    Local local;
    local.number = declareHelperLocal(*current->method, makeVarType(JDouble));
    local.kind = declareHelperLocal(*current->method, makeVarType(JInteger));
    local.whole = declareHelperLocal(*current->method, makeVarType(JLong));
    if (!local.number || !local.kind || !local.whole) return nullptr;
    local.counted = current->counted.count(getHash(var.CPName())) != 0;
    return &current->locals.emplace(&var, local).first->second;
}

int32_t variantMethod(cSrcHandler& h, const char* name, const std::string& descriptor) {
    return POOL(h).addItemMethod(name, descriptor, kClassVariant);
}

// The stack slots a descriptor's parameters take and its result gives.
std::pair<int, int> slotsOf(std::string_view descriptor) {
    int taken = 0;
    size_t i = 1;
    while (i < descriptor.size() && descriptor[i] != ')') {
        const char c = descriptor[i];
        taken += c == 'J' || c == 'D' ? 2 : 1;
        if (c == 'L') i = descriptor.find(';', i);
        ++i;
    }
    const char result = i + 1 < descriptor.size() ? descriptor[i + 1] : 'V';
    return {taken, result == 'V' ? 0 : result == 'J' || result == 'D' ? 2 : 1};
}

// A helper of VBVariant that only works out a value from its arguments (an error it may raise, the
// number's helper raises too), noted so that a call whose value no code reads can be left out.
int32_t pureMethod(cSrcHandler& h, const char* name, const std::string& descriptor) {
    const int32_t index = variantMethod(h, name, descriptor);
    if (current) current->pureCalls.emplace(index, slotsOf(descriptor));
    return index;
}

int32_t boxIndex(cSrcHandler& h) {
    return variantMethod(h, "box", std::string("(DIJ)") + kVariantDescriptor);
}

int32_t valueOfIntIndex(cSrcHandler& h) {
    return variantMethod(h, "valueOf", std::string("(I)") + kVariantDescriptor);
}

// The local slot a load or store of one of the families reaches; -1 for another instruction.
int32_t slotOf(const ASMItem& item, int32_t shortBase, int32_t general) {
    if (item.Code >= shortBase && item.Code < shortBase + 4) return item.Code - shortBase;
    if (item.Code == general) return item.Param1;
    return -1;
}

constexpr size_t kReadSize = 4;  // number, kind, whole, box

// The unboxed local whose read (number, kind, whole, box) the items from `at` are; null for other code.
const Local* readAt(cSrcHandler& h, const std::vector<ASMItem>& items, size_t at) {
    if (!current || at + kReadSize > items.size()) return nullptr;
    const int32_t number = slotOf(items[at], DLOAD_0, DLOAD);
    const int32_t kind = slotOf(items[at + 1], ILOAD_0, ILOAD);
    const int32_t whole = slotOf(items[at + 2], LLOAD_0, LLOAD);
    if (number < 0 || kind < 0 || whole < 0 || items[at + 3].Code != INVOKESTATIC) return nullptr;
    if (items[at + 3].Param1 != boxIndex(h)) return nullptr;
    for (const auto& [var, local] : current->locals) {
        if (local.number->Index == number && local.kind->Index == kind && local.whole->Index == whole) return &local;
    }
    return nullptr;
}

bool isReadAt(cSrcHandler& h, const std::vector<ASMItem>& items, size_t at) { return readAt(h, items, at) != nullptr; }

// An Integer, Long or Double given by one instruction: a constant or a typed local's load (its kind).
int32_t typedKindOf(const ASMItem& item) {
    const int c = item.Code;
    if ((c >= ICONST_M1 && c <= ICONST_5) || c == BIPUSH || c == SIPUSH || c == LDC || c == LDC_W || c == ILOAD ||
        (c >= ILOAD_0 && c <= ILOAD_3)) {
        return kKindInteger;
    }
    if (c == LCONST_0 || c == LCONST_1 || c == LLOAD || (c >= LLOAD_0 && c <= LLOAD_3)) return kKindLong;
    if (c == DCONST_0 || c == DCONST_1 || c == DLOAD || (c >= DLOAD_0 && c <= DLOAD_3)) return kKindDouble;
    return -1;
}

// One side of + - * on unboxed numbers: a read of such a local, or an Integer, Long or Double (a constant
// or a typed local) made a Variant.
struct Side {
    std::vector<ASMItem> read;  // the read's three loads (number, kind, whole), or the typed value's load
    bool constant = false;      // a typed value
    int32_t kind = 0;           // its kind
    bool counted = false;       // a read of a local counted by one
};

// The side whose code ends just before `end`; false when it is neither form.
bool sideBefore(cSrcHandler& h, const std::vector<ASMItem>& items, size_t end, Side& side, size_t& start) {
    if (end >= 2 && items[end - 1].Code == INVOKESTATIC) {
        const int32_t kind = typedKindOf(items[end - 2]);
        const char* made = kind == kKindInteger ? "(I)" : kind == kKindLong ? "(J)" : "(D)";
        if (kind >= 0 && items[end - 1].Param1 == variantMethod(h, "valueOf", std::string(made) + kVariantDescriptor)) {
            side.constant = true;
            side.kind = kind;
            side.read = {items[end - 2]};
            start = end - 2;
            return true;
        }
    }
    if (const Local* local = end >= kReadSize ? readAt(h, items, end - kReadSize) : nullptr) {
        side.constant = false;
        side.counted = local->counted;
        side.read.assign(items.begin() + static_cast<std::ptrdiff_t>(end - kReadSize),
                         items.begin() + static_cast<std::ptrdiff_t>(end - 1));
        start = end - kReadSize;
        return true;
    }
    return false;
}

// + - * of two unboxed sides just emitted (VBVariant.plus, minus or times of them, at least one a read).
struct Arithmetic {
    int32_t op = 0;  // VBVariant.OP_*
    Side left;
    Side right;
    size_t start = 0;  // the first item of the left side
};

bool arithmeticAtEnd(cSrcHandler& h, const std::vector<ASMItem>& items, Arithmetic& a) {
    if (!current || items.empty() || items.back().Code != INVOKESTATIC) return false;
    const std::string descriptor = std::string("(") + kVariantDescriptor + kVariantDescriptor + ")" + kVariantDescriptor;
    constexpr const char* names[3] = {"plus", "minus", "times"};
    const int32_t called = items.back().Param1;
    a.op = -1;
    for (int32_t op = 0; op < 3; ++op) {
        if (called == variantMethod(h, names[op], descriptor)) a.op = op;
    }
    size_t rightStart = 0;
    if (a.op < 0 || !sideBefore(h, items, items.size() - 1, a.right, rightStart)) return false;
    if (!sideBefore(h, items, rightStart, a.left, a.start)) return false;
    return !a.left.constant || !a.right.constant;
}

void emitItem(cSrcHandler& h, const ASMItem& item) { emit(h, item.Code, item.Param1, item.Param2); }

void emitAll(cSrcHandler& h, const std::vector<tr::Instr>& list) {
    for (const tr::Instr& i : list) emit(h, i.code, i.param);
}

// Loads of a side as the helpers take it: its kind, its number and its whole value, as asked. (A Double's
// whole number is read by no helper.)
void emitSide(cSrcHandler& h, const Side& s, bool kind, bool number, bool whole) {
    if (kind) {
        if (s.constant) emit(h, ICONST_0 + s.kind);
        else emitItem(h, s.read[1]);
    }
    if (number) {
        emitItem(h, s.read[0]);
        if (s.constant && s.kind == kKindInteger) emit(h, I2D);
        if (s.constant && s.kind == kKindLong) emit(h, L2D);
    }
    if (whole) {
        if (s.constant && s.kind == kKindDouble) {
            emit(h, LCONST_0);
        } else {
            emitItem(h, s.read[s.constant ? 0 : 2]);
            if (s.constant && s.kind == kKindInteger) emit(h, I2L);
        }
    }
}

// Whether the arithmetic is + or - of locals counted by one and Integers: its whole number is the sides'
// (no Long's end is near), its kind an Integer, or a Long when the Integer does not hold it or a side is one.
bool isCounting(const Arithmetic& a) {
    const auto whole = [](const Side& s) { return s.constant ? s.kind == kKindInteger : s.counted; };
    return a.op != 2 && whole(a.left) && whole(a.right);
}

// The whole number of such arithmetic.
void emitCountedWhole(cSrcHandler& h, const Arithmetic& a) {
    emitSide(h, a.left, false, false, true);
    emitSide(h, a.right, false, false, true);
    emit(h, a.op == 0 ? LADD : LSUB);
}

// The slot of a side's kind; -1 for a typed value.
int32_t kindSlot(const Side& s) { return s.constant ? -1 : slotOf(s.read[1], ILOAD_0, ILOAD); }

// The kind of a whole number `whole` (the local just stored) after such arithmetic or a count by one:
// Empty and Integer count as Integer; a Long stays one. (The kinds are Empty 0, Integer 2, Long 3: or'ed
// with 2 they give the wider of Integer and what they were, or'ed with 1 a Long.)
void emitCountedKind(cSrcHandler& h, std::initializer_list<int32_t> kinds, int32_t whole) {
    emit(h, ICONST_0 + kKindInteger);
    for (int32_t kind : kinds) {
        if (kind < 0) continue;  // an Integer
        emitAll(h, tr::localLoad(JInteger, -1, kind));
        emit(h, IOR);
    }
    emitAll(h, tr::localLoad(JLong, -1, whole));
    emit(h, DUP2);
    emit(h, L2I);
    emit(h, I2L);
    emit(h, LCMP);  // 0 when the Integer holds it, else 1 or -1: 1 once and'ed with 1
    emit(h, ICONST_1);
    emit(h, IAND);
    emit(h, IOR);
}

// The double the arithmetic makes (VBVariant.numberOf), in place of its Variant.
void emitNumber(cSrcHandler& h, const Arithmetic& a) {
    emit(h, ICONST_0 + a.op);
    emitSide(h, a.left, true, true, true);
    emitSide(h, a.right, true, true, true);
    emit(h, INVOKESTATIC, pureMethod(h, "numberOf", "(IIDJIDJ)D"));
}

// The same where the number is read at once (compared, an index, a bound): a sum or difference of Integers
// (or Empty) is their numbers' at once, the helper is called for every other pair. (Of the kinds, only
// Empty and Integer give an Integer or less when or'ed together.)
void emitNumberRead(cSrcHandler& h, const Arithmetic& a) {
    if (isCounting(a)) {
        emitSide(h, a.left, false, true, false);
        emitSide(h, a.right, false, true, false);
        emit(h, a.op == 0 ? DADD : DSUB);
        return;
    }
    jMethod* m = METHOD(h);
    const auto integerOrLess = [](const Side& s) { return s.constant && s.kind == kKindInteger; };
    const bool typedWider = (a.left.constant && !integerOrLess(a.left)) || (a.right.constant && !integerOrLess(a.right));
    if (!m || a.op == 2 || typedWider) {
        emitNumber(h, a);
        return;
    }
    const int32_t other = m->getNextFreeLabel();
    const int32_t done = m->getNextFreeLabel();
    bool first = true;
    for (const Side* s : {&a.left, &a.right}) {
        if (s->constant) continue;  // an Integer
        emitSide(h, *s, true, false, false);
        if (!first) emit(h, IOR);
        first = false;
    }
    emit(h, ICONST_0 + kKindInteger);
    emit(h, OWNCODE_IF_GR, other);
    emitSide(h, a.left, false, true, false);
    emitSide(h, a.right, false, true, false);
    emit(h, a.op == 0 ? DADD : DSUB);
    emit(h, OWNCODE_GOTO, done);
    emit(h, OWNCODE_LABEL, other);
    emitNumber(h, a);
    emit(h, OWNCODE_LABEL, done);
}

// ---- leaving out kinds and whole numbers no code reads -----------------------------------------------
//
// Most such locals are only compared or used as indexes: their number is read, their kind and whole
// number never. Once the procedure is translated, the stores of those two (and the code that made the
// stored value) are taken out again, so that a loop does not work them out at every turn.

// The slot and size (1 or 2) an instruction of a family reaches: `general` is its first opcode with the slot
// as operand (ILOAD, ISTORE), `short0` its first with the slot in the opcode; both go I L F D A.
bool slotOfFamily(const ASMItem& item, int general, int short0, int32_t& slot, int& size) {
    const int c = item.Code;
    int family = -1;
    if (c >= general && c < general + 5) {
        family = c - general;
        slot = item.Param1;
    } else if (c >= short0 && c < short0 + 20) {
        family = (c - short0) / 4;
        slot = (c - short0) % 4;
    }
    size = family == 1 || family == 3 ? 2 : 1;
    return family >= 0;
}

// The slot and size a load reads; false for any other instruction.
bool loadedSlot(const ASMItem& item, int32_t& slot, int& size) {
    if (slotOfFamily(item, ILOAD, ILOAD_0, slot, size)) return true;
    if (item.Code != IINC && item.Code != RET) return false;
    slot = item.Param1;
    size = 1;
    return true;
}

// The slot and size a store writes; false for any other instruction.
bool storedSlot(const ASMItem& item, int32_t& slot, int& size) { return slotOfFamily(item, ISTORE, ISTORE_0, slot, size); }

// The stack slots an instruction takes and gives, for the few that stand between a value and its store
// here; false for any other. `pure`: the instruction only makes a value (no store).
bool effectOf(const Plan& plan, const ASMItem& item, int& taken, int& given, bool& pure) {
    int32_t slot = 0;
    int size = 0;
    pure = true;
    taken = 0;
    const int c = item.Code;
    if (c != IINC && c != RET && loadedSlot(item, slot, size)) {
        given = size;
        return true;
    }
    if (storedSlot(item, slot, size)) {
        taken = size;
        given = 0;
        pure = false;
        return true;
    }
    switch (c) {
    case ICONST_M1: case ICONST_0: case ICONST_1: case ICONST_2: case ICONST_3: case ICONST_4: case ICONST_5:
    case BIPUSH: case SIPUSH: case LDC: case LDC_W:
        given = 1;
        return true;
    case LCONST_0: case LCONST_1: case DCONST_0: case DCONST_1: case LDC2_W:
        given = 2;
        return true;
    case I2L: case I2D:
        taken = 1;
        given = 2;
        return true;
    case L2D: case D2L:
        taken = 2;
        given = 2;
        return true;
    case L2I:
        taken = 2;
        given = 1;
        return true;
    case IAND: case IOR:
        taken = 2;
        given = 1;
        return true;
    case LADD: case LSUB:
        taken = 4;
        given = 2;
        return true;
    case LCMP:
        taken = 4;
        given = 1;
        return true;
    case INVOKESTATIC: {
        auto found = plan.pureCalls.find(item.Param1);
        if (found == plan.pureCalls.end()) return false;
        taken = found->second.first;
        given = found->second.second;
        return true;
    }
    default: return false;
    }
}

// Takes out the store at `at` (size slots) with the code that made its value: the items are marked in
// `gone`. False when that code is not plainly a value made for this store alone.
bool dropStore(const Plan& plan, const std::vector<ASMItem>& items, std::vector<char>& gone, size_t at, int size) {
    const auto before = [&](size_t i) -> std::ptrdiff_t {
        while (i-- > 0) {
            if (!gone[i]) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    };
    // Back from the store to the instruction that gave its value, past those that only work above it.
    int above = 0;
    std::ptrdiff_t maker = before(at);
    for (; maker >= 0; maker = before(static_cast<size_t>(maker))) {
        const ASMItem& item = items[static_cast<size_t>(maker)];
        if (above == 0 && ((item.Code == DUP && size == 1) || (item.Code == DUP2 && size == 2))) {
            gone[static_cast<size_t>(maker)] = 1;  // the copy only
            gone[at] = 1;
            return true;
        }
        int taken = 0, given = 0;
        bool pure = true;
        if (!effectOf(plan, item, taken, given, pure)) return false;
        if (given <= above) {
            above += taken - given;
            continue;
        }
        if (above != 0 || given != size || !pure) return false;
        break;
    }
    if (maker < 0) return false;
    // The maker's arguments: values made right before it by instructions that only make values.
    std::vector<size_t> range{static_cast<size_t>(maker)};
    int taken = 0, given = 0;
    bool pure = true;
    effectOf(plan, items[static_cast<size_t>(maker)], taken, given, pure);
    int needed = taken;
    for (std::ptrdiff_t i = before(static_cast<size_t>(maker)); needed > 0; i = before(static_cast<size_t>(i))) {
        if (i < 0) return false;
        const ASMItem& item = items[static_cast<size_t>(i)];
        if (item.Code == DUP || item.Code == DUP2) {
            // (the copy is the argument; what it copies stays for its own reader)
            const int copy = item.Code == DUP ? 1 : 2;
            if (needed < copy) return false;
            needed -= copy;
            range.push_back(static_cast<size_t>(i));
            continue;
        }
        if (!effectOf(plan, item, taken, given, pure) || !pure || given > needed) return false;
        needed += taken - given;
        range.push_back(static_cast<size_t>(i));
    }
    for (size_t i : range) gone[i] = 1;
    gone[at] = 1;
    return true;
}

// Takes out the stores into the slots `unread` (with the code that made their values); false when there
// are none.
bool dropStores(const Plan& plan, std::vector<ASMItem>& items, const std::unordered_set<int32_t>& unread) {
    std::vector<char> gone(items.size(), 0);
    bool changed = false;
    for (size_t at = items.size(); at-- > 0;) {
        int32_t slot = 0;
        int size = 0;
        if (gone[at] || !storedSlot(items[at], slot, size) || !unread.count(slot)) continue;
        changed = true;
        if (dropStore(plan, items, gone, at, size)) continue;
        // The value stays made (it is not plainly this store's alone): only the store goes.
        items[at].Code = static_cast<uint8_t>(size == 2 ? POP2 : POP);
        items[at].Param1 = 0;
    }
    if (!changed) return false;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!gone[i]) items[kept++] = items[i];
    }
    items.resize(kept);
    return true;
}

// A kind or whole number read only to work out its own next value (a counter's at each step) is unread too:
// the slots whose every load makes a value stored into one of them, found by taking out the others until
// none is left. Their stores go with the code that made them; when a load of them would stay, nothing goes.
void leaveOutReadOnlyForThemselves(const Plan& plan, std::vector<ASMItem>& items) {
    std::unordered_set<int32_t> slots;
    for (const auto& [var, local] : plan.locals) {
        slots.insert(local.kind->Index);
        slots.insert(local.whole->Index);
    }
    const auto loadOf = [&](const ASMItem& item, int32_t& slot) {
        int size = 0;
        return item.Code != IINC && loadedSlot(item, slot, size) && slots.count(slot) != 0;
    };
    bool anyLoad = false;
    for (bool changed = true; changed && !slots.empty();) {
        changed = false;
        anyLoad = false;
        // The items that make a value stored into one of the slots, marked as taking the stores out would.
        std::vector<char> making(items.size(), 0);
        for (size_t at = items.size(); at-- > 0;) {
            int32_t slot = 0;
            int size = 0;
            if (making[at] || !storedSlot(items[at], slot, size) || !slots.count(slot)) continue;
            dropStore(plan, items, making, at, size);
        }
        for (size_t at = 0; at < items.size(); ++at) {
            int32_t slot = 0;
            if (!loadOf(items[at], slot)) continue;
            anyLoad = true;
            if (!making[at]) {
                slots.erase(slot);
                changed = true;
            }
        }
    }
    if (slots.empty() || !anyLoad) return;  // (slots no code loads go in leaveOutUnread's rounds)
    std::vector<ASMItem> kept = items;
    dropStores(plan, items, slots);
    for (const ASMItem& item : items) {
        int32_t slot = 0;
        if (loadOf(item, slot)) {
            items = std::move(kept);
            return;
        }
    }
}

void leaveOutUnread(const Plan& plan, std::vector<ASMItem>& items) {
    leaveOutReadOnlyForThemselves(plan, items);
    // Each round may leave more unread (a copy's loads of another local's kind go with its stores).
    for (int round = 0; round < 8; ++round) {
        std::unordered_set<int32_t> read;
        for (const ASMItem& item : items) {
            int32_t slot = 0;
            int size = 0;
            if (!loadedSlot(item, slot, size)) continue;
            read.insert(slot);
            if (size == 2) read.insert(slot + 1);
        }
        std::unordered_set<int32_t> unread;
        for (const auto& [var, local] : plan.locals) {
            if (!read.count(local.kind->Index)) unread.insert(local.kind->Index);
            const int32_t whole = local.whole->Index;
            if (!read.count(whole) && !read.count(whole + 1)) unread.insert(whole);
        }
        if (unread.empty() || !dropStores(plan, items, unread)) return;
    }
}

}  // namespace

void MethodScope::finish(cSrcHandler& h) {
    if (!active_ || !current || current->locals.empty()) return;
    cAsmHandler* asmHandler = h.asmHandler();
    if (!asmHandler || asmHandler->depth() != 1) return;
    std::vector<ASMItem>* items = asmHandler->currentItems();
    if (items) leaveOutUnread(*current, *items);
}

MethodScope::MethodScope(cSrcHandler& h, jMethod& m) {
    const ClassfileEnvironment& env = classfileEnvironment();
    if (env.ideMode || env.editorAnalysis || !h.src || h.src->isWatchModeActive() || m.EndSrcLine <= 0) return;
    // Under Option Strict a Variant read as a number is refused; the rewrites must not hide that.
    jClassPtr cls = CLASS(h);
    if (!cls || cls->bOptionStrict) return;
    LookOver look(*h.src, m);
    std::unordered_set<int32_t> names = look.run();
    if (names.empty()) return;
    auto* plan = new Plan;
    plan->method = &m;
    plan->names = std::move(names);
    plan->counted = look.counted();
    plan->firstLocalSlot = m.bStatic ? 0 : 1;
    for (const JVarType& t : m.getParamAsVarType()) plan->firstLocalSlot += tr::slotSize(t.Typ, t.iAryDim);
    previous_ = current;
    current = plan;
    active_ = true;
}

MethodScope::~MethodScope() {
    if (!active_) return;
    delete current;
    current = static_cast<Plan*>(previous_);
}

bool holdsNumber(cSrcHandler& h, jVariable& var) { return localOf(h, var) != nullptr; }

bool pushKind(cSrcHandler& h, jVariable& var) {
    Local* local = localOf(h, var);
    if (!local) return false;
    emitAll(h, tr::localLoad(JInteger, -1, local->kind->Index));
    return true;
}

bool pushLocal(cSrcHandler& h, jVariable& var) {
    Local* local = localOf(h, var);
    if (!local) return false;
    emitAll(h, tr::localLoad(JDouble, -1, local->number->Index));
    emitAll(h, tr::localLoad(JInteger, -1, local->kind->Index));
    emitAll(h, tr::localLoad(JLong, -1, local->whole->Index));
    emit(h, INVOKESTATIC, boxIndex(h));
    return true;
}

bool stepCounter(cSrcHandler& h, jVariable& var, const jVariable& step, const jVariable& end) {
    Local* local = localOf(h, var);
    if (!local) return false;
    const auto load = [&](int typ, int32_t slot) { emitAll(h, tr::localLoad(typ, -1, slot)); };
    const auto store = [&](int typ, int32_t slot) { emitAll(h, tr::localStore(typ, -1, slot)); };
    if (local->counted) {
        // (stepped by 1 or -1 toward a whole end: it stays whole, an Integer while the Integer holds it)
        load(JLong, local->whole->Index);
        load(JDouble, step.Index);
        emit(h, D2L);
        emit(h, LADD);
        store(JLong, local->whole->Index);
        emitCountedKind(h, {local->kind->Index}, local->whole->Index);
        store(JInteger, local->kind->Index);
        load(JDouble, local->number->Index);
        load(JDouble, step.Index);
        emit(h, DADD);
        store(JDouble, local->number->Index);
        return true;
    }
    // The kind first, from the whole number before the step; the number last, from the kind and the whole
    // number after it.
    load(JInteger, local->kind->Index);
    load(JLong, local->whole->Index);
    load(JDouble, step.Index);
    load(JDouble, end.Index);
    emit(h, INVOKESTATIC, variantMethod(h, "countKind", "(IJDD)I"));
    store(JInteger, local->kind->Index);
    load(JLong, local->whole->Index);
    load(JDouble, step.Index);
    emit(h, D2L);
    emit(h, LADD);
    store(JLong, local->whole->Index);
    // Its number: a whole count's whole number, a Double's number stepped.
    const int32_t fraction = current->method->getNextFreeLabel();
    const int32_t done = current->method->getNextFreeLabel();
    load(JInteger, local->kind->Index);
    emit(h, ICONST_0 + kKindDouble);
    emit(h, OWNCODE_IF_GL, fraction);
    load(JLong, local->whole->Index);
    emit(h, L2D);
    emit(h, OWNCODE_GOTO, done);
    emit(h, OWNCODE_LABEL, fraction);
    load(JDouble, local->number->Index);
    load(JDouble, step.Index);
    emit(h, DADD);
    emit(h, OWNCODE_LABEL, done);
    store(JDouble, local->number->Index);
    return true;
}

bool stepWholeCounter(cSrcHandler& h, jVariable& var, const jVariable& step) {
    Local* local = localOf(h, var);
    if (!local) return false;
    emitAll(h, tr::localLoad(JLong, -1, local->whole->Index));
    emitAll(h, tr::localLoad(JLong, -1, step.Index));
    emit(h, LADD);
    emitAll(h, tr::localStore(JLong, -1, local->whole->Index));
    emitCountedKind(h, {local->kind->Index}, local->whole->Index);
    emitAll(h, tr::localStore(JInteger, -1, local->kind->Index));
    emitAll(h, tr::localLoad(JLong, -1, local->whole->Index));
    emit(h, L2D);
    emitAll(h, tr::localStore(JDouble, -1, local->number->Index));
    return true;
}

bool storeLocal(cSrcHandler& h, jVariable& var) {
    Local* local = localOf(h, var);
    if (!local) return false;
    cAsmHandler* asmHandler = h.asmHandler();
    std::vector<ASMItem>* items = asmHandler ? asmHandler->currentItems() : nullptr;
    if (!items) return true;  // nothing is emitted (the editor's analysis)
    const auto storeNumber = [&] { emitAll(h, tr::localStore(JDouble, -1, local->number->Index)); };
    const auto storeKind = [&] { emitAll(h, tr::localStore(JInteger, -1, local->kind->Index)); };
    const auto storeWhole = [&] { emitAll(h, tr::localStore(JLong, -1, local->whole->Index)); };
    const auto storeKindOf = [&](int32_t kind) {
        emit(h, ICONST_0 + kind);
        storeKind();
    };
    const size_t n = items->size();
    if (n >= kReadSize && isReadAt(h, *items, n - kReadSize)) {
        items->pop_back();
        storeWhole();
        storeKind();
        storeNumber();
        return true;
    }
    Arithmetic a;
    if (arithmeticAtEnd(h, *items, a)) {
        items->resize(a.start);
        if (isCounting(a)) {
            // The sides' kinds are read after the whole number is stored: that store changes no kind.
            emitCountedWhole(h, a);
            storeWhole();
            emitCountedKind(h, {kindSlot(a.left), kindSlot(a.right)}, local->whole->Index);
            storeKind();
            emitSide(h, a.left, false, true, false);
            emitSide(h, a.right, false, true, false);
            emit(h, a.op == 0 ? DADD : DSUB);
            storeNumber();
            return true;
        }
        // Kind, number and whole value are all worked out from the sides before any is stored: the
        // local may be one of them.
        emit(h, ICONST_0 + a.op);
        emitSide(h, a.left, true, false, true);
        emitSide(h, a.right, true, false, true);
        emit(h, INVOKESTATIC, pureMethod(h, "kindOf", "(IIJIJ)I"));
        emitNumber(h, a);
        emit(h, ICONST_0 + a.op);
        emitSide(h, a.left, true, false, true);
        emitSide(h, a.right, true, false, true);
        emit(h, INVOKESTATIC, pureMethod(h, "wholeOf", "(IIJIJ)J"));
        storeWhole();
        storeNumber();
        storeKind();
        return true;
    }
    if (n >= 1 && (*items)[n - 1].Code == INVOKESTATIC) {
        const int32_t called = (*items)[n - 1].Param1;
        if (called == variantMethod(h, "valueOf", std::string("(D)") + kVariantDescriptor)) {
            items->pop_back();
            storeNumber();
            storeKindOf(kKindDouble);
            return true;
        }
        if (called == valueOfIntIndex(h)) {
            items->pop_back();
            emit(h, DUP);
            emit(h, I2L);
            storeWhole();
            emit(h, I2D);
            storeNumber();
            storeKindOf(kKindInteger);
            return true;
        }
        if (called == variantMethod(h, "valueOf", std::string("(J)") + kVariantDescriptor)) {
            items->pop_back();
            emit(h, DUP2);
            storeWhole();
            emit(h, L2D);
            storeNumber();
            storeKindOf(kKindLong);
            return true;
        }
    }
    if (n >= 3 && (*items)[n - 3].Code == NEW && (*items)[n - 2].Code == DUP &&
        (*items)[n - 1].Code == INVOKESPECIAL &&
        (*items)[n - 3].Param1 == POOL(h).addItemClass(kClassVariant) &&
        (*items)[n - 1].Param1 == variantMethod(h, "<init>", "()V")) {
        items->resize(n - 3);
        emit(h, LCONST_0);
        storeWhole();
        emit(h, DCONST_0);
        storeNumber();
        storeKindOf(kKindEmpty);
        return true;
    }
    if (n >= 1 && (*items)[n - 1].Code == INVOKESTATIC) {
        // a - b or a * b of two Variants: their kind, number and whole number, without the Variant made.
        const std::string descriptor = std::string("(") + kVariantDescriptor + kVariantDescriptor + ")" + kVariantDescriptor;
        const int32_t called = (*items)[n - 1].Param1;
        const int32_t op = called == variantMethod(h, "minus", descriptor)   ? 1
                           : called == variantMethod(h, "times", descriptor) ? 2
                                                                               : -1;
        if (op > 0) {
            if (!current->left) current->left = declareHelperLocal(*current->method, makeVarType(JVariant));
            if (!current->right) current->right = declareHelperLocal(*current->method, makeVarType(JVariant));
            if (current->left && current->right) {
                items->pop_back();
                emitAll(h, tr::localStore(JVariant, -1, current->right->Index));
                emitAll(h, tr::localStore(JVariant, -1, current->left->Index));
                const std::string sides = std::string("(I") + kVariantDescriptor + kVariantDescriptor + ")";
                for (const char* result : {"I", "D", "J"}) {
                    emit(h, ICONST_0 + op);
                    emitAll(h, tr::localLoad(JVariant, -1, current->left->Index));
                    emitAll(h, tr::localLoad(JVariant, -1, current->right->Index));
                    const char* name = result[0] == 'I' ? "kindOf" : result[0] == 'D' ? "numberOf" : "wholeOf";
                    emit(h, INVOKESTATIC, pureMethod(h, name, sides + result));
                }
                storeWhole();
                storeNumber();
                storeKind();
                return true;
            }
        }
    }
    // The look-over lets only numbers reach such a local: anything else is a fault of the compiler.
    report(h, "GLOBAL::UNEXPECTED_ERROR", "UNBOXED VARIANT STORE " + var.CPName());
    return true;
}

bool convertRead(cSrcHandler& h, const JVarType& from, const JVarType& to) {
    if (!current || from.Typ != JVariant || from.iAryDim >= 0 || to.iAryDim >= 0) return false;
    if (to.Typ != JDouble && to.Typ != JInteger && to.Typ != JLong) return false;
    cAsmHandler* asmHandler = h.asmHandler();
    std::vector<ASMItem>* items = asmHandler ? asmHandler->currentItems() : nullptr;
    if (!items) return false;
    Arithmetic a;
    const bool read = items->size() >= kReadSize && isReadAt(h, *items, items->size() - kReadSize);
    if (to.Typ == JLong) {
        // (a counter counting in Long) the whole value the local keeps, without the Variant
        if (!read) return false;
        items->pop_back();
        emit(h, INVOKESTATIC, variantMethod(h, "toWhole", "(DIJ)J"));
        return true;
    }
    if (read) {
        items->resize(items->size() - (kReadSize - 1));
    } else if (arithmeticAtEnd(h, *items, a)) {
        items->resize(a.start);
        emitNumberRead(h, a);
    } else {
        return false;
    }
    if (to.Typ == JInteger) emit(h, INVOKESTATIC, variantMethod(h, "toIndex", "(D)I"));
    return true;
}

bool convertSubscript(cSrcHandler& h, const JVarType& from) {
    if (!current || from.Typ != JVariant || from.iAryDim >= 0) return false;
    cAsmHandler* asmHandler = h.asmHandler();
    std::vector<ASMItem>* items = asmHandler ? asmHandler->currentItems() : nullptr;
    if (!items) return false;
    Arithmetic a;
    if (items->size() >= kReadSize && isReadAt(h, *items, items->size() - kReadSize)) {
        items->resize(items->size() - (kReadSize - 1));
    } else if (arithmeticAtEnd(h, *items, a)) {
        items->resize(a.start);
        emitNumberRead(h, a);
    } else {
        return false;
    }
    emit(h, INVOKESTATIC, POOL(h).addItemMethod("subscript", "(D)I", kClassVBArray));
    return true;
}

bool isRead(cSrcHandler& h, const AsmList& code) {
    return code.ASMItems.size() == kReadSize && isReadAt(h, code.ASMItems, 0);
}

bool isTypedLoad(const AsmList& code) {
    return current && code.ASMItems.size() == 1 && typedKindOf(code.ASMItems[0]) >= 0;
}

}  // namespace zantro::unboxed
