// If (block and single-line) and Select Case. Tests and bodies are compiled aside first; then the
// tests are placed one after the other, each jumping to its body, then the bodies in source order.
#include <cmath>

#include "compiler/context/keywords.h"
#include "compiler/translator/exprparser.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/nesting.h"
#include "compiler/translator/operatorcode.h"
#include "compiler/translator/translator.h"

namespace zantro {

namespace {

struct Branch {
    AsmList condition;
    JVarType conditionType;
    AsmList body;
    int32_t label = 0;
};

}  // namespace

void jExpression_Case::stepIfCase(cSrcHandler& Handler) {
    BlockNesting nesting(Handler);
    if (!nesting.ok()) return;
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    m->blocks().CaseDeep += 1;
    src.reduceWord(1);

    auto compileCondition = [&](Branch& b) {
        openAside(Handler);
        b.conditionType = ex_.myCalcExp.stepNext(Handler);
        b.condition = closeAside(Handler);
        if (src.getKeyWord() != BK_THEN) {
            report(Handler, "GLOBAL::EXPECTED", "Then");
        } else {
            src.reduceWord(1);
        }
    };

    std::vector<Branch> branches;
    Branch current;
    compileCondition(current);
    const bool block = src.getWordEOWReal();
    const int32_t endLabel = m->getNextFreeLabel();
    const int32_t level = m->setOffCodes(BK_C_ENDIF, BK_ELSE, BK_ELSEIF);
    bool elseSeen = false;
    Branch elseBody;
    int32_t elseLine = -1;
    while (true) {
        openAside(Handler);
        const int32_t bodyLabel = m->getNextFreeLabel();
        emit(Handler, OWNCODE_LABEL, bodyLabel);
        if (src.eof()) {
            closeAside(Handler);
            report(Handler, "GLOBAL::UNEXPECTED_ENDLINE");
            break;
        }
        if (block) {
            ex_.loopMethod(Handler);
        } else {
            const int32_t startLine = src.LineIndex();
            const int32_t startReal = src.RealLineIndex();
            // The body runs to the end of the source line (its ":"-separated statements) or to Else.
            while (true) {
                if (src.LineIndex() != startLine && src.RealLineIndex() != startReal) {
                    src.getPreLine();  // the next line belongs to the enclosing block
                    break;
                }
                if (src.getWordEOW()) {
                    if (!src.getNextLine(true)) break;
                    continue;
                }
                if (src.getKeyWord() == BK_ELSE) break;
                if (!ex_.stepMethod(Handler)) break;
                if (src.getKeyWord() == BK_ELSE) break;
                if (!src.getWordEOW()) {
                    closeAside(Handler);
                    report(Handler, "GLOBAL::EXPECTED_INSTRUCTIONEND");
                    return;
                }
            }
        }
        emit(Handler, OWNCODE_GOTO, endLabel);
        AsmList body = closeAside(Handler);
        if (elseSeen) {
            elseBody.body = std::move(body);
            elseBody.label = bodyLabel;
        } else {
            current.body = std::move(body);
            current.label = bodyLabel;
            branches.push_back(std::move(current));
            current = Branch{};
        }
        const int32_t kw = src.getKeyWord();
        if (kw == BK_ELSE) {
            elseLine = src.getLineNumber();
            if (!elseSeen) {
                elseSeen = true;
                src.reduceWord(1);
            } else {
                report(Handler, "GLOBAL::UNEXPECTED_ELSE");
                break;
            }
            continue;
        }
        if (kw == BK_ELSEIF) {
            if (elseSeen) {
                report(Handler, "GLOBAL::UNEXPECTED_ELSEIF");
                break;
            }
            src.reduceWord(1);
            compileCondition(current);
            continue;
        }
        if (kw == BK_IF && block) {
            src.reduceWord(1);
            break;
        }
        if (block) report(Handler, "GLOBAL::EXPECTED", "End If");
        break;
    }
    if (src.eof() && block) {
        report(Handler, "GLOBAL::UNEXPECTED_END");
    } else {
        for (Branch& b : branches) {
            emitList(Handler, b.condition);
            ex_.myCalcExp.pushConditionTest(Handler, b.conditionType);
            emitAtLine(Handler, OWNCODE_IF_UG_0, b.label, Handler.getLastLineNrByAsm(b.condition));
        }
        if (elseSeen) {
            emitAtLine(Handler, OWNCODE_GOTO, elseBody.label, elseLine);
        } else {
            emit(Handler, OWNCODE_GOTO, endLabel);
        }
        for (Branch& b : branches) emitList(Handler, b.body);
        if (elseSeen) emitList(Handler, elseBody.body);
        emit(Handler, OWNCODE_LABEL, endLabel);
    }
    m->resetOffCodes(level);
    m->blocks().CaseDeep -= 1;
}

namespace {

// One comparison of the selector with a value: the selector's conversion into the type both are
// compared in (empty when it is compared as it is), the value with its conversion, the comparison.
struct CaseComparison {
    AsmList selector;
    AsmList value;
    AsmList compare;
    bool ofJavaValue = false;  // compares the Variant holding a selector from Java
};

struct CaseTest {
    CaseComparison lower;  // the value, or the lower bound of a range
    CaseComparison upper;  // the upper bound of a range
    bool range = false;
};

struct Clause {
    std::vector<CaseTest> tests;
    AsmList body;
    int32_t label = 0;
};

bool isNumberType(const JVarType& t) {
    if (t.iAryDim >= 0) return false;
    switch (t.Typ) {
    case JByte: case JInteger: case JLong: case JSingle: case JDouble: case JCurrency: return true;
    default: return false;
    }
}

// The type the selector is held in for its comparisons: a Byte as the Integer 0 to 255 it stands for
// (the JVM's byte is signed, and 200 would come before 100); others as they are.
JVarType heldSelectorType(const JVarType& selector) {
    if (selector.iAryDim < 0 && selector.Typ == JByte) return makeVarType(JInteger);
    return selector;
}

// A value from Java (an Object, as a collection hands it out): beside a number, a text or a Variant it
// compares by its value, as the Variant holding it does; beside an object it stays the object.
bool isJavaValue(const JVarType& t) {
    return t.iAryDim < 0 && t.Typ == JObject && t.objRefClass == frameworkClassHash(kClassObject);
}

bool comparesAsVariant(const JVarType& selector, int32_t op, const JVarType& value) {
    return isJavaValue(selector) && op != BK_V_IS && value.iAryDim < 0 && value.Typ != JObject &&
           value.Typ != JNull;
}

// The value of a Case value that is a number written out, with or without a minus: the words up to the
// comma, To or the end of the line.
bool writtenNumber(const cSrc& src, double& value) {
    const bool negative = src.getKeyWord() == BK_V_MINUS;
    const int32_t at = negative ? 1 : 0;
    if (!src.getToken(at).isNummeric) return false;
    const int32_t after = src.getKeyWordByOffset(at + 1);
    if (after != 0 && after != BK_V_COMMA && after != BK_TO) return false;
    value = negative ? -src.getWordDouble(at) : src.getWordDouble(at);
    return true;
}

// The type the held selector and a Case value are compared in: the one the comparison of the two takes
// in an expression, so that Case and If take the same branch. A text beside a number is read as a
// number, as the language compares them. A Long written out that an Integer selector can hold is
// compared as an Integer: the same branch with the shorter code.
JVarType comparedIn(int32_t op, const JVarType& held, const JVarType& value, const double* written) {
    const bool scalars = held.iAryDim < 0 && value.iAryDim < 0;
    if (scalars && written && held.Typ == JInteger && value.Typ == JLong && *written >= -2147483648.0 &&
        *written <= 2147483647.0 && *written == std::trunc(*written)) {
        return held;
    }
    if (scalars && isNumberType(held) && value.Typ == JString) return makeVarType(JDouble);
    tr::ExpStackItem left;
    tr::ExpStackItem right;
    left.var = held;
    right.var = value;
    const JVarType common = tr::commonOperandType(left, right, op);
    // (A Boolean selector beside a Byte.) Bytes are ordered as the 0 to 255 they stand for.
    if (common.iAryDim < 0 && common.Typ == JByte) return makeVarType(JInteger);
    return common;
}

}  // namespace

void jExpression_Case::stepSelectCase(cSrcHandler& Handler) {
    BlockNesting nesting(Handler);
    if (!nesting.ok()) return;
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    src.reduceWord(1);
    if (src.getKeyWord() != BK_CASE) {
        report(Handler, "GLOBAL::EXPECTED_CASE");
    } else {
        src.reduceWord(1);
    }
    m->blocks().CaseDeep += 1;
    openAside(Handler);
    JVarType selType = ex_.myCalcExp.stepNext(Handler);
    AsmList selector = closeAside(Handler);
    if (selType.Typ == JUndefined) {
        m->blocks().CaseDeep -= 1;
        return;
    }
    const JVarType held = heldSelectorType(selType);
    jVariablePtr helper = declareHelperLocal(*m, held);
    emitList(Handler, selector);
    if (!(held == selType)) {
        JVarType from = selType;
        ex_.myConvert.Convert(Handler, from, held);
    }
    ex_.myAssign.assignToLocalVar(Handler, helper);
    if (!src.getWordEOW()) {
        report(Handler, "GLOBAL::EXPECTED_INSTRUCTIONEND");
        m->blocks().CaseDeep -= 1;
        return;
    }
    src.getNextLine(true);
    const int32_t endLabel = m->getNextFreeLabel();
    const int32_t level = m->setOffCodes(BK_C_ENDSELECT, BK_CASE, 0);

    // A Case value is compared with the selector as the comparison of the two in an expression
    // compares them, in their common type: not converted into the selector's type, where 300 would be
    // 44 for a Byte and 300.5 would be 300 for an Integer. The value and both conversions are compiled
    // here, the comparison once its operator is known (a value followed by To is a range's lower bound).
    struct Compared {
        JVarType common;
        JVarType selector;  // the held selector, or the Variant holding a value from Java
        JVarType value;
    };
    const JVarType variant = makeVarType(JVariant);
    bool anyOfJavaValue = false;
    auto compileValue = [&](int32_t op, CaseComparison& c) {
        // "Case", "Case 1,", "Case Is >", "Case 1 To": a comparison with no value would take one off an
        // empty stack.
        if (src.getWordEOW() || src.getKeyWord() == BK_V_COMMA || src.getKeyWord() == BK_TO) {
            report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
        }
        double written = 0;
        const bool known = writtenNumber(src, written);
        openAside(Handler);
        Compared compared{held, held, ex_.myCalcExp.stepNext(Handler)};
        if (compared.value.Typ == JUndefined) {
            compared.value = held;
            c.value = closeAside(Handler);
            return compared;
        }
        if (comparesAsVariant(held, op, compared.value)) {
            c.ofJavaValue = true;
            anyOfJavaValue = true;
            compared.selector = variant;
        }
        compared.common = comparedIn(op, compared.selector, compared.value, known ? &written : nullptr);
        // A number beside a Variant reaches the runtime's comparison as it is.
        const tr::VariantCompare form =
            tr::variantComparison(op, compared.common, compared.selector, compared.value);
        if (form != tr::VariantCompare::NumberRight) {
            // (A whole number converted into a narrower type here is one written out that fits it.)
            JVarType from = compared.value;
            ex_.myConvert.Convert(Handler, from, compared.common, tr::Narrowing::Wraps);
        }
        c.value = closeAside(Handler);
        openAside(Handler);
        if (form != tr::VariantCompare::NumberLeft) {
            JVarType from = compared.selector;
            ex_.myConvert.Convert(Handler, from, compared.common);
        }
        c.selector = closeAside(Handler);
        return compared;
    };
    auto compileComparison = [&](int32_t op, Compared compared, CaseComparison& c) {
        openAside(Handler);
        ex_.myCalcExp.pushOperatorToStack(Handler, op, compared.common, true, &compared.selector, &compared.value);
        c.compare = closeAside(Handler);
    };

    std::vector<Clause> clauses;
    bool elseSeen = false;
    Clause elseClause;
    int32_t elseLine = -1;
    while (true) {
        if (src.getKeyWord() == BK_SELECT) {
            src.reduceWord(1);
            break;
        }
        if (src.getKeyWord() != BK_CASE) {
            report(Handler, "GLOBAL::EXPECTED_CASE");
            return;
        }
        src.reduceWord(1);
        Clause clause;
        if (src.getKeyWord() == BK_ELSE) {
            elseLine = src.getLineNumber();
            if (elseSeen) report(Handler, "GLOBAL::UNEXPECTED_ELSECASE");
            elseSeen = true;
            src.reduceWord(1);
        } else if (elseSeen) {
            report(Handler, "GLOBAL::UNEXPECTED_CASE");
        } else {
            if (src.getKeyWord() == BK_V_IS) src.reduceWord(1);
            while (true) {
                CaseTest test;
                const int32_t kw = src.getKeyWord();
                int32_t op = BK_V_EQUAL;
                if (kw == BK_V_EQUAL || kw == BK_V_LESS || kw == BK_V_LARGER || kw == BK_V_LESS_EQUAL ||
                    kw == BK_V_LARGER_EQUAL || kw == BK_V_UNEQUAL || kw == BK_V_IS) {
                    op = kw;
                    src.reduceWord(1);
                }
                const Compared lower = compileValue(op, test.lower);
                if (op == BK_V_EQUAL && src.getKeyWord() == BK_TO) {
                    // a range: lower <= selector <= upper
                    src.reduceWord(1);
                    test.range = true;
                    compileComparison(BK_V_LARGER_EQUAL, lower, test.lower);
                    const Compared upper = compileValue(BK_V_LESS_EQUAL, test.upper);
                    compileComparison(BK_V_LESS_EQUAL, upper, test.upper);
                } else {
                    compileComparison(op, lower, test.lower);
                }
                clause.tests.push_back(std::move(test));
                if (src.getKeyWord() != BK_V_COMMA) break;
                src.reduceWord(1);
            }
        }
        if (!src.getWordEOW()) report(Handler, "GLOBAL::EXPECTED_INSTRUCTIONEND");
        openAside(Handler);
        clause.label = m->getNextFreeLabel();
        emit(Handler, OWNCODE_LABEL, clause.label);
        ex_.loopMethod(Handler);
        emitAtLine(Handler, OWNCODE_GOTO, endLabel, Handler.getLastLineNr());
        clause.body = closeAside(Handler);
        if (elseSeen && clause.tests.empty()) {
            elseClause = std::move(clause);
        } else {
            clauses.push_back(std::move(clause));
        }
        if (src.eof()) break;
    }
    // A value from Java is made the Variant its comparisons with values read once, before them.
    jVariablePtr heldAsVariant;
    if (anyOfJavaValue) {
        heldAsVariant = declareHelperLocal(*m, variant);
        openAside(Handler);
        ex_.myPush.pushLocalVar(Handler, helper);
        JVarType from = held;
        ex_.myConvert.Convert(Handler, from, variant);
        ex_.myAssign.assignToLocalVar(Handler, heldAsVariant);
        Handler.setLineNr(Handler.getLastLineNrByAsm(selector));  // the Select Case line's
        emitList(Handler, closeAside(Handler));
    }
    for (Clause& clause : clauses) {
        for (CaseTest& test : clause.tests) {
            openAside(Handler);
            for (CaseComparison* c : {&test.lower, &test.upper}) {
                if (c == &test.upper && !test.range) break;
                ex_.myPush.pushLocalVar(Handler, c->ofJavaValue ? heldAsVariant : helper);
                emitList(Handler, c->selector);
                emitList(Handler, c->value);
                emitList(Handler, c->compare);
            }
            if (test.range) emit(Handler, IAND);
            emit(Handler, OWNCODE_IF_UG_0, clause.label);
            const int32_t line = Handler.getLastLineNrByAsm(test.lower.compare);
            Handler.setLineNr(line);
            emitList(Handler, closeAside(Handler));
        }
    }
    if (elseSeen) {
        emitAtLine(Handler, OWNCODE_GOTO, elseClause.label, elseLine);
    } else {
        emit(Handler, OWNCODE_GOTO, endLabel);
    }
    for (Clause& clause : clauses) emitList(Handler, clause.body);
    if (elseSeen) emitList(Handler, elseClause.body);
    emit(Handler, OWNCODE_LABEL, endLabel);
    m->resetOffCodes(level);
    helper->bHilfsVariable_InUse = false;
    if (heldAsVariant) heldAsVariant->bHilfsVariable_InUse = false;
    m->blocks().CaseDeep -= 1;
}

}  // namespace zantro
