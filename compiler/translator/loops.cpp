// Loops: Do ... Loop with While/Until at either end, While ... Wend, For ... Next with Step, and
// For Each over objects that offer an iterator.
#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/nesting.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/variantinference.h"

#include <algorithm>
#include <initializer_list>

namespace zantro {

namespace {

bool isOwnLocation(FIND_LOCATION l) {
    return l == LOCATION_OWNFIELD || l == LOCATION_OWNPROPERTY;
}

JVarType typeOfFound(const ReturnFindVar& r) {
    if (r.Location == LOCATION_STATICPROPERTY || r.Location == LOCATION_OWNPROPERTY ||
        r.Location == LOCATION_REFPROPERTY) {
        return r.Param.PropVar;
    }
    return r.var ? r.var->getVarStruct() : JVarType{};
}

// The type a Variant counter counts in. Whole-number bounds and step count in the wider of Integer and
// Long, as exact as a counter declared of that type and ending after its largest value as that one does
// (Double would round a count near the largest Long and never pass its end); the counter then holds
// that type, as the classic language gives a Variant counter the type of its bounds. Any other counts in
// Double.
JVarType variantCounterWork(const JVarType& start, const JVarType& end, const JVarType& step) {
    auto rank = [](const JVarType& t) {
        if (t.iAryDim >= 0) return 0;
        switch (t.Typ) {
            case JByte:
            case JInteger: return 1;
            case JLong: return 2;
            default: return 0;
        }
    };
    const int lowest = std::min({rank(start), rank(end), rank(step)});
    if (lowest == 0) return makeVarType(JDouble);
    return makeVarType(std::max({rank(start), rank(end), rank(step)}) == 2 ? JLong : JInteger);
}

// Whether a Variant counter counts in Double only because bounds are Variants, the others whole numbers:
// what those hold when the program runs decides whether it stays whole. A bound typed as a fraction
// (Single, Double, Currency ...) makes it a Double, as its type says.
bool variantBounds(const JVarType& counter, const JVarType& work, std::initializer_list<JVarType> bounds) {
    if (counter.Typ != JVariant || counter.iAryDim >= 0 || work.Typ != JDouble) return false;
    bool anyVariant = false;
    for (const JVarType& b : bounds) {
        if (b.iAryDim >= 0) return false;
        if (b.Typ == JVariant) anyVariant = true;
        else if (b.Typ != JByte && b.Typ != JInteger && b.Typ != JLong) return false;
    }
    return anyVariant;
}

// Classic "Next j, i" closes two loops at once; here each Next closes its own loop.
void refuseSeveralCounters(cSrcHandler& Handler) {
    if (SRC(Handler).getKeyWord() == BK_V_COMMA) report(Handler, "GLOBAL::UNSUPPORTED_NEXT_COUNTERS");
}

}  // namespace

void jExpression_Loop::stepSyncLoop(cSrcHandler& Handler) {
    report(Handler, "GLOBAL::UNSUPPORTED_FEATURE", "Sync");
}

void jExpression_Loop::stepDoLoop(cSrcHandler& Handler) {
    BlockNesting nesting(Handler);
    if (!nesting.ok()) return;
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    const int32_t exitLabel = m->getNextFreeLabel();
    const int32_t savedDo = m->blocks().OffLabel_Loop_Do;
    const int32_t savedWend = m->blocks().OffLabel_Loop_Wend;
    m->blocks().OffLabel_Loop_Do = exitLabel;
    bool wendForm = false;
    bool isWhile = false;
    bool isUntil = false;
    int32_t level = -1;
    if (src.getKeyWord() == BK_DO) {
        src.reduceWord(1);
        level = m->setOffCodes(BK_LOOP, 0, 0);
        if (src.getKeyWord() == BK_WHILE) {
            src.reduceWord(1);
            isWhile = true;
        } else if (src.getKeyWord() == BK_UNTIL) {
            src.reduceWord(1);
            isUntil = true;
        }
    } else {
        src.reduceWord(1);
        level = m->setOffCodes(BK_WEND, 0, 0);
        isWhile = true;
        wendForm = true;
        m->blocks().OffLabel_Loop_Wend = exitLabel;
    }
    const bool conditionAtTop = isWhile || isUntil;
    AsmList condition;
    auto compileCondition = [&]() {
        openAside(Handler);
        JVarType t = ex_.myCalcExp.stepNext(Handler);
        if (t.Typ == JUndefined) {
            report(Handler, "GLOBAL::EXPECTED_CONSTANT_OR_VAR_OR_EXPRESSION");
        } else {
            ex_.myCalcExp.pushConditionTest(Handler, t);
        }
        condition = closeAside(Handler);
    };
    // The condition stays inside the On Error ranges, like every other expression: an error in it must
    // reach the handler, and under Resume Next the loop is left (the line's resume point lies behind it).
    if (conditionAtTop) compileCondition();
    if (!src.getWordEOW()) report(Handler, "GLOBAL::EXPECTED_WHILE_OR_UNTIL");
    openAside(Handler);
    ex_.loopMethod(Handler);
    AsmList body = closeAside(Handler);
    const int32_t closing = src.getKeyWord();
    if (wendForm) {
        if (closing == BK_WEND) src.reduceWord(1);
        else report(Handler, "GLOBAL::EXPECTED_WEND");
    } else {
        if (closing == BK_LOOP) src.reduceWord(1);
        else report(Handler, "GLOBAL::EXPECTED", "Loop");
    }
    if (!conditionAtTop && !wendForm) {
        if (src.getKeyWord() == BK_WHILE) {
            src.reduceWord(1);
            isWhile = true;
            compileCondition();
        } else if (src.getKeyWord() == BK_UNTIL) {
            src.reduceWord(1);
            isUntil = true;
            compileCondition();
        }
    }
    const int32_t testLabel = m->getNextFreeLabel();
    const int32_t bodyLabel = m->getNextFreeLabel();
    if (conditionAtTop) emit(Handler, OWNCODE_GOTO, testLabel);
    emit(Handler, OWNCODE_LABEL, bodyLabel);
    emitList(Handler, body);
    emit(Handler, OWNCODE_LABEL, testLabel);
    emitList(Handler, condition);
    const int32_t line = Handler.getLastLineNrByAsm(condition);
    if (isWhile) emitAtLine(Handler, OWNCODE_IF_UG_0, bodyLabel, line);
    else if (isUntil) emitAtLine(Handler, OWNCODE_IF_GL_0, bodyLabel, line);
    else emitAtLine(Handler, OWNCODE_GOTO, bodyLabel, line);
    emit(Handler, OWNCODE_LABEL, exitLabel);
    m->blocks().OffLabel_Loop_Do = savedDo;
    if (wendForm) m->blocks().OffLabel_Loop_Wend = savedWend;
    m->resetOffCodes(level);
}

// The loop variable at the cursor; an undeclared name becomes a Variant local unless Option Explicit.
ReturnFindVar jExpression_Loop::findLoopVariable(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    ReturnFindVar r = ex_.myFindVar.findVar(Handler, makeVarType(JUndefined), false, true, false, false);
    // A loop stores the list's objects or numbers, never the event connector New makes for a WithEvents
    // variable (it would fail the connector's cast when the program runs).
    if (r.var && r.var->bWithEvents) {
        report(Handler, "GLOBAL::PROTECTED_WITHEVENTS");
        return ReturnFindVar{};
    }
    // A loop stores into its variable: a constant (of the program, or a final field of Java) takes none.
    if (r.var && r.var->bConst && r.Location != LOCATION_NOTFOUND) {
        report(Handler, "GLOBAL::PROTECTED_CONST", r.var->CPName());
        return ReturnFindVar{};
    }
    if (r.Location != LOCATION_NOTFOUND) return r;
    jClassPtr cls = CLASS(Handler);
    const std::string word = src.getWord();
    if (cls && cls->bOptionExplicit) {
        report(Handler, "GLOBAL::EXPECTED_VARIABLE");
        return r;
    }
    if (src.getKeyWord() == -1 && src.isPossibleVar()) {
        // The counter it declares is a name like any other: For Empty = 1 To 3 declares none.
        if (reportReservedName(src)) return r;
        declareNamedLocal(*METHOD(Handler), makeVarType(JVariant), word);
        r = ex_.myFindVar.findVar(Handler, makeVarType(JUndefined), false, true, false, false);
    }
    if (r.Location == LOCATION_NOTFOUND) report(Handler, "GLOBAL::MISSING_VAR", word);
    return r;
}

void jExpression_Loop::stepForNext(cSrcHandler& Handler) {
    BlockNesting nesting(Handler);
    if (!nesting.ok()) return;
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    const int32_t bodyLabel = m->getNextFreeLabel();
    const int32_t testLabel = m->getNextFreeLabel();
    const int32_t exitLabel = m->getNextFreeLabel();
    const int32_t savedFor = m->blocks().OffLabel_Loop_ForNext;
    src.reduceWord(1);
    ReturnFindVar counter = findLoopVariable(Handler);
    if (counter.Location == LOCATION_NOTFOUND) return;
    const JVarType C = typeOfFound(counter);
    if (src.getKeyWord() != BK_V_EQUAL) {
        report(Handler, "GLOBAL::EXPECTED_ASSIGNMENT");
        return;
    }
    src.reduceWord(1);
    // The bounds stay inside the On Error ranges: a bound that raises reaches the handler, and Resume Next
    // goes on behind the loop (see the exit label below). Only the start carries the statement's line.
    auto compileAside = [&](JVarType& type, SRC_HANDLER_STATE state) {
        if (state != SRC_NORMAL) setState(Handler, state);
        openAside(Handler);
        type = ex_.myCalcExp.stepNext(Handler);
        AsmList list = closeAside(Handler);
        if (state != SRC_NORMAL) endState(Handler);
        if (type.Typ == JUndefined) report(Handler, "GLOBAL::EXPECTED_CONSTANT_OR_VAR_OR_EXPRESSION");
        return list;
    };
    const int32_t forLine = SRC(Handler).RealLineIndex() + 1;
    JVarType startType, endType, stepType;
    AsmList start = compileAside(startType, SRC_NORMAL);
    if (startType.Typ == JUndefined) return;
    const tr::Narrowing startNarrowing =
        ex_.myCalcExp.lastIsWholeArithmetic() ? tr::Narrowing::Wraps : tr::Narrowing::Checked;
    if (src.getKeyWord() != BK_TO) {
        report(Handler, "GLOBAL::EXPECTED", "To");
        return;
    }
    src.reduceWord(1);
    AsmList end = compileAside(endType, SRC_NOLINE);
    if (endType.Typ == JUndefined) return;
    AsmList step;
    bool stepGiven = false;
    if (src.getKeyWord() == BK_STEP) {
        src.reduceWord(1);
        stepGiven = true;
        step = compileAside(stepType, SRC_NOLINE);
        if (stepType.Typ == JUndefined) return;
        if (!src.getWordEOW()) report(Handler, "GLOBAL::EXPECTED_INSTRUCTIONEND");
    } else {
        setState(Handler, SRC_NOLINE);
        openAside(Handler);
        emit(Handler, ICONST_1);
        step = closeAside(Handler);
        endState(Handler);
        stepType = makeVarType(JInteger);
        if (!src.getWordEOW()) report(Handler, "GLOBAL::EXPECTED_STEP_OR_INSTRUCTIONEND");
    }
    // A Variant counter of Integer bounds holds an Integer while the Integer holds it and a Long past its
    // ends, as v + 1 gives: it is stepped and tested as a Long.
    const JVarType bounds = C.Typ != JVariant ? C : variantCounterWork(startType, endType, stepType);
    const bool integerCount = C.Typ == JVariant && C.iAryDim < 0 && bounds.Typ == JInteger;
    const JVarType work = integerCount ? makeVarType(JLong) : bounds;
    jVariablePtr endHelper = declareHelperLocal(*m, work);
    jVariablePtr stepHelper = declareHelperLocal(*m, work);
    if (!endHelper || !stepHelper) {
        report(Handler, "GLOBAL::EXPECTED", "Symbol");
        return;
    }
    m->blocks().OffLabel_Loop_ForNext = exitLabel;

    // counter = start, end and step into their helpers; the stores too can raise (a property counter, a
    // Variant bound that does not convert) and stay in the ranges, so a resumed line never leaves a value
    // on the stack.
    setState(Handler, SRC_NOLINEANDNOEXCEPTABLE);
    if (isOwnLocation(counter.Location)) emit(Handler, ALOAD_0);  // cannot raise: stays out of the line
    endState(Handler);
    setState(Handler, SRC_NOLINE);
    emitList(Handler, start);
    ex_.myConvert.Convert(Handler, startType, C, startNarrowing);
    ex_.myAssign.assignToVar(Handler, counter);
    emitList(Handler, end);
    ex_.myConvert.Convert(Handler, endType, work);
    ex_.myAssign.assignToLocalVar(Handler, endHelper);
    emitList(Handler, step);
    ex_.myConvert.Convert(Handler, stepType, work);
    ex_.myAssign.assignToLocalVar(Handler, stepHelper);
    endState(Handler);
    setState(Handler, SRC_NOLINEANDNOEXCEPTABLE);
    emit(Handler, OWNCODE_GOTO, testLabel);
    emit(Handler, OWNCODE_LABEL, bodyLabel);
    endState(Handler);

    const int32_t level = m->setOffCodes(BK_NEXT, 0, 0);
    ex_.loopMethod(Handler);
    if (src.getKeyWord() != BK_NEXT) {
        report(Handler, "GLOBAL::EXPECTED", "Next");
        m->blocks().OffLabel_Loop_ForNext = savedFor;
        m->resetOffCodes(level);
        return;
    }
    src.reduceWord(1);
    if (counter.var && !src.getWordEOW() && counter.var->equalsVar(src.getHashKey())) src.reduceWord(1);
    refuseSeveralCounters(Handler);

    // counter = counter + step, computed in the working type. The step and the test stay inside the On
    // Error ranges as the bounds do: a counter given a text or Nothing inside the loop fails there, and
    // that is the procedure's error. Under Resume Next the step goes on to the test, which fails on the
    // For line and so goes on behind the loop.
    // A Variant counter that counts in whole numbers may have been given a fraction (or any other value)
    // inside the loop: it goes on from that value, as a Double, and is tested as one.
    // A local held as a number tells this by its kind, without a Variant made.
    const bool heldAsNumber = counter.var && unboxed::holdsNumber(Handler, *counter.var);
    const bool variantWhole = C.Typ == JVariant && C.iAryDim < 0 && (work.Typ == JInteger || work.Typ == JLong);
    const int32_t fractionLabel = variantWhole ? m->getNextFreeLabel() : 0;
    if (variantWhole) {
        if (heldAsNumber) {
            unboxed::pushKind(Handler, *counter.var);
            emit(Handler, INVOKESTATIC, POOL(Handler).addItemMethod("holdsWholeKind", "(I)Z", kClassVariant));
        } else {
            ex_.myPush.pushFoundVar(Handler, counter);
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("holdsWholeCount", "(LVBA/VBVariant;)Z", kClassVariant));
        }
        emit(Handler, OWNCODE_IF_GL_0, fractionLabel);
    }
    if (variantBounds(C, work, {startType, endType, stepType})) {
        // Its bounds' values decide what it counts in: a whole count stepped by a whole step toward a whole
        // end stays whole; anything else goes on as a Double.
        if (!heldAsNumber || !unboxed::stepCounter(Handler, *counter.var, *stepHelper, *endHelper)) {
            if (isOwnLocation(counter.Location)) emit(Handler, ALOAD_0);
            ex_.myPush.pushFoundVar(Handler, counter);
            ex_.myPush.pushLocalVar(Handler, stepHelper);
            ex_.myPush.pushLocalVar(Handler, endHelper);
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("stepCount", "(LVBA/VBVariant;DD)LVBA/VBVariant;", kClassVariant));
            ex_.myAssign.assignToVar(Handler, counter);
        }
    } else if (integerCount) {
        if (!heldAsNumber || !unboxed::stepWholeCounter(Handler, *counter.var, *stepHelper)) {
            if (isOwnLocation(counter.Location)) emit(Handler, ALOAD_0);
            ex_.myPush.pushFoundVar(Handler, counter);
            ex_.myPush.pushLocalVar(Handler, stepHelper);
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("countStep", "(LVBA/VBVariant;J)LVBA/VBVariant;", kClassVariant));
            ex_.myAssign.assignToVar(Handler, counter);
        }
    } else {
        if (isOwnLocation(counter.Location)) emit(Handler, ALOAD_0);
        JVarType opType = work;
        openAside(Handler);
        JVarType sum = ex_.myCalcExp.pushOperatorToStack(Handler, BK_V_PLUS, opType, false);
        AsmList add = closeAside(Handler);
        JVarType counterType = C;
        ex_.myPush.pushFoundVar(Handler, counter);
        ex_.myConvert.Convert(Handler, counterType, opType);
        ex_.myPush.pushLocalVar(Handler, stepHelper);
        ex_.myConvert.ConvertIAS(Handler, stepHelper, opType);
        emitList(Handler, add);
        // The step may carry the counter past the largest value of its type: it wraps, and the test below
        // ends the loop.
        ex_.myConvert.Convert(Handler, sum, C, tr::Narrowing::Wraps);
        ex_.myAssign.assignToVar(Handler, counter);
    }

    // test: counter <= end (counter >= end for a negative step). The test carries the For line: the first
    // pass jumps here straight from the initialisation, and a debugger stepping into the loop must stop on
    // the For line and then the body, not on Next before the body has run once.
    openAside(Handler);
    auto pushCounter = [&]() {
        JVarType ct = C;
        ex_.myPush.pushFoundVar(Handler, counter);
        ex_.myConvert.Convert(Handler, ct, work);
    };
    auto pushCounterAndEnd = [&]() {
        pushCounter();
        ex_.myPush.pushLocalVar(Handler, endHelper);
    };
    auto compare = [&](int32_t op) {
        JVarType t = work;
        ex_.myCalcExp.pushOperatorToStack(Handler, op, t, false);
    };
    // The counter before its step, counter - step: exact also where the step wrapped the counter around.
    auto pushCounterBeforeStep = [&]() {
        pushCounter();
        ex_.myPush.pushLocalVar(Handler, stepHelper);
        compare(BK_V_MINUS);
    };
    if (work.Typ == JInteger || work.Typ == JLong) {
        // A whole-number counter wraps around when its step carries it past the largest value of its type
        // (the smallest, counting down): the step back to the body asks whether the counter before the
        // step lay below the end by at least the step, never whether the wrapped counter lies within it.
        // The first pass comes from the initialisation to the plain test below.
        if (stepGiven) {
            const int32_t up = m->getNextFreeLabel();
            const int32_t done = m->getNextFreeLabel();
            ex_.myPush.pushLocalVar(Handler, stepHelper);
            ex_.myCalcExp.pushConditionTest(Handler, work);
            emit(Handler, OWNCODE_IF_GG_0, up);
            pushCounterAndEnd();
            compare(BK_V_LARGER_EQUAL);
            pushCounterBeforeStep();
            pushCounter();
            compare(BK_V_LARGER_EQUAL);
            emit(Handler, IAND);
            emit(Handler, OWNCODE_GOTO, done);
            emit(Handler, OWNCODE_LABEL, up);
            pushCounterAndEnd();
            compare(BK_V_LESS_EQUAL);
            pushCounterBeforeStep();
            pushCounter();
            compare(BK_V_LESS_EQUAL);
            emit(Handler, IAND);
            emit(Handler, OWNCODE_LABEL, done);
        } else {
            // The step is 1: the counter before it was below the end.
            pushCounterBeforeStep();
            ex_.myPush.pushLocalVar(Handler, endHelper);
            compare(BK_V_LESS);
        }
        emit(Handler, OWNCODE_IF_UG_0, bodyLabel);
        emit(Handler, OWNCODE_GOTO, exitLabel);
    }
    if (variantWhole) {
        auto pushAsDouble = [&](const jVariablePtr& helper) {
            ex_.myPush.pushLocalVar(Handler, helper);
            ex_.myConvert.ConvertIAS(Handler, helper, makeVarType(JDouble));
        };
        emit(Handler, OWNCODE_LABEL, fractionLabel);
        if (isOwnLocation(counter.Location)) emit(Handler, ALOAD_0);
        ex_.myPush.pushFoundVar(Handler, counter);
        if (heldAsNumber) {
            // Its number plus the step, stored back as a Double (a store such a local takes apart).
            JVarType held = C;
            ex_.myConvert.Convert(Handler, held, makeVarType(JDouble));
            pushAsDouble(stepHelper);
            emit(Handler, DADD);
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("valueOf", "(D)LVBA/VBVariant;", kClassVariant));
        } else {
            pushAsDouble(stepHelper);
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("stepCount", "(LVBA/VBVariant;D)LVBA/VBVariant;", kClassVariant));
        }
        ex_.myAssign.assignToVar(Handler, counter);
        ex_.myPush.pushFoundVar(Handler, counter);
        if (heldAsNumber) {
            JVarType held = C;
            ex_.myConvert.Convert(Handler, held, makeVarType(JDouble));
        }
        pushAsDouble(endHelper);
        pushAsDouble(stepHelper);
        emit(Handler, INVOKESTATIC,
             POOL(Handler).addItemMethod("countWithin", heldAsNumber ? "(DDD)Z" : "(LVBA/VBVariant;DD)Z",
                                         kClassVariant));
        emit(Handler, OWNCODE_IF_UG_0, bodyLabel);
        emit(Handler, OWNCODE_GOTO, exitLabel);
    }
    emit(Handler, OWNCODE_LABEL, testLabel);
    if (stepGiven) {
        const int32_t up = m->getNextFreeLabel();
        const int32_t done = m->getNextFreeLabel();
        ex_.myPush.pushLocalVar(Handler, stepHelper);
        ex_.myCalcExp.pushConditionTest(Handler, work);  // an int with the step's sign
        emit(Handler, OWNCODE_IF_GG_0, up);
        pushCounterAndEnd();
        compare(BK_V_LARGER_EQUAL);
        emit(Handler, OWNCODE_GOTO, done);
        emit(Handler, OWNCODE_LABEL, up);
        pushCounterAndEnd();
        compare(BK_V_LESS_EQUAL);
        emit(Handler, OWNCODE_LABEL, done);
    } else {
        pushCounterAndEnd();
        compare(BK_V_LESS_EQUAL);
    }
    emit(Handler, OWNCODE_IF_UG_0, bodyLabel);
    Handler.setLineNr(forLine);
    emitList(Handler, closeAside(Handler));
    // The exit is the last piece of the For line: Resume Next after a failing bound goes on behind the
    // loop instead of running the body with bounds that were never computed.
    emitAtLine(Handler, OWNCODE_LABEL, exitLabel, forLine);
    m->blocks().OffLabel_Loop_ForNext = savedFor;
    m->resetOffCodes(level);
    endHelper->bHilfsVariable_InUse = false;
    stepHelper->bHilfsVariable_InUse = false;
}

JVarType jExpression_Loop::compileCollection(cSrcHandler& Handler, AsmList& load) {
    cSrc& src = SRC(Handler);
    const std::string firstName = src.getWord();
    const int32_t firstHash = src.getHashKey();
    JVarType type = makeVarType(JUndefined);
    bool pushed = false;  // the object of the next member is on the stack
    openAside(Handler);
    while (true) {
        const bool first = type.Typ == JUndefined;
        ReturnFindVar r = ex_.myFindVar.findVar(Handler, type, pushed, true, false, false);
        // After the first name only fields lead on: a property or procedure of an object is a call.
        const bool usable = first ? r.Location != LOCATION_NOTFOUND && r.var
                                  : r.Location == LOCATION_REFFIELD || r.Location == LOCATION_STATICFIELD;
        if (!usable) {
            // A module's field may be named through the module ("Module1.list").
            jClassPtr module = first && r.Location == LOCATION_NOTFOUND && src.getKeyWordByOffset(1) == BK_V_DOT
                                   ? findClassByName(firstName)
                                   : nullptr;
            if (module) {
                type = makeVarType(JObject, module->hash());
                type.iInternType = StaticClassMember;
                src.reduceWord(2);
                continue;
            }
            closeAside(Handler);
            // A name alone that nothing declares is named as such; anything else that begins with a name
            // that is no variable (a call, a procedure's name) is no source of a loop.
            const bool undeclared = first && r.Location == LOCATION_NOTFOUND && src.getWordEOWByOffset(1) &&
                                    !ex_.myMetCall.findPool(Handler, firstHash, makeVarType(JUndefined)).Met;
            if (undeclared) report(Handler, "GLOBAL::MISSING_VAR", firstName);
            else report(Handler, "GLOBAL::UNSUPPORTED_FOREACH_SOURCE");
            return JVarType{};
        }
        emitList(Handler, r.VarPushAsm);
        // An element of an array: the loop runs over what the element holds.
        type = r.iAryParamCount > 0 ? arrays::pushToArrayVar(ex_, Handler, r) : typeOfFound(r);
        if (type.Typ == JUndefined) {
            closeAside(Handler);
            return type;
        }
        if (src.getKeyWord() != BK_V_DOT) break;
        src.reduceWord(1);
        pushed = true;
    }
    load = closeAside(Handler);
    if (!src.getWordEOW()) {
        report(Handler, "GLOBAL::UNSUPPORTED_FOREACH_SOURCE");
        return JVarType{};
    }
    return type;
}

void jExpression_Loop::stepForEach(cSrcHandler& Handler) {
    BlockNesting nesting(Handler);
    if (!nesting.ok()) return;
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    const int32_t topLabel = m->getNextFreeLabel();
    const int32_t exitLabel = m->getNextFreeLabel();
    const int32_t savedFor = m->blocks().OffLabel_Loop_ForNext;
    src.reduceWord(2);
    ReturnFindVar element = findLoopVariable(Handler);
    if (element.Location == LOCATION_NOTFOUND) return;
    if (src.getKeyWord() != BK_IN) {
        report(Handler, "GLOBAL::EXPECTED_ASSIGNMENT");
        return;
    }
    src.reduceWord(1);
    AsmList load;
    JVarType ct = compileCollection(Handler, load);
    if (ct.Typ == JUndefined) return;
    // A text, a number, a date or a Boolean holds no elements.
    if (ct.iAryDim < 0 && ct.Typ != JObject && ct.Typ != JVariant) {
        report(Handler, "GLOBAL::UNSUPPORTED_FOREACH_TYPE", typeDisplayName(ct));
        return;
    }
    // A Java array (main's args, a ByJava parameter) is run over as a runtime array of its elements.
    if (ct.iAryDim == 0 && ct.bByJava) {
        JVarType runtime = ct;
        runtime.bByJava = false;
        openAside(Handler);
        emitList(Handler, load);
        JVarType from = ct;
        const bool converted = ex_.myConvert.Convert(Handler, from, runtime);
        load = closeAside(Handler);
        if (!converted) return;
        ct = runtime;
    }
    jClassPtr iterable = ct.iAryDim < 0 || ct.bByJava ? classByHash(ct.objRefClass) : frameworkClass("VBA/VBArray");
    // A Variant hands out the elements of the array or collection it holds.
    if (ct.iAryDim < 0 && ct.Typ == JVariant) iterable = frameworkClass(kClassVariant);
    jMethodPoolPtr pool = iterable ? iterable->getMetPoolByHash(getHash("Iterator")) : nullptr;
    jMethodPtr iteratorMethod = pool ? pool->getMethodWithOutParam() : nullptr;
    jClassPtr iteratorClass = frameworkClass(kClassIterator);
    JVarType itType = iteratorMethod ? iteratorMethod->returnVarStruct() : JVarType{};
    jClassPtr returned = classByHash(itType.objRefClass);
    const bool isIterator = returned && iteratorClass &&
                            (returned->hash() == iteratorClass->hash() ||
                             returned->getClassInterfaces().byHash(iteratorClass->hash()) != nullptr);
    if (!iteratorMethod || !isIterator) {
        // An Object may hold a collection, which only a Variant goes through when the program runs.
        if (ct.iAryDim < 0 && ct.Typ == JObject && ct.objRefClass == frameworkClassHash(kClassObject)) {
            report(Handler, "GLOBAL::UNSUPPORTED_FOREACH_OBJECT");
            return;
        }
        report(Handler, "GLOBAL::UNSUPPORTED_FOREACH_TYPE", getVarTypeName(ct, true, true, false, currentRegistry()));
        return;
    }
    m->blocks().OffLabel_Loop_ForNext = exitLabel;
    jVariablePtr iterator = declareHelperLocal(*m, itType);
    emitList(Handler, load);
    emit(Handler, CHECKCAST, POOL(Handler).addItemClass(iterable->CPName()));
    ex_.myMetCall.callMethod4(Handler, *iteratorMethod, false);
    ex_.myAssign.assignToLocalVar(Handler, iterator);
    emit(Handler, OWNCODE_LABEL, topLabel);
    ex_.myPush.pushLocalVar(Handler, iterator);
    ex_.myMetCall.callMethodNoParam(Handler, returned->CPName(), "hasNext");
    emit(Handler, OWNCODE_IF_GL_0, exitLabel);
    if (isOwnLocation(element.Location)) emit(Handler, ALOAD_0);
    ex_.myPush.pushLocalVar(Handler, iterator);
    ex_.myMetCall.callMethodNoParam(Handler, returned->CPName(), "next");
    JVarType object = makeVarType(JObject, frameworkClassHash(kClassObject));
    const JVarType target = typeOfFound(element);
    if (target.Typ == JObject) {
        // The iterator hands out Object: an element variable of a class takes it with a cast.
        jClassPtr elementClass = classByHash(target.objRefClass);
        if (elementClass && elementClass->hash() != frameworkClassHash(kClassObject)) {
            emit(Handler, CHECKCAST, POOL(Handler).addItemClass(elementClass->CPName()));
        } else if (!elementClass) {
            ex_.myConvert.Convert(Handler, object, target);
        }
    } else {
        JVarType variant = makeVarType(JVariant);
        ex_.myConvert.Convert(Handler, object, variant);
        ex_.myConvert.Convert(Handler, variant, target);
    }
    ex_.myAssign.assignToVar(Handler, element);
    const int32_t level = m->setOffCodes(BK_NEXT, 0, 0);
    ex_.loopMethod(Handler);
    if (src.getKeyWord() != BK_NEXT) {
        report(Handler, "GLOBAL::EXPECTED", "Next");
    } else {
        src.reduceWord(1);
        if (element.var && !src.getWordEOW() && element.var->equalsVar(src.getHashKey())) src.reduceWord(1);
        refuseSeveralCounters(Handler);
        emit(Handler, OWNCODE_GOTO, topLabel);
        emit(Handler, OWNCODE_LABEL, exitLabel);
    }
    m->blocks().OffLabel_Loop_ForNext = savedFor;
    m->resetOffCodes(level);
    iterator->bHilfsVariable_InUse = false;
}

}  // namespace zantro
