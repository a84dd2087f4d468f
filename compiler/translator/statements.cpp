// The body pass: the method-body driver, the line loop, the end of every method, and the statement
// dispatcher with the statements it compiles itself (Exit, GoTo, On Error, Throw, With, block ends).
#include <algorithm>
#include <cmath>

#include "classfile/environment.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/keywords.h"
#include "compiler/context/vartypes.h"
#include "foundation/strings.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/classicstatements.h"
#include "compiler/translator/events.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/instantiate.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/operatorcode.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/variantinference.h"
#include "compiler/translator/typerules.h"
#include "compiler/translator/with_state.h"

namespace zantro {

jExpression::jExpression()
    : myConstructor(*this), myCase(*this), myAssign(*this), myMetCall(*this), myLoop(*this), myConvert(*this),
      myPush(*this), myCalcExp(*this), myFindVar(*this) {}

namespace {

// First local slot behind the parameters (and behind "Me" of an instance method).
int32_t firstLocalSlot(jMethod& m) {
    int32_t slot = m.bStatic ? 0 : 1;
    for (const JVarType& t : m.getParamAsVarType()) slot += tr::slotSize(t.Typ, t.iAryDim);
    return slot;
}

// The JVM starts the program in a static main taking the Java String array.
bool isProgramEntry(const jMethod& m) {
    return m.bStatic && m.CPName() == "main" && m.CPDesc() == "([Ljava/lang/String;)V";
}

}  // namespace

// Gives every local the verifier could see read before a store its default value, before the first
// statement: block locals, helper variables, the function result and the error variable alike.
// The program's entry first has the runtime ready its error handling.
// A parameter declared ByVal is the procedure's own: an array it was given, held in a Variant too, is
// copied before the body runs, so that what the body stores into it stays with the procedure.
bool jExpression::copyArrayGivenByValue(cSrcHandler& h, const jVariablePtr& param) {
    const JVarType t = param->getVarStruct();
    if (t.iAryDim >= 0 && !t.bByJava) {
        setState(h, SRC_NOLINE);
        myPush.pushLocalVar(h, param);
        arrays::copyArrayOnStack(h, t);
        myAssign.assignToLocalVar(h, param);
        endState(h);
        return true;
    }
    if (t.iAryDim < 0 && t.Typ == JVariant) {
        setState(h, SRC_NOLINE);
        myPush.pushLocalVar(h, param);
        emit(h, INVOKESTATIC,
             POOL(h).addItemMethod("ownArray", "(LVBA/VBVariant;)LVBA/VBVariant;", kClassVariant));
        myAssign.assignToLocalVar(h, param);
        endState(h);
        return true;
    }
    // A record given ByVal is the procedure's own copy, as a record assigned to another is.
    jClassPtr record = t.iAryDim < 0 && t.Typ == JObject ? classByHash(t.objRefClass) : nullptr;
    if (record && record->bTypeClass) {
        setState(h, SRC_NOLINE);
        myPush.pushLocalVar(h, param);
        myMetCall.callMethodNoParam(h, kClassTypeClass, "clone");
        emit(h, CHECKCAST, POOL(h).addItemClass(record->CPName()));
        myAssign.assignToLocalVar(h, param);
        endState(h);
        return true;
    }
    return false;
}

void jExpression::addPrologue(jMethod& m) {
    cSrcHandler* h = contextOf(m);
    if (!h) return;
    const int32_t firstLocal = firstLocalSlot(m);
    h->addHandler();
    setState(*h, SRC_NOLINEANDNOEXCEPTABLE);
    bool any = false;
    const std::shared_ptr<jClass> entryClass = isProgramEntry(m) ? m.OwnerClass() : nullptr;
    if (entryClass) {
        // Before anything else runs: a handler may have to work in the deepest frame of a recursion that
        // ran out of stack, where no class it needs can be initialised any more. A program that uses
        // nothing of the runtime may be packed and run without it: the call is made only where the
        // program's own class loader finds the runtime's error class.
        const int32_t noRuntime = m.getNextFreeLabel();
        // (Class.forName of its own name: a class constant is no ldc operand in the oldest class files.)
        std::string ownName = entryClass->CPName();
        std::replace(ownName.begin(), ownName.end(), '/', '.');
        const int32_t forName =
            POOL(*h).addItemMethod("forName", "(Ljava/lang/String;)Ljava/lang/Class;", "java/lang/Class");
        emit(*h, LDC_W, POOL(*h).addItemStringString(ownName));
        emit(*h, INVOKESTATIC, forName);
        emit(*h, LDC_W, POOL(*h).addItemStringString("/VBA/VBRuntimeError.class"));
        emit(*h, INVOKEVIRTUAL,
             POOL(*h).addItemMethod("getResource", "(Ljava/lang/String;)Ljava/net/URL;", "java/lang/Class"));
        emit(*h, INSTANCEOF, POOL(*h).addItemClass("java/net/URL"));
        emit(*h, OWNCODE_IF_GL_0, noRuntime);
        if (classfileEnvironment().ideMode) {
            // The IDE starts the JVM with a large stack for every thread: main stays on the JVM's own
            // thread, where the debugger has always found it.
            emit(*h, INVOKESTATIC, POOL(*h).addItemMethod("prepareHandlers", "()V", "VBA/VBRuntimeError"));
        } else {
            // The runtime runs main again on a thread with room for deep recursion; this call then ends
            // when that one has.
            emit(*h, LDC_W, POOL(*h).addItemStringString(ownName));
            emit(*h, INVOKESTATIC, forName);
            emit(*h, ALOAD_0);
            emit(*h, INVOKESTATIC,
                 POOL(*h).addItemMethod("startProgram", "(Ljava/lang/Class;[Ljava/lang/String;)Z", "VBA/VBRuntimeError"));
            emit(*h, OWNCODE_IF_GL_0, noRuntime);
            emit(*h, RETURN);
        }
        emit(*h, OWNCODE_LABEL, noRuntime);
        any = true;
    }
    const jVariablePtr result =
        !m.isOptionalChild && m.hasReturnValue() ? m.getVarByName(m.CPName()) : jVariablePtr{};
    // The kept first values of block arrays come last: those are their Dim statements, which set their
    // bounds, and what they raise is the procedure's own error, taken by its default handler, which then
    // finds every other local set.
    std::vector<std::shared_ptr<AsmList>> arrays;
    for (const jVariablePtr& v : m.getVarHash().items()) {
        if (v && !v->bStatic && v->Index < firstLocal && v->bByVal && copyArrayGivenByValue(*h, v)) any = true;
        if (!v || v->bStatic || v->Index < firstLocal) continue;
        JVarType t = v->getVarStruct();
        if (t.Typ == JReturnAddress) continue;
        auto init = std::dynamic_pointer_cast<AsmList>(v->getInitAsm());
        const bool keptInit = (v->isNestedAmbit || v->bHilfsVariable) && v->bInitAsm && init;
        if (keptInit && t.iAryDim >= 0 && !t.bByJava) {
            arrays.push_back(std::move(init));
            continue;
        }
        setState(*h, SRC_NOLINE);
        // A Function's result of a record type is a record, as a Dim of one is: "MakeP.x = 5" fills it.
        jClassPtr record = t.Typ == JObject && t.iAryDim < 0 && v == result ? classByHash(t.objRefClass) : nullptr;
        if (keptInit) {
            h->addAsm(*init, kCurrentLine);
            any = true;
        } else if (record && record->bTypeClass) {
            myMetCall.createInstance(*h, {}, record, true);
            myAssign.assignToLocalVar(*h, v);
            any = true;
        } else if (t.Typ != JUndefined && t.Typ != JNull && t.Typ != JVOID) {
            myPush.pushNULL(*h, t);
            myAssign.assignToLocalVar(*h, v);
            any = true;
        }
        endState(*h);
    }
    if (!arrays.empty() && m.GlobalExceptionLabel > 0 && m.exceptionVar()) emit(*h, OWNCODE_ONERRGO, m.GlobalExceptionLabel);
    for (const std::shared_ptr<AsmList>& init : arrays) {
        setState(*h, SRC_NOLINE);
        h->addAsm(*init, kCurrentLine);
        any = true;
        endState(*h);
    }
    endState(*h);
    if (any) {
        h->switchHandler();
    } else {
        h->removeHandler();
    }
}

namespace {
// Instruction records a source line of a method body makes, about (a statement and its expressions).
constexpr size_t kBodyItemsPerLine = 8;
}  // namespace

void jExpression::stepAllMethods(cSrcHandler& Handler) {
    jClassPtr cls = CLASS(Handler);
    if (!cls) return;
    cls->getVarInitMethod();
    const std::vector<jMethodPtr> methods = cls->getMethodHiveSimple();
    for (const jMethodPtr& m : methods) {
        if (bCompileError) break;
        if (!m || m->bNative) continue;
        cSrcHandler* h = contextOf(*m);
        if (!h) continue;
        // A method's code is compiled and assembled while its class's source is at hand: its body list
        // gets room for the code its lines usually make at once.
        if (cAsmHandler* a = h->asmHandler(); a && m->EndSrcLine > m->StartSrcLine)
            a->reserveBody(kBodyItemsPerLine * static_cast<size_t>(m->EndSrcLine - m->StartSrcLine));
        initMethod(*h);
        if (m->isConstructor) myConstructor.initConstructorInitMet(*h);
        AddReturnCodeToMethod(*h, *m);
        addPrologue(*m);
    }
}

void jExpression::initMethod(cSrcHandler& Handler, bool bDebugMode) {
    jMethod* m = METHOD(Handler);
    if (!m) return;
    m->blocks().OffLabel_Procedure = m->getNextFreeLabel();
    if (m->isWINAPI) {
        byname::stepNextByWINAPI(*this, Handler, *m);
        return;
    }
    if (m->EndSrcLine == 0) return;
    SRC(Handler).setLineIndex(m->StartSrcLine);
    unboxed::MethodScope unboxedLocals(Handler, *m);
    loopMethod(Handler, bDebugMode);
    unboxedLocals.finish(Handler);
}

bool jExpression::loopMethod(cSrcHandler& Handler, bool bDebugMode) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    if (!m) return true;  // statements only ever stand in a method body
    while (true) {
        if (src.eof()) return true;
        src.getNextLine(true);
        stepLabel(Handler);
        if (src.LineIndex() >= m->EndSrcLine) return false;
        if (!stepMethod(Handler)) return false;
        if (bCompileError) {
            if (!bDebugMode && !src.isWatchModeActive()) return false;
            bCompileError = false;
        }
        if (!src.getWordEOW()) {
            const classic::StatementEndRefusal classicWords = classic::statementEndRefusalAt(src);
            if (!classicWords.key.empty()) report(Handler, classicWords.key, classicWords.param);
            else report(Handler, "GLOBAL::EXPECTED_INSTRUCTIONEND");
        }
    }
}

namespace {

// A field that the JVM starts as null where the language has an empty value of its own.
bool startsNullInTheJvm(const JVarType& t) {
    if (t.iAryDim >= 0) return !t.bByJava;
    if (t.Typ == JString || t.Typ == JVariant || t.Typ == JDate) return true;
    jClassPtr record = t.Typ == JObject ? classByHash(t.objRefClass) : nullptr;
    return record && record->bTypeClass;
}

}  // namespace

// Behind the return of a class's static start: where its failure, once shown, goes on. Every static
// field the start left null (those behind the failing one, a constant whose value failed) gets the empty
// value of its type, as a declaration without a value gives it: reading it is then "" or Empty, never a
// Java null. A field the start had set keeps its value. Only a build outside the IDE shows such a failure.
void jExpression::addStartFailureDefaults(cSrcHandler& Handler, jMethod& method) {
    method.StartFailureLabel = 0;
    jClassPtr cls = CLASS(Handler);
    if (!cls || method.CPName() != "<clinit>" || classfileEnvironment().ideMode) return;
    std::vector<jVariablePtr> fields;
    for (const jVariablePtr& f : cls->getFieldHiveInternal().items()) {
        if (f && f->bStatic && startsNullInTheJvm(f->getVarStruct())) fields.push_back(f);
    }
    if (fields.empty()) return;
    method.StartFailureLabel = method.getNextFreeLabel();
    emit(Handler, OWNCODE_LABEL, method.StartFailureLabel);
    const int32_t anyObject = POOL(Handler).addItemClass(kClassObject);
    for (const jVariablePtr& f : fields) {
        const JVarType t = f->getVarStruct();
        const int32_t set = method.getNextFreeLabel();
        myPush.pushStaticVar(Handler, f);
        emit(Handler, INSTANCEOF, anyObject);
        emit(Handler, OWNCODE_IF_UG_0, set);
        if (t.iAryDim >= 0) {
            myMetCall.createInstance(Handler, {}, frameworkClass(getArrayClassName(t)), true);
        } else if (t.Typ == JObject) {
            myMetCall.createInstance(Handler, {}, classByHash(t.objRefClass), true);
        } else {
            myPush.pushNULL(Handler, t);
        }
        myAssign.assignToStaticField(Handler, f);
        emit(Handler, OWNCODE_LABEL, set);
    }
    emit(Handler, RETURNJ);
}

void jExpression::AddReturnCodeToMethod(cSrcHandler& Handler, jMethod& method) {
    jClassPtr cls = CLASS(Handler);
    const bool quiet = method.isConstructor || (cls && cls->getInitVarMethod().get() == &method);
    setState(Handler, quiet ? SRC_NOLINEANDNOEXCEPTABLE : SRC_NOTEXCEPTABLE);
    emit(Handler, OWNCODE_LABEL, method.blocks().OffLabel_Procedure);
    JVarType ret = method.hasReturnValue() ? method.returnVarStruct() : makeVarType(JVOID);
    if (!method.isOptionalChild && ret.Typ != JVOID) {
        jVariablePtr result = method.getVarByName(method.PoolName());
        if (!result) {
            report(Handler, "GLOBAL::MISSING_VAR", std::string(method.PoolName()));
            endState(Handler);
            return;
        }
        myPush.pushLocalVar(Handler, result);
    }
    const int32_t ret_op = tr::returnOpcode(ret.Typ, ret.iAryDim);
    if (ret_op != 0) emit(Handler, ret_op);
    if (method.GlobalExceptionLabel > 0 && method.exceptionVar()) {
        emit(Handler, OWNCODE_LABEL, method.GlobalExceptionLabel);
        myPush.pushLocalVar(Handler, method.exceptionVar());
        jClassPtr throwable = frameworkClass(kClassThrowable);
        if (throwable) emit(Handler, CHECKCAST, POOL(Handler).addItemClass(throwable->CPName()));
        JVarType shown = makeVarType(JObject, throwable ? throwable->hash() : 0);
        JVarType answer;
        if (myMetCall.callMethodSingleParam(Handler, kClassInteraction, "MsgBox", shown, &answer)) {
            // The message box's answer is not wanted here.
            if (answer.Typ != JVOID && answer.Typ != JUndefined) {
                emit(Handler, tr::slotSize(answer.Typ, answer.iAryDim) == 2 ? POP2 : POP);
            }
        }
        emit(Handler, OWNCODE_GOTO, method.blocks().OffLabel_Procedure);
    }
    addStartFailureDefaults(Handler, method);
    endState(Handler);
}

bool jExpression::stepLabel(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    if (!src.isLabel() && !src.isNummeric()) return false;
    // A label is declared as a name is: "Next:", "Me:" and "True:" are refused alike.
    if (src.isLabel() && reportReservedName(src)) return true;
    jMethod* m = METHOD(Handler);
    const int32_t n = m ? m->getLabelIndex(src.getHashKey()) : 0;
    if (n >= 1) {
        emit(Handler, OWNCODE_LABEL, n);
        src.reduceWord(1);
    } else {
        report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
    }
    return false;
}

void jExpression::stepDeclaration(cSrcHandler& Handler, bool bStatic, bool bConst) {
    if (!myCreator) {
        report(Handler, "GLOBAL::UNSUPPORTED_FEATURE", bConst ? "Const" : (bStatic ? "Static" : "Dim"));
        return;
    }
    myCreator->createVariable(Handler, JPrivate, bStatic, bConst, false);
}

bool jExpression::declaresNameAtCursor(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    if (src.getKeyWordByOffset(1) == BK_V_DOT && findClassByName(src.getWordView())) return true;
    // The resolver is asked aside, and the cursor put back: nothing of the look-up stays.
    const std::pair<int32_t, int32_t> at = src.cursor();
    openAside(Handler);
    const ReturnFindVar found = myFindVar.findVar(Handler, makeVarType(JUndefined), false, false, false, false);
    closeAside(Handler);
    src.setCursor(at);
    // The caught error every procedure keeps under the name Err is no Err object of the program's.
    jMethod* m = METHOD(Handler);
    if (found.var && m && m->holdsHandles() && found.var == m->handles().myExceptionVar) return false;
    return found.Location != LOCATION_NOTFOUND;
}

bool jExpression::stepMethod(cSrcHandler& Handler, bool setStatement) {
    cSrc& src = SRC(Handler);
    if (src.getWordEOW()) return true;
    if (!METHOD(Handler)) {
        report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
        return true;
    }
    // A name the program declares is that name ("Dim Get As Long", its own Err object); the statements
    // of classic Visual Basic are named only where it declares nothing of the name.
    std::string classicStatement = classic::statementAt(src);
    if (classicStatement.empty()) classicStatement = classic::memberStatementAt(src);
    if (!classicStatement.empty() && !declaresNameAtCursor(Handler)) {
        report(Handler, "GLOBAL::UNSUPPORTED_STATEMENT", classicStatement);
        return true;
    }
    const int32_t kw = src.getKeyWord();
    // "next = n" in Function next: a procedure named by a keyword gives its result by that name.
    if (isProcedureNameKeyword(kw) && src.getKeyWordByOffset(1) == BK_V_EQUAL) {
        myAssign.stepNext(Handler, JVarType{}, setStatement);
        return true;
    }
    switch (kw) {
    case -1:
        if (isMidStatement(Handler)) {
            stepMidStatement(Handler);
            return true;
        }
        break;
    case BK_STATIC:
        src.reduceWord(1);
        stepDeclaration(Handler, true, false);
        return true;
    case BK_OPTION:
        if (src.getHashKeyByOffset(1) == getHash("stackcount")) {
            stepOptionStackCount(Handler);
            return true;
        }
        break;
    case BK_WITH: stepWith(Handler); return true;
    case BK_SYNC: myLoop.stepSyncLoop(Handler); return true;
    case BK_DIM:
        src.reduceWord(1);
        // A word the language keeps for itself is refused as such by the declaration.
        if (!src.isPossibleVar() && reservedName(src.getKeyWord(), src.getWordView()) == ReservedName::None) {
            report(Handler, "GLOBAL::EXPECTED_SYMBOL");
        }
        stepDeclaration(Handler, false, false);
        return true;
    case BK_CONST:
        src.reduceWord(1);
        stepDeclaration(Handler, false, true);
        return true;
    case BK_FOR:
        if (src.getKeyWordByOffset(1) == BK_EACH) {
            myLoop.stepForEach(Handler);
        } else {
            myLoop.stepForNext(Handler);
        }
        return true;
    case BK_DO:
    case BK_WHILE: myLoop.stepDoLoop(Handler); return true;
    case BK_IF: myCase.stepIfCase(Handler); return true;
    case BK_SELECT: myCase.stepSelectCase(Handler); return true;
    case BK_LOOP: case BK_WEND: case BK_NEXT: case BK_ELSE: case BK_ELSEIF: case BK_CASE: case BK_END:
        return stepBlockEnd(Handler, kw);
    case BK_EXIT: stepExit(Handler); return true;
    case BK_CALL: src.reduceWord(1); break;
    case BK_THROW: stepThrow(Handler); return true;
    case BK_SET:
    case BK_LET:
        src.reduceWord(1);
        stepMethod(Handler, kw == BK_SET);
        return true;
    case BK_REDIM:
        src.reduceWord(1);
        arrays::stepReDim(*this, Handler);
        return true;
    case BK_ERASE:
        src.reduceWord(1);
        arrays::stepErase(*this, Handler);
        return true;
    case BK_RAISEEVENT:
        src.reduceWord(1);
        events::stepRaiseEvent(*this, Handler);
        return true;
    case BK_GOTO: stepGoto(Handler); return true;
    case BK_ON: stepOnError(Handler); return true;
    default: break;
    }
    myAssign.stepNext(Handler, JVarType{}, setStatement);
    return true;
}

// Mid(s, start[, n]) = value at the start of a statement replaces characters of s; a variable named Mid
// keeps its own meaning.
bool jExpression::isMidStatement(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    // Asked of every statement that starts with a name.
    static const int32_t kMid = getHash("mid");
    static const int32_t kMidText = getHash("mid$");
    const int32_t hash = src.getHashKey();
    if (hash != kMid && hash != kMidText) return false;
    if (src.getKeyWordByOffset(1) != BK_V_CLIP_L) return false;
    jMethod* m = METHOD(Handler);
    jClassPtr cls = CLASS(Handler);
    return !(m && m->getVarByHash(hash)) && !(cls && cls->getFieldByHash(hash));
}

void jExpression::stepMidStatement(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    src.reduceWord(2);
    // The target's text is read as any value, and what the statement makes of it is stored back by the
    // assignment's own road: an element, a record's member or an object's field takes it as a variable does.
    const auto target = src.cursor();
    std::vector<MethodParam> args;
    auto nextArgument = [&]() {
        MethodParam p;
        openAside(Handler);
        p.VarTyp = myCalcExp.stepNext(Handler);
        p.Asm = closeAside(Handler);
        args.push_back(std::move(p));
        return args.back().VarTyp.Typ != JUndefined;
    };
    if (!src.isPossibleVar() && src.getKeyWord() != BK_V_DOT) {
        report(Handler, "GLOBAL::EXPECTED_IDENTIFIER");
        return;
    }
    if (namesOwnResult(Handler) && src.getKeyWordByOffset(1) == BK_V_COMMA) {
        // Mid$(F, 1) = "X" inside Function F changes the result F gives, which is read here as the
        // store reads it; a value F elsewhere in F would be a call of F.
        const ReturnFindVar result = myFindVar.findVar(Handler, JVarType{}, false, false, false, false);
        if (!result.var) return;
        MethodParam p;
        p.Asm = result.VarPushAsm;
        p.VarTyp = result.var->getVarStruct();
        args.push_back(std::move(p));
    } else if (!nextArgument()) {
        return;
    }
    // A whole array or an object holds no text to change.
    const JVarType held = args[0].VarTyp;
    if (held.iAryDim >= 0 || held.Typ == JObject) {
        report(Handler, "GLOBAL::EXPECTED_IDENTIFIER");
        return;
    }
    if (src.getKeyWord() != BK_V_COMMA) {
        report(Handler, "GLOBAL::EXPECTED", ",");
        return;
    }
    src.reduceWord(1);
    if (!nextArgument()) return;
    if (src.getKeyWord() == BK_V_COMMA) {
        src.reduceWord(1);
        if (!nextArgument()) return;
    }
    if (src.getKeyWord() != BK_V_CLIP_R) {
        report(Handler, "GLOBAL::EXPECTED", ")");
        return;
    }
    src.reduceWord(1);
    if (src.getKeyWord() != BK_V_EQUAL) {
        report(Handler, "GLOBAL::EXPECTED", "=");
        return;
    }
    src.reduceWord(1);
    // "Mid(s, 1, 1) =" with nothing after it would build as if the statement were not there.
    if (src.getWordEOW() && !src.isWatchModeActive()) {
        report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
        return;
    }
    if (!nextArgument()) return;
    MethodParam text;
    openAside(Handler);
    const bool called = myMetCall.callMethod(Handler, frameworkClass(kClassStrings), "MidStatement", std::move(args), true);
    text.Asm = closeAside(Handler);
    if (!called) return;
    text.VarTyp = JVT_STRING;
    const auto end = src.cursor();
    src.setCursor(target);
    myAssign.storeGiven(Handler, std::move(text));
    src.setCursor(end);
}

bool jExpression::stepBlockEnd(cSrcHandler& Handler, int32_t kw) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    int32_t code = kw;
    if (kw == BK_END) {
        src.reduceWord(1);
        switch (src.getKeyWord()) {
        case BK_WITH: code = BK_C_ENDWITH; break;
        case BK_SYNC: code = BK_C_ENDSYNC; break;
        case BK_IF: code = BK_C_ENDIF; break;
        case BK_SELECT: code = BK_C_ENDSELECT; break;
        default: break;
        }
    }
    if (code == m->blocks().OffCode) {
        if (code == BK_C_ENDWITH) {
            src.reduceWord(1);
            stepEndWith(Handler);
            return true;
        }
        return false;
    }
    if (code != 0 && (code == m->blocks().OffCode2 || code == m->blocks().OffCode3)) return false;
    if (code == BK_C_ENDWITH && !currentWith(*m)) m->blocks().CurrentWithVar.reset();
    switch (m->blocks().OffCode) {
    case BK_SYNC: report(Handler, "GLOBAL::EXPECTED", "End Sync"); break;
    case BK_LOOP: report(Handler, "GLOBAL::EXPECTED", "Loop"); break;
    case BK_NEXT: report(Handler, "GLOBAL::EXPECTED", "Next"); break;
    case BK_C_ENDIF: report(Handler, "GLOBAL::EXPECTED", "End If"); break;
    case BK_C_ENDWITH: report(Handler, "GLOBAL::EXPECTED", "End With"); break;
    case BK_C_ENDSELECT: report(Handler, "GLOBAL::EXPECTED", "End Select"); break;
    default: reportStrayBlockEnd(Handler, code); break;
    }
    return true;
}

// A block end where no block of its kind is open names what it found.
void jExpression::reportStrayBlockEnd(cSrcHandler& Handler, int32_t code) {
    struct StrayEnd {
        int32_t code;
        const char* found;
        const char* block;
    };
    static constexpr StrayEnd kStrayEnds[] = {
        {BK_ELSE, "Else", "If"},
        {BK_ELSEIF, "ElseIf", "If"},
        {BK_C_ENDIF, "End If", "If"},
        {BK_CASE, "Case", "Select Case"},
        {BK_C_ENDSELECT, "End Select", "Select Case"},
        {BK_C_ENDWITH, "End With", "With"},
        {BK_C_ENDSYNC, "End Sync", "Sync"},
    };
    switch (code) {
    case BK_NEXT: report(Handler, "GLOBAL::MISSING_FOR"); return;
    case BK_LOOP: report(Handler, "GLOBAL::MISSING_DO"); return;
    case BK_WEND: report(Handler, "GLOBAL::MISSING_WEND"); return;
    default: break;
    }
    for (const StrayEnd& e : kStrayEnds) {
        if (e.code == code) {
            report(Handler, "GLOBAL::BLOCKEND_WITHOUT_BLOCK", e.found, e.block);
            return;
        }
    }
    report(Handler, "GLOBAL::UNEXPECTED_EXITCODE");
}

void jExpression::stepExit(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    src.reduceWord(1);
    int32_t label = 0;
    const char* missing = nullptr;
    switch (src.getKeyWord()) {
    case BK_PROPERTY: case BK_SUB: case BK_FUNCTION: label = m->blocks().OffLabel_Procedure; break;
    case BK_FOR: label = m->blocks().OffLabel_Loop_ForNext; missing = "GLOBAL::EXIT_FOR_OUTSIDE_LOOP"; break;
    case BK_DO: case BK_LOOP: label = m->blocks().OffLabel_Loop_Do; missing = "GLOBAL::EXIT_DO_OUTSIDE_LOOP"; break;
    case BK_WEND: label = m->blocks().OffLabel_Loop_Wend; missing = "GLOBAL::EXIT_WEND_OUTSIDE_LOOP"; break;
    default:
        report(Handler, "GLOBAL::UNEXPECTED_EXITCODE");
        return;
    }
    if (label < 1) {
        report(Handler, missing ? missing : "GLOBAL::UNEXPECTED_EXITCODE");
        return;
    }
    emit(Handler, OWNCODE_GOTO, label);
    src.reduceWord(1);
}

void jExpression::stepOptionStackCount(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    src.reduceWord(2);
    if (!src.isNummeric()) {
        report(Handler, "GLOBAL::EXPECTED_NUMBER");
        return;
    }
    METHOD(Handler)->StackCount = static_cast<int32_t>(std::nearbyint(src.getWordDouble()));
    src.reduceWord(1);
}

void jExpression::stepWith(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    src.reduceWord(1);
    // With New CThing: the new object, like a member below, is held by a local of the block.
    const bool made = src.getKeyWord() == BK_NEW;
    if (!made && !src.isPossibleVar()) {
        report(Handler, "GLOBAL::EXPECTED_SYMBOL");
        return;
    }
    const std::pair<int32_t, int32_t> targetStart = src.cursor();
    ReturnFindVar r;
    if (!made) {
        r = myFindVar.findVar(Handler, makeVarType(JUndefined), false, true, false, false);
        if (r.Location == LOCATION_NOTFOUND) {
            report(Handler, "GLOBAL::EXPECTED_FUNCTION_OR_VAR");
            return;
        }
    }
    // A member of an object (With a.Child) is read once, here, into a local the block's members use.
    jVariablePtr held;
    if (made || src.getKeyWord() == BK_V_DOT) {
        src.setCursor(targetStart);
        const JVarType type = myPush.stepSimple(Handler, makeVarType(JUndefined), false, true, false);
        if (bCompileError) return;
        held = declareHelperLocal(*m, type);
        if (!held) return;
        myAssign.assignToLocalVar(Handler, held);
        r = ReturnFindVar{};
        r.var = held;
        r.Location = LOCATION_LOCALVAR;
        openAside(Handler);
        myPush.pushFoundVar(Handler, r);
        r.VarPushAsm = closeAside(Handler);
    }
    // The With keeps what it replaces: End With gives the enclosing block its ends back.
    auto with = std::make_shared<WithState>();
    with->held = std::move(held);
    with->record = std::move(r);
    with->savedLevel = m->setOffCodes(BK_C_ENDWITH, 0, 0);
    with->previous = m->blocks().CurrentWithVar;
    m->blocks().CurrentWithVar = with;
}

void jExpression::stepEndWith(cSrcHandler& Handler) {
    jMethod* m = METHOD(Handler);
    const WithState* with = currentWith(*m);
    if (!with) {
        m->blocks().CurrentWithVar.reset();
        return;
    }
    const int32_t level = with->savedLevel;
    if (with->held) with->held->bHilfsVariable_InUse = false;
    std::shared_ptr<jCompileState> previous = with->previous;
    m->resetOffCodes(level);
    m->blocks().CurrentWithVar = previous;
}

void jExpression::stepThrow(cSrcHandler& Handler) {
    SRC(Handler).reduceWord(1);
    JVarType t = myPush.stepSimple(Handler, makeVarType(JUndefined), false, true, false);
    jClassPtr throwable = frameworkClass(kClassThrowable);
    if (t.Typ != JObject || !throwable || !myMetCall.isClassCompatible(Handler, t, throwable->hash())) {
        report(Handler, "GLOBAL::EXPECTED_THROWABLE");
        return;
    }
    // The runtime notes what the program throws itself: a handler receives it as it is, where a Java
    // error of the same class raised by Java's library is the language's error of its meaning.
    emit(Handler, INVOKESTATIC,
         POOL(Handler).addItemMethod("thrown", "(Ljava/lang/Throwable;)Ljava/lang/Throwable;", tr::kRuntimeErrorClass));
    emit(Handler, ATHROW);
}

void jExpression::stepGoto(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    src.reduceWord(1);
    if (!src.isNummeric() && !src.isPossibleVar()) {
        report(Handler, "GLOBAL::EXPECTED_LABEL");
        return;
    }
    jMethod* m = METHOD(Handler);
    const int32_t n = m->getLabelIndex(src.getHashKey());
    if (n < 1) {
        report(Handler, "GLOBAL::EXPECTED_GOTO_LABEL");
        return;
    }
    // A GoTo to a label placed before every handler leaves a running handler, as classic's Resume label
    // does: the next error enters a handler again. (Labels are numbered in the order they are placed.)
    const int32_t firstHandler = m->blocks().FirstHandlerLabel;
    if (firstHandler > 0 && n < firstHandler) {
        if (const jVariablePtr running = m->getVarByName(kHandlerRunningLocal)) {
            emit(Handler, ICONST_0);
            myAssign.assignToLocalVar(Handler, running);
        }
    }
    emit(Handler, OWNCODE_GOTO, n);
    src.reduceWord(1);
}

void jExpression::stepOnError(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    src.reduceWord(1);
    if (src.getKeyWord() != BK_ERROR) {
        report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
        return;
    }
    src.reduceWord(1);
    const int32_t kw = src.getKeyWord();
    if (kw == BK_RESUME) {
        src.reduceWord(1);
        if (src.getKeyWord() == BK_NEXT) {
            src.reduceWord(1);
            emit(Handler, OWNCODE_ONERRNXT);
        } else {
            report(Handler, "GLOBAL::EXPECTED", "Next");
        }
        return;
    }
    if (kw == BK_GOTO) {
        src.reduceWord(1);
        if (src.getHashKey() == getHash("0")) {
            emit(Handler, OWNCODE_ONERRGO, 0);
            src.reduceWord(1);
            return;
        }
        const int32_t n = METHOD(Handler)->getLabelIndex(src.getHashKey());
        if (n < 1) {
            report(Handler, "GLOBAL::EXPECTED_GOTO_LABEL");
            return;
        }
        // Its handler must know that it runs: an error its own code raises then leaves the procedure.
        jMethod* m = METHOD(Handler);
        declareHandlerRunningLocal(*m);
        int32_t& firstHandler = m->blocks().FirstHandlerLabel;
        if (firstHandler == 0 || n < firstHandler) firstHandler = n;
        emit(Handler, OWNCODE_ONERRGO, n);
        src.reduceWord(1);
        return;
    }
    report(Handler, "GLOBAL::EXPECTED_GOTO_OR_RESUME");
}

}  // namespace zantro
