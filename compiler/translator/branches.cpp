// If (block and single-line) and Select Case. Tests and bodies are compiled aside first; then the
// tests are placed one after the other, each jumping to its body, then the bodies in source order.
#include "compiler/context/keywords.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/nesting.h"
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

struct CaseTest {
    AsmList value;       // the value (or the lower bound of a range)
    AsmList compare;     // its comparison with the selector
    AsmList upper;       // the upper bound of a range
    AsmList upperCompare;
    bool range = false;
};

struct Clause {
    std::vector<CaseTest> tests;
    AsmList body;
    int32_t label = 0;
};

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
    jVariablePtr helper = declareHelperLocal(*m, selType);
    emitList(Handler, selector);
    ex_.myAssign.assignToLocalVar(Handler, helper);
    if (!src.getWordEOW()) {
        report(Handler, "GLOBAL::EXPECTED_INSTRUCTIONEND");
        m->blocks().CaseDeep -= 1;
        return;
    }
    src.getNextLine(true);
    const int32_t endLabel = m->getNextFreeLabel();
    const int32_t level = m->setOffCodes(BK_C_ENDSELECT, BK_CASE, 0);

    // The comparison of the selector with one value, compiled aside.
    auto compileComparison = [&](int32_t op) {
        openAside(Handler);
        JVarType t = selType;
        ex_.myCalcExp.pushOperatorToStack(Handler, op, t, true, &selType, &selType);
        return closeAside(Handler);
    };
    auto compileValue = [&]() {
        // "Case", "Case 1,", "Case Is >", "Case 1 To": a comparison with no value would take one off an
        // empty stack.
        if (src.getWordEOW() || src.getKeyWord() == BK_V_COMMA || src.getKeyWord() == BK_TO) {
            report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
        }
        openAside(Handler);
        JVarType vt = ex_.myCalcExp.stepNext(Handler);
        // A Case value is compared, not stored: a wider whole number is no Overflow here.
        if (vt.Typ != JUndefined) ex_.myConvert.Convert(Handler, vt, selType, tr::Narrowing::Wraps);
        return closeAside(Handler);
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
                test.value = compileValue();
                if (op == BK_V_EQUAL && src.getKeyWord() == BK_TO) {
                    // a range: lower <= selector <= upper
                    src.reduceWord(1);
                    test.range = true;
                    test.compare = compileComparison(BK_V_LARGER_EQUAL);
                    test.upper = compileValue();
                    test.upperCompare = compileComparison(BK_V_LESS_EQUAL);
                } else {
                    test.compare = compileComparison(op);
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
    for (Clause& clause : clauses) {
        for (CaseTest& test : clause.tests) {
            openAside(Handler);
            ex_.myPush.pushLocalVar(Handler, helper);
            emitList(Handler, test.value);
            emitList(Handler, test.compare);
            if (test.range) {
                ex_.myPush.pushLocalVar(Handler, helper);
                emitList(Handler, test.upper);
                emitList(Handler, test.upperCompare);
                emit(Handler, IAND);
            }
            emit(Handler, OWNCODE_IF_UG_0, clause.label);
            const int32_t line = Handler.getLastLineNrByAsm(test.compare);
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
    m->blocks().CaseDeep -= 1;
}

}  // namespace zantro
