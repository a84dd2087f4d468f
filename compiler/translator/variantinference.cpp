#include "compiler/translator/variantinference.h"

#include <algorithm>
#include <cctype>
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
constexpr int32_t kKindDouble = 5;

constexpr const char* kVariantDescriptor = "LVBA/VBVariant;";

struct Local {
    jVariablePtr number;
    jVariablePtr kind;
};

struct Plan {
    jMethod* method = nullptr;
    std::unordered_set<int32_t> names;  // name hashes of the locals kept unboxed
    std::unordered_map<const jVariable*, Local> locals;
    int32_t firstLocalSlot = 0;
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

// (Mod of a Variant is a Long, which such a local does not hold.)
bool isArithmetic(int32_t kw) {
    return kw == BK_V_PLUS || kw == BK_V_MINUS || kw == BK_V_TIMES || kw == BK_V_OVER || kw == BK_V_PWROF;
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

private:
    // Reads the statements of the lines from `first` on; with `dimsOnly` only the Dim lines at the top.
    // False for a procedure that must keep its Variants (On Error, Resume, Static).
    bool readStatements(int32_t first, bool dimsOnly);
    int32_t nextLine_ = 0;  // the first line not read yet
    void readDims(const Statement& s);
    void check(const Statement& s);
    void checkReads(const Statement& s, size_t from, size_t to);
    // Whether the words [from, to) assigned to a local certainly make a number of the Integer range or
    // a Double; a lone local read there is recorded as a dependency of `target`.
    bool storesNumber(const Statement& s, size_t from, size_t to, int32_t target);
    bool isCandidate(int32_t hash) const { return candidates_.count(hash) != 0; }
    void reject(int32_t hash) { candidates_.erase(hash); }

    cSrc& src_;
    jMethod& method_;
    std::vector<Statement> statements_;
    size_t bodyStart_ = 0;  // first statement behind the Dim lines at the top
    std::unordered_set<int32_t> candidates_;
    std::unordered_set<int32_t> variantArrays_;
    std::unordered_set<int32_t> arrays_;
    std::unordered_set<int32_t> variantParams_;
    std::vector<std::pair<int32_t, int32_t>> copies_;  // (target, source): target = source alone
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
void LookOver::readDims(const Statement& s) {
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
        if (next < s.size() && s[next].keyword == BK_AS) {
            variant = next + 1 < s.size() && s[next + 1].keyword == BK_X_Variant;
            next += 2;
        }
        while (next < s.size() && s[next].keyword != BK_V_COMMA) {
            plain = false;  // "= value", "New", a class after As ...
            ++next;
        }
        if (array) {
            arrays_.insert(hash);
            if (variant && plain) variantArrays_.insert(hash);
        } else if (variant && plain) {
            candidates_.insert(hash);
        }
        i = next + 1;
    }
}

std::unordered_set<int32_t> LookOver::run() {
    // Most procedures declare nothing untyped at their top: they are left at once.
    if (!readStatements(method_.StartSrcLine + 1, true)) return {};
    for (const Statement& s : statements_) readDims(s);
    if (candidates_.empty()) return {};
    bodyStart_ = statements_.size();
    if (!readStatements(nextLine_, false)) return {};
    for (const jVariablePtr& v : method_.getVarHash().items()) {
        if (!v || v->bStatic || v->Index < 0) continue;
        JVarType t = v->getVarStruct();
        if (t.Typ == JVariant && t.iAryDim < 0) variantParams_.insert(getHash(v->CPName()));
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

bool LookOver::storesNumber(const Statement& s, size_t from, size_t to, int32_t target) {
    if (from >= to) return false;
    bool anyOperator = false;
    bool needsOperator = false;
    bool division = false;
    bool anyVariant = false;
    int operands = 0;
    int32_t lone = 0;
    for (size_t i = from; i < to;) {
        const Word& w = s[i];
        if (w.keyword == BK_V_CLIP_L || w.keyword == BK_V_CLIP_R) {
            ++i;
            continue;
        }
        if (isArithmetic(w.keyword)) {
            anyOperator = true;
            division = division || w.keyword == BK_V_OVER;
            ++i;
            continue;
        }
        ++operands;
        if (w.number) {
            if (!isPlainNumber(w.text)) return false;
            ++i;
            continue;
        }
        if (!w.name) return false;
        const bool indexed = i + 1 < to && s[i + 1].keyword == BK_V_CLIP_L;
        if (indexed) {
            if (!variantArrays_.count(w.hash)) return false;
            needsOperator = true;
            anyVariant = true;
            i = skipParens(s, i + 1);
            continue;
        }
        anyVariant = true;
        if (isCandidate(w.hash)) {
            lone = w.hash;
        } else if (variantParams_.count(w.hash)) {
            needsOperator = true;
        } else {
            return false;
        }
        ++i;
    }
    if (operands == 0) return false;
    // Arithmetic with a Variant makes a Double, of Integers and Doubles an Integer or a Double; a division
    // of numbers alone may make a Single, which such a local does not hold.
    if (division && !anyVariant) return false;
    if (anyOperator) return true;
    if (needsOperator || operands != 1) return false;
    if (lone != 0) copies_.emplace_back(target, lone);
    return true;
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
    if (!local.number || !local.kind) return nullptr;
    return &current->locals.emplace(&var, local).first->second;
}

int32_t variantMethod(cSrcHandler& h, const char* name, const std::string& descriptor) {
    return POOL(h).addItemMethod(name, descriptor, kClassVariant);
}

int32_t boxIndex(cSrcHandler& h) {
    return variantMethod(h, "box", std::string("(DI)") + kVariantDescriptor);
}

// The local slot a load or store of one of the families reaches; -1 for another instruction.
int32_t slotOf(const ASMItem& item, int32_t shortBase, int32_t general) {
    if (item.Code >= shortBase && item.Code < shortBase + 4) return item.Code - shortBase;
    if (item.Code == general) return item.Param1;
    return -1;
}

// Whether the three items from `at` are a read of an unboxed local: number, kind, box.
bool isReadAt(cSrcHandler& h, const std::vector<ASMItem>& items, size_t at) {
    if (!current || at + 3 > items.size()) return false;
    const int32_t number = slotOf(items[at], DLOAD_0, DLOAD);
    const int32_t kind = slotOf(items[at + 1], ILOAD_0, ILOAD);
    if (number < 0 || kind < 0 || items[at + 2].Code != INVOKESTATIC) return false;
    bool ours = false;
    for (const auto& [var, local] : current->locals) {
        ours = ours || (local.number->Index == number && local.kind->Index == kind);
    }
    return ours && items[at + 2].Param1 == boxIndex(h);
}

void emitAll(cSrcHandler& h, const std::vector<tr::Instr>& list) {
    for (const tr::Instr& i : list) emit(h, i.code, i.param);
}

}  // namespace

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

bool pushLocal(cSrcHandler& h, jVariable& var) {
    Local* local = localOf(h, var);
    if (!local) return false;
    emitAll(h, tr::localLoad(JDouble, -1, local->number->Index));
    emitAll(h, tr::localLoad(JInteger, -1, local->kind->Index));
    emit(h, INVOKESTATIC, boxIndex(h));
    return true;
}

bool storeLocal(cSrcHandler& h, jVariable& var) {
    Local* local = localOf(h, var);
    if (!local) return false;
    cAsmHandler* asmHandler = h.asmHandler();
    std::vector<ASMItem>* items = asmHandler ? asmHandler->currentItems() : nullptr;
    if (!items) return true;  // nothing is emitted (the editor's analysis)
    const size_t n = items->size();
    int32_t kind = -1;
    bool convertInteger = false;
    if (n >= 3 && isReadAt(h, *items, n - 3)) {
        items->pop_back();
        emitAll(h, tr::localStore(JInteger, -1, local->kind->Index));
        emitAll(h, tr::localStore(JDouble, -1, local->number->Index));
        return true;
    }
    if (n >= 1 && (*items)[n - 1].Code == INVOKESTATIC) {
        const int32_t called = (*items)[n - 1].Param1;
        if (called == variantMethod(h, "valueOf", std::string("(D)") + kVariantDescriptor)) {
            kind = kKindDouble;
        } else if (called == variantMethod(h, "valueOf", std::string("(I)") + kVariantDescriptor)) {
            kind = kKindInteger;
            convertInteger = true;
        }
        if (kind >= 0) items->pop_back();
    }
    if (kind < 0 && n >= 3 && (*items)[n - 3].Code == NEW && (*items)[n - 2].Code == DUP &&
        (*items)[n - 1].Code == INVOKESPECIAL &&
        (*items)[n - 3].Param1 == POOL(h).addItemClass(kClassVariant) &&
        (*items)[n - 1].Param1 == variantMethod(h, "<init>", "()V")) {
        items->resize(n - 3);
        emit(h, DCONST_0);
        kind = kKindEmpty;
    }
    if (kind < 0) {
        // The look-over lets only numbers reach such a local: anything else is a fault of the compiler.
        report(h, "GLOBAL::UNEXPECTED_ERROR", "UNBOXED VARIANT STORE " + var.CPName());
        return true;
    }
    if (convertInteger) emit(h, I2D);
    emitAll(h, tr::localStore(JDouble, -1, local->number->Index));
    emit(h, ICONST_0 + kind);
    emitAll(h, tr::localStore(JInteger, -1, local->kind->Index));
    return true;
}

bool convertRead(cSrcHandler& h, const JVarType& from, const JVarType& to) {
    if (!current || from.Typ != JVariant || from.iAryDim >= 0 || to.iAryDim >= 0) return false;
    if (to.Typ != JDouble && to.Typ != JInteger) return false;
    cAsmHandler* asmHandler = h.asmHandler();
    std::vector<ASMItem>* items = asmHandler ? asmHandler->currentItems() : nullptr;
    if (!items || items->size() < 3 || !isReadAt(h, *items, items->size() - 3)) return false;
    items->resize(items->size() - 2);
    if (to.Typ == JInteger) emit(h, INVOKESTATIC, variantMethod(h, "toIndex", "(D)I"));
    return true;
}

bool convertSubscript(cSrcHandler& h, const JVarType& from) {
    if (!current || from.Typ != JVariant || from.iAryDim >= 0) return false;
    cAsmHandler* asmHandler = h.asmHandler();
    std::vector<ASMItem>* items = asmHandler ? asmHandler->currentItems() : nullptr;
    if (!items || items->size() < 3 || !isReadAt(h, *items, items->size() - 3)) return false;
    items->resize(items->size() - 2);
    emit(h, INVOKESTATIC, POOL(h).addItemMethod("subscript", "(D)I", kClassVBArray));
    return true;
}

bool isRead(cSrcHandler& h, const AsmList& code) {
    return code.ASMItems.size() == 3 && isReadAt(h, code.ASMItems, 0);
}

}  // namespace zantro::unboxed
