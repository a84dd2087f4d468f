// Assignment statements, call statements and the stores by location.
#include "compiler/context/keywords.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/classicstatements.h"
#include "compiler/translator/events.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/instantiate.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/variantinference.h"
#include "compiler/translator/typerules.h"
#include "compiler/translator/with_state.h"

namespace zantro {

namespace {

// A property's name as written.
std::string propertyName(const ReturnProperty& prop) {
    const jMethodPtr& accessor = prop.PropGet ? prop.PropGet : prop.PropLet;
    return accessor ? std::string(accessor->PoolName()) : std::string();
}

// Whether every accessor that could take a store of `values` values (its arguments and the value) was
// declared as Property Set: such a property is given objects, and only with Set.
bool onlySetAccessors(const jMethod& let, size_t values) {
    jClassPtr owner = let.OwnerClass();
    jMethodPoolPtr pool = owner ? owner->getMetPoolByHash(getHash(std::string(let.PoolName()))) : nullptr;
    if (!pool) return let.bPropertySET;
    bool any = false;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m || !m->isProperty || m->returnTyp() != JVOID || m->getParamAsVarType().size() != values) continue;
        if (!m->bPropertySET) return false;
        any = true;
    }
    return any;
}

// "v.held = x" on a Variant or an Object (on the stack): the member is set when the program runs, as
// CallByName v, "held", vbLet, x sets it (vbSet after Set). The cursor is on the member's name. A value
// made beforehand (`given`: the new text of Mid$(v.held, 1) = …) is stored instead of an expression.
void storeLateBound(jExpression& ex, cSrcHandler& Handler, bool setStatement, const MethodParam* given) {
    cSrc& src = SRC(Handler);
    // As written: a member named like a keyword (a Property Let string) keeps no other text.
    ex.myPush.pushString(Handler, std::string(src.getWrittenWord()));
    src.reduceWord(2);
    if (!given && src.getWordEOW() && !src.isWatchModeActive()) {
        report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
        return;
    }
    ex.myPush.pushNum(Handler, setStatement ? 8 : 4);
    JVarType value;
    if (given) {
        emitList(Handler, given->Asm);
        value = given->VarTyp;
    } else {
        value = ex.myCalcExp.stepNext(Handler);
    }
    if (value.Typ == JUndefined) return;  // the expression reported its error
    if (!ex.myConvert.Convert(Handler, value, makeVarType(JVariant, frameworkClassHash(kClassVariant)))) return;
    emit(Handler, INVOKESTATIC,
         POOL(Handler).addItemMethod("CallByName",
                                     "(Ljava/lang/Object;Ljava/lang/String;ILVBA/VBVariant;)LVBA/VBVariant;",
                                     kClassInteraction));
    emit(Handler, POP);
}

// Whether the words at the cursor are a member with arguments that a store is made to: "item(1) =".
bool isStoreWithArguments(const cSrc& src) {
    if (src.getKeyWordByOffset(1) != BK_V_CLIP_L) return false;
    int depth = 0;
    for (int32_t i = 1; i <= src.getWordCount(); ++i) {
        const int32_t kw = src.getKeyWordByOffset(i);
        if (kw == BK_V_CLIP_L) ++depth;
        if (kw == BK_V_CLIP_R && --depth == 0) return src.getKeyWordByOffset(i + 1) == BK_V_EQUAL;
    }
    return false;
}

// Whether every procedure of the pool gives a value (a function, a Java method that is not void).
bool givesValues(const jMethodPoolPtr& pool) {
    if (!pool || pool->Count() == 0) return false;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m || m->returnTyp() == JVOID) return false;
    }
    return true;
}

// "v.item(1) = x" on a Variant or an Object (on the stack): the store is made when the program runs,
// into the Property Let (or Set) that takes the arguments and the value, or into the element of a
// public array field; what a method gives takes none (error 438), as nothing can be stored into it.
// The cursor is on the member's name.
void storeLateBoundWithArguments(jExpression& ex, cSrcHandler& Handler, bool setStatement) {
    cSrc& src = SRC(Handler);
    ex.myPush.pushString(Handler, std::string(src.getWrittenWord()));
    src.reduceWord(1);
    ex.myPush.pushNum(Handler, setStatement ? 8 : 4);
    std::vector<MethodParam> args = ex.myMetCall.getMethodParam(Handler, true);
    if (src.getKeyWord() != BK_V_EQUAL) {
        report(Handler, "GLOBAL::EXPECTED", "=");
        return;
    }
    src.reduceWord(1);
    if (src.getWordEOW() && !src.isWatchModeActive()) {
        report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
        return;
    }
    MethodParam value;
    openAside(Handler);
    value.VarTyp = ex.myCalcExp.stepNext(Handler);
    value.Asm = closeAside(Handler);
    if (value.VarTyp.Typ == JUndefined) return;  // the expression reported its error
    args.push_back(std::move(value));
    const MethodParam packed = byname::packLateArguments(ex, Handler, args);
    emitList(Handler, packed.Asm);
    emit(Handler, INVOKESTATIC,
         POOL(Handler).addItemMethod("storeByName", "(Ljava/lang/Object;Ljava/lang/String;ILVBA/VBParamArray;)V",
                                     kClassInteraction));
}

// Whether the store's target is a text: a String variable, field, element of a String array or property.
bool storesText(const ReturnFindVar& r) {
    const JVarType target = r.var ? r.var->getVarStruct() : r.Param.PropVar;
    return target.Typ == JString && (target.iAryDim < 0 || (r.var && r.iAryParamCount > 0));
}

// Whether the store's target is a Variant: a variable or field (an untyped local too) or an element of a
// Variant array.
bool storesVariant(const ReturnFindVar& r) {
    if (!r.var) return false;
    const JVarType target = r.var->getVarStruct();
    return target.Typ == JVariant && !target.bByJava && (target.iAryDim < 0 || r.iAryParamCount > 0);
}

// Whether the store's target takes a value, not an object: a variable, field, element or property of any
// type but an object's.
bool storesValue(const ReturnFindVar& r) {
    const JVarType target = r.var ? r.var->getVarStruct() : r.Param.PropVar;
    if (target.Typ == JObject || target.Typ == JUndefined) return false;
    return target.iAryDim < 0 || (r.var && r.iAryParamCount > 0);
}

// Whether the value's code ends with a text written out, which is never null.
bool endsWithText(const AsmList& value) {
    if (value.empty()) return false;
    const int code = value.ASMItems.back().Code;
    return code == LDC || code == LDC_W;
}

// Whether the statement at the cursor names the function it stands in, followed by its arguments without
// brackets or by nothing: a call of it, not a store into its result, which only "=" (or an element's
// "(…) =", a member's ".") would make.
bool callsItsOwnFunction(cSrcHandler& Handler, const JVarType& refVar) {
    if (refVar.Typ != JUndefined || !namesOwnResult(Handler)) return false;
    const int32_t after = SRC(Handler).getKeyWordByOffset(1);
    return after != BK_V_EQUAL && after != BK_V_DOT && after != BK_V_CLIP_L;
}

}  // namespace

bool namesOwnResult(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    if (!m || m->isProperty || m->isOptionalChild || !m->hasReturnValue() || m->returnTyp() == JVOID) return false;
    if (src.getKeyWord() != -1 || src.getHashKey() != getHash(std::string(m->PoolName()))) return false;
    // A name declared in the procedure itself (a local or parameter of that name) is that name.
    const jVariablePtr result = m->getVarByName(m->PoolName());
    return result && result == m->getVarByHash(src.getHashKey());
}

void jExpression_Assign::assignToLocalVar(cSrcHandler& Handler, const jVariablePtr& var) {
    if (!var) return;
    if (unboxed::storeLocal(Handler, *var)) return;
    JVarType t = var->getVarStruct();
    tr::Instr store;
    if (!tr::localStoreInstr(t.Typ, t.iAryDim, var->Index, store)) {
        report(Handler, "GLOBAL::UNSUPPORTED_ASSIGN", typeDisplayName(t));
        return;
    }
    emit(Handler, store.code, store.param);
}

void jExpression_Assign::assignToOwnField(cSrcHandler& Handler, const jVariablePtr& var) {
    if (var) emit(Handler, PUTFIELD, var->CPIndex(POOL(Handler)));
}

void jExpression_Assign::assignToRefField(cSrcHandler& Handler, const jVariablePtr& var) {
    assignToOwnField(Handler, var);
}

void jExpression_Assign::assignToStaticField(cSrcHandler& Handler, const jVariablePtr& var) {
    if (var) emit(Handler, PUTSTATIC, var->CPIndex(POOL(Handler)));
}

void jExpression_Assign::assignToPropertyWithoutParam(cSrcHandler& Handler, const ReturnProperty& prop) {
    if (prop.PropParam) report(Handler, "GLOBAL::UNEXPECTED_ARRAY");
    if (!prop.PropLet) {
        report(Handler, "GLOBAL::EXPECTED", "Property Let");
        return;
    }
    ex_.myMetCall.callMethod4(Handler, *prop.PropLet, false);
}

void jExpression_Assign::assignToProperty(cSrcHandler& Handler, const ReturnProperty& prop,
                                          std::vector<MethodParam> args, const MethodParam& value) {
    args.push_back(value);
    if (!prop.PropLet) {
        report(Handler, "GLOBAL::EXPECTED", "Property Let");
        return;
    }
    // A Set beside the Let is an overload of it: the value's type picks the one that runs; so is the
    // Let that leaves Optional arguments before the value out.
    jMethodPtr let = ex_.myMetCall.chooseLetAccessor(Handler, *prop.PropLet, args);
    if (!let && prop.PropLet->getParamAsVarType().size() == args.size()) let = prop.PropLet;
    if (!let) {
        report(Handler, "GLOBAL::EXPECTED_ASSIGNMENT");
        return;
    }
    ex_.myMetCall.callMethod3(Handler, *let, std::move(args), true, prop.PropRefBase);
}

void jExpression_Assign::assignToVar(cSrcHandler& Handler, const ReturnFindVar& r) {
    switch (r.Location) {
    case LOCATION_LOCALVAR: assignToLocalVar(Handler, r.var); break;
    case LOCATION_STATICFIELD: assignToStaticField(Handler, r.var); break;
    case LOCATION_OWNFIELD: assignToOwnField(Handler, r.var); break;
    case LOCATION_REFFIELD: assignToRefField(Handler, r.var); break;
    case LOCATION_STATICPROPERTY:
    case LOCATION_OWNPROPERTY:
    case LOCATION_REFPROPERTY: assignToPropertyWithoutParam(Handler, r.Param); break;
    default: break;
    }
}

// The class named at the cursor, as the receiver of the field or property named after the dot; an empty
// type when the name is no class of the program, a procedure of that name is meant, or the member is
// none of the class's fields or properties (a call goes its own way).
JVarType jExpression_Assign::classNamedForMember(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    if (!src.isClass()) return JVarType{};
    const ReturnFindMet procedure = ex_.myMetCall.findPool(Handler, src.getHashKey(), JVarType{});
    if (procedure.Met && !(procedure.Location == LOCATION_STATICMethod && procedure.Met->isImported())) return JVarType{};
    jClassPtr cls = findClassByName(src.getWordView());
    if (!cls || cls->isImported || cls->bTypeClass || cls->bEnumClass) return JVarType{};
    const int32_t member = src.getHashKeyByOffset(2);
    const jVariablePtr field = cls->getFieldByHash(member);
    if (!cls->getPropertyByHash(member).bFound && !(field && !field->bCreateInProcess)) return JVarType{};
    JVarType receiver = makeVarType(JObject, cls->hash());
    receiver.iInternType = StaticClassMember;
    return receiver;
}

void jExpression_Assign::storeGiven(cSrcHandler& Handler, MethodParam value) {
    given_ = &value;
    stepNext(Handler, JVarType{}, false);
    given_ = nullptr;
}

void jExpression_Assign::stepNext(cSrcHandler& Handler, JVarType refVar, bool setStatement) {
    // One turn per member of a dotted target: a chain of any length must not grow the stack.
    while (stepMember(Handler, refVar, setStatement)) {
    }
}

// One member of an assignment's target. True when a dot follows and refVar now holds the type the
// next member is looked up in.
bool jExpression_Assign::stepMember(cSrcHandler& Handler, JVarType& refVar, bool setStatement) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    if (src.getKeyWord() == BK_DIRECTCAST && refVar.Typ == JUndefined) {
        refVar = ex_.myPush.pushDirectCast(Handler);
        if (src.getKeyWord() == BK_V_DOT) src.reduceWord(1);
    }
    ReturnFindVar r;
    if (!given_ && callsItsOwnFunction(Handler, refVar)) {
        // "R d - 1" inside Function R: a call, as "Call R(d - 1)" is (only "R = …" gives the result).
    } else if (src.isPossibleVar() || (isProcedureNameKeyword(src.getKeyWord()) && src.getKeyWordByOffset(1) == BK_V_EQUAL)) {
        r = ex_.myFindVar.findVar(Handler, refVar, refVar.Typ != JUndefined, true, false, true, setStatement);
    } else if (src.getKeyWord() == BK_V_DOT && refVar.Typ == JUndefined) {
        const WithState* with = m ? currentWith(*m) : nullptr;
        if (with) {
            r = withTargetOnLine(*with, src.RealLineIndex() + 1);
        } else {
            report(Handler, "GLOBAL::EXPECTED_FUNCTION_OR_VAR");
            return false;
        }
    }
    // Classic's statements that set the clock (Time = ..., Date$ = ...): a program does not set it.
    if (r.Location == LOCATION_NOTFOUND && refVar.Typ == JUndefined) {
        if (const std::string clock = classic::clockStatementAt(src); !clock.empty()) {
            report(Handler, "GLOBAL::UNSUPPORTED_STATEMENT", clock);
            return false;
        }
    }
    // An assignment to an undeclared name declares a Variant local of that name.
    jClass* cls = CLASSREF(Handler);
    if (r.Location == LOCATION_NOTFOUND && m && src.getKeyWordByOffset(1) == BK_V_EQUAL && cls &&
        !cls->bOptionExplicit && refVar.Typ == JUndefined && src.getKeyWord() == -1) {
        // The local it declares is a name like any other: Me = 1 declares none.
        if (reportReservedName(src)) return false;
        declareNamedLocal(*m, makeVarType(JVariant), src.getWord());
        r = ex_.myFindVar.findVar(Handler, refVar, false, true, false, true, setStatement);
    }
    if (r.Location == LOCATION_NOTFOUND && src.getKeyWordByOffset(1) == (given_ ? BK_V_COMMA : BK_V_EQUAL) &&
        byname::isLateBoundReceiver(refVar)) {
        storeLateBound(ex_, Handler, setStatement, given_);
        return false;
    }
    if (r.Location == LOCATION_NOTFOUND && byname::isLateBoundReceiver(refVar) && isStoreWithArguments(src)) {
        storeLateBoundWithArguments(ex_, Handler, setStatement);
        return false;
    }
    // "Module2.Foo = 16": a field or property of a class of the program, named through the class's name.
    if (r.Location == LOCATION_NOTFOUND && refVar.Typ == JUndefined && src.getKeyWordByOffset(1) == BK_V_DOT) {
        const JVarType receiver = classNamedForMember(Handler);
        if (receiver.Typ != JUndefined) {
            src.reduceWord(2);
            refVar = receiver;
            return true;
        }
    }
    if (r.Location == LOCATION_NOTFOUND) {
        const int32_t after = src.getKeyWordByOffset(1);
        const std::string member(src.getWrittenWord());
        // "l.get(0) = 5": the parentheses after a function of an object hold its arguments, and the value
        // would go to what it gives, which keeps none (a Sub's "Debug.Print (a) = b" prints a comparison).
        const bool intoResult = refVar.Typ != JUndefined && isStoreWithArguments(src) &&
                                givesValues(ex_.myMetCall.findPool(Handler, src.getHashKey(), refVar).Met);
        JVarType t = ex_.myMetCall.stepNext(Handler, refVar, intoResult,
                                            !intoResult && after != BK_V_DOT && after != BK_V_EQUAL);
        if (src.getKeyWord() == BK_V_DOT) {
            if (t.Typ == JUndefined) {
                report(Handler, "GLOBAL::UNEXPECTED_ERROR", "UNDEFINED RETURNVALUE");
                return false;
            }
            src.reduceWord(1);
            refVar = t;
            return true;
        }
        if (t.Typ == JUndefined || t.Typ == JVOID) return false;
        if (given_ || (intoResult && src.getKeyWord() == BK_V_EQUAL)) {
            report(Handler, "GLOBAL::PROTECTED_METHOD_RESULT", member);
            return false;
        }
        emit(Handler, tr::slotSize(t.Typ, t.iAryDim) == 2 ? POP2 : POP);
        return false;
    }
    if (src.getKeyWord() == BK_V_DOT) {
        src.reduceWord(1);
        emitList(Handler, r.VarPushAsm);
        JVarType t = r.var ? r.var->getVarStruct() : r.Param.PropVar;
        if (r.iAryParamCount > 0) {
            t = arrays::pushToArrayVar(ex_, Handler, r);
            if (t.Typ == JUndefined) return false;
        }
        if (t.iAryDim >= 0) {
            ex_.myFindVar.reportMemberOfWholeArray(Handler, r, src.getWord());
            return false;
        }
        refVar = t;
        return true;
    }
    const int32_t targetEnd = given_ ? BK_V_COMMA : BK_V_EQUAL;
    if (src.getKeyWord() != targetEnd) {
        report(Handler, "GLOBAL::EXPECTED", given_ ? "," : "=");
        return false;
    }
    MethodParam value;
    bool connectorMade = false;
    if (given_) {
        value = std::move(*given_);
        given_ = nullptr;
    } else {
        src.reduceWord(1);
        // Nothing to assign: the target may already be on the stack (a field of a record), and nothing
        // would take it off again. (Completion at the cursor right after "=" still reads the expression.)
        if (src.getWordEOW() && !src.isWatchModeActive()) {
            report(Handler, "GLOBAL::EXPECTED_EXPRESSION");
            return false;
        }
        openAside(Handler);
        value.VarTyp = events::stepNewForWithEvents(ex_, Handler, r);
        connectorMade = value.VarTyp.Typ != JUndefined;
        if (!connectorMade) {
            value.VarTyp = ex_.myCalcExp.stepNext(Handler);
            value.wholeArithmetic = ex_.myCalcExp.lastIsWholeArithmetic();
        }
        if (value.VarTyp.Typ == JObject && value.VarTyp.iAryDim < 0) {
            jClassPtr vc = classByHash(value.VarTyp.objRefClass);
            if (!vc) {
                closeAside(Handler);
                report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
                return false;
            }
            if (vc->bTypeClass) {
                ex_.myMetCall.callMethodNoParam(Handler, kClassTypeClass, "clone");
                emit(Handler, CHECKCAST, POOL(Handler).addItemClass(vc->CPName()));
            }
        }
        value.Asm = closeAside(Handler);
    }
    if (value.VarTyp.Typ == JUndefined) return false;  // the expression reported its error
    // A String given Java's null (System.getProperty of a name not set) holds "": a text of the language is
    // never Nothing, and IsEmpty of it is False.
    if (value.VarTyp.Typ == JString && value.VarTyp.iAryDim < 0 && storesText(r) && !endsWithText(value.Asm)) {
        openAside(Handler);
        emitList(Handler, value.Asm);
        ex_.myMetCall.callMethodSingleParam(Handler, "VBA/Conversion", "CStr", value.VarTyp);
        value.Asm = closeAside(Handler);
    }
    // Set gives a Variant what an object would give it: a text Java handed out as null (a reader's
    // readLine at the end) makes it hold Nothing, which Is Nothing asks for, where a store without Set
    // (or into a String) reads the text and gets "".
    if (setStatement && value.VarTyp.Typ == JString && value.VarTyp.iAryDim < 0 && storesVariant(r) &&
        !endsWithText(value.Asm)) {
        openAside(Handler);
        emitList(Handler, value.Asm);
        ex_.myMetCall.callMethodSingleParam(Handler, kClassVariant, "valueOf",
                                            makeVarType(JObject, frameworkClassHash(kClassObject)));
        value.Asm = closeAside(Handler);
        value.VarTyp = makeVarType(JVariant);
    }
    // "L = L2" or "L = New Label" without Set gives L's default property a value: a control there would
    // only become its Java text. Storing it takes Set; its value is the property named.
    if (r.defaultOf && value.VarTyp.Typ == JObject && value.VarTyp.iAryDim < 0 &&
        ex_.myMetCall.isClassCompatibleString(Handler, classByHash(value.VarTyp.objRefClass), "VB#IZantroControl")) {
        report(Handler, "GLOBAL::UNEXPECTED_CONTROL_AS_VALUE", r.defaultOf->CPName(), propertyName(r.Param));
        return false;
    }
    // A control stored without Set where a value goes (a Variant, a text, an element) is its default
    // property: x = Text1 stores the text.
    if (!setStatement && storesValue(r)) ex_.myConvert.readDefaultValue(Handler, value.Asm, value.VarTyp);
    if (r.var && r.var->bConst) {
        report(Handler, "GLOBAL::PROTECTED_CONST", r.var->CPName());
        return false;
    }
    // Err holds what the catch stored, nothing else: a store would make an error of any value.
    if (r.var && m && r.Location == LOCATION_LOCALVAR && r.var == m->exceptionVar()) {
        report(Handler, "GLOBAL::PROTECTED_ERR");
        return false;
    }
    // Set stores an object, and a variable of a value type holds none.
    if (setStatement && r.var && r.Location != LOCATION_STATICPROPERTY && r.Location != LOCATION_OWNPROPERTY &&
        r.Location != LOCATION_REFPROPERTY) {
        const JVarType held = r.var->getVarStruct();
        const bool wholeArray = held.iAryDim >= 0 && r.iAryParamCount == 0;
        if (!wholeArray && held.Typ != JObject && held.Typ != JVariant && held.Typ != JUndefined) {
            report(Handler, "GLOBAL::SET_OF_NO_OBJECT", r.var->CPName());
            return false;
        }
    }
    // A WithEvents variable holds the event connector made for its owner, a subclass of the source's
    // class: only "New" written right here makes one. Any other object (a parameter, a function's
    // result, another variable) is of the source's own class and cannot be stored into it.
    if (r.var && r.var->bWithEvents && !connectorMade && value.VarTyp.Typ != JNull) {
        // The form made the controls of a control array; an element can only let go of its control.
        if (r.iAryParamCount > 0) {
            report(Handler, "GLOBAL::PROTECTED_CONTROL_ARRAY_ELEMENT", r.var->CPName());
            return false;
        }
        report(Handler, "GLOBAL::PROTECTED_WITHEVENTS");
        return false;
    }
    if (r.iAryParamCount > 0) {
        emitList(Handler, r.VarPushAsm);
        const JVarType target = r.var ? r.var->getVarStruct() : JVarType{};
        if (target.Typ == JVariant && !target.bByJava && value.VarTyp.iAryDim < 0) {
            // As into a Variant variable: an object stored without Set is read as a value (Nothing has
            // none), and an array another Variant holds is copied.
            const bool objectAsValue = !setStatement && value.VarTyp.Typ == JObject;
            const bool sharedVariant = value.VarTyp.Typ == JVariant && !arrays::isFreshVariant(Handler, value);
            if (objectAsValue || sharedVariant) {
                openAside(Handler);
                emitList(Handler, value.Asm);
                if (objectAsValue) {
                    ex_.myMetCall.callMethodSingleParam(Handler, kClassVariant, "valueOfObject", value.VarTyp);
                } else {
                    arrays::ownVariantOnStack(ex_, Handler);
                }
                value.Asm = closeAside(Handler);
                value.VarTyp = makeVarType(JVariant);
            }
        }
        arrays::assignToArrayVar(ex_, Handler, r, value);
        return false;
    }
    if (r.Location == LOCATION_STATICPROPERTY || r.Location == LOCATION_OWNPROPERTY ||
        r.Location == LOCATION_REFPROPERTY) {
        if (!r.Param.PropLet) {
            report(Handler, "GLOBAL::PROTECTED_PROPERTY", propertyName(r.Param));
            return false;
        }
        if (!setStatement && onlySetAccessors(*r.Param.PropLet, r.AryParamAsm.size() + 1)) {
            report(Handler, "GLOBAL::PROTECTED_PROPERTY_SET", propertyName(r.Param));
            return false;
        }
        if (r.Location == LOCATION_OWNPROPERTY) emit(Handler, ALOAD_0);
        assignToProperty(Handler, r.Param, r.AryParamAsm, value);
        return false;
    }
    if (r.Location == LOCATION_OWNFIELD) emit(Handler, ALOAD_0);
    emitList(Handler, value.Asm);
    // An object stored into a Variant without Set is read as a value: one that is Nothing has none (error
    // 91), where Set makes the Variant hold Nothing.
    const bool objectAsValue = !setStatement && r.var && value.VarTyp.Typ == JObject && value.VarTyp.iAryDim < 0 &&
                               r.var->getVarStruct().Typ == JVariant && r.var->getVarStruct().iAryDim < 0;
    if (objectAsValue) {
        ex_.myMetCall.callMethodSingleParam(Handler, kClassVariant, "valueOfObject", value.VarTyp);
        assignToVar(Handler, r);
        return false;
    }
    // Null (or Nothing) stored without Set leaves the Variant Empty, as it always did: the language has no
    // Null of its own, and only Set makes a Variant hold Nothing.
    const bool nullAsValue = !setStatement && r.var && value.VarTyp.Typ == JNull &&
                             r.var->getVarStruct().Typ == JVariant && r.var->getVarStruct().iAryDim < 0;
    if (nullAsValue) {
        ex_.myMetCall.callMethodSingleParam(Handler, kClassVariant, "valueOf", makeVarType(JString));
        assignToVar(Handler, r);
        return false;
    }
    ex_.myConvert.ConvertSAI(Handler, value.VarTyp, r.var, value.narrowing());
    // b = a gives b its own copy of the array; one made for this store anyway is kept as it is. So does
    // w = v of Variants, when v holds an array.
    if (r.var && value.VarTyp.Typ != JNull) {
        const JVarType target = r.var->getVarStruct();
        if (target.iAryDim >= 0 && !target.bByJava && !arrays::isFreshArray(Handler, value)) {
            arrays::copyArrayOnStack(Handler, target);
        }
        if (target.iAryDim < 0 && target.Typ == JVariant && value.VarTyp.Typ == JVariant &&
            value.VarTyp.iAryDim < 0 && !unboxed::holdsNumber(Handler, *r.var) && !unboxed::isRead(Handler, value.Asm) &&
            !arrays::isFreshVariant(Handler, value)) {
            arrays::ownVariantOnStack(ex_, Handler);
        }
    }
    // A new connector learns who handles its events: the object that holds the variable.
    if (connectorMade) events::storeWithEvents(ex_, Handler, r);
    else assignToVar(Handler, r);
    return false;
}

}  // namespace zantro
