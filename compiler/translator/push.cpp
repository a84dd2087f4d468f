// Operands and loads: literals, keyword operands, member chains, and the loads of locals, fields,
// statics and properties.
#include <cmath>
#include <utility>

#include "classfile/environment.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/context/tokenizer.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/instantiate.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/variantinference.h"
#include "compiler/translator/typerules.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// ldc for pool slots up to 254, ldc_w from 255 on.
void emitLdc(cSrcHandler& h, int32_t index) {
    emit(h, index <= 254 ? LDC : LDC_W, index);
}

// The name after New as written, with its dots (java.util.ArrayLst).
std::string writtenDottedName(const cSrc& src) {
    std::string name(src.getWrittenWord(0));
    for (int32_t at = 1; src.getKeyWordByOffset(at) == BK_V_DOT && !src.getWrittenWord(at + 1).empty(); at += 2) {
        name += "." + std::string(src.getWrittenWord(at + 1));
    }
    return name;
}

}  // namespace

JVarType jExpression_Push::pushNum(cSrcHandler& Handler, double v) {
    tr::NumberPush p = tr::classifyNumber(v);
    if (p.typ == JInteger && p.instr.code != 0) {
        emit(Handler, p.instr.code, p.instr.param);
    } else if (p.typ == JInteger) {
        emitLdc(Handler, POOL(Handler).addItemInteger(static_cast<int32_t>(v)));
    } else if (p.typ == JLong) {
        emit(Handler, LDC2_W, POOL(Handler).addItemLong(static_cast<int64_t>(v)));
    } else {
        emit(Handler, LDC2_W, POOL(Handler).addItemDouble(v));
    }
    return makeVarType(static_cast<JVariableTypes>(p.typ));
}

// A number written out has the type of its type character, or of its form (2.0 is a Double). An Integer
// takes a whole number of its range: 2147483648% only right behind a minus, which makes it the smallest
// Integer (the minus multiplies by -1 in Integer arithmetic, and -2147483648 is its own negation there).
JVarType jExpression_Push::pushLiteral(cSrcHandler& Handler, const std::string& word, double v, bool negated) {
    switch (tr::numberLiteralType(word)) {
    case JDouble:
        if (v == 0 || v == 1) emit(Handler, v == 0 ? DCONST_0 : DCONST_1);
        else emit(Handler, LDC2_W, POOL(Handler).addItemDouble(v));
        return makeVarType(JDouble);
    case JSingle: {
        const float f = static_cast<float>(v);
        if (f == 0 || f == 1 || f == 2) emit(Handler, f == 0 ? FCONST_0 : (f == 1 ? FCONST_1 : FCONST_2));
        else emitLdc(Handler, POOL(Handler).addItemFloat(f));
        return makeVarType(JSingle);
    }
    case JCurrency: {
        // The value times 10,000, every digit written kept; a fifth decimal rounds half to even as a store
        // into a Currency rounds it.
        int64_t scaled = 0;
        if (!tr::currencyLiteralValue(std::string_view(word).substr(0, word.size() - 1), v, scaled)) {
            report(Handler, "GLOBAL::LITERAL_OVERFLOW", word, "Currency");
            return makeVarType(JCurrency);
        }
        if (scaled == 0 || scaled == 1) emit(Handler, scaled == 0 ? LCONST_0 : LCONST_1);
        else emit(Handler, LDC2_W, POOL(Handler).addItemLong(scaled));
        return makeVarType(JCurrency);
    }
    case JInteger:
        if (v != std::trunc(v)) {
            report(Handler, "GLOBAL::LITERAL_NOT_WHOLE", word);
            return makeVarType(JInteger);
        }
        if (negated && v == 2147483648.0) {
            emitLdc(Handler, POOL(Handler).addItemInteger(INT32_MIN));
            return makeVarType(JInteger);
        }
        if (v > 2147483647.0) {
            report(Handler, "GLOBAL::LITERAL_OVERFLOW", word, "Integer");
            return makeVarType(JInteger);
        }
        return pushNum(Handler, v);
    default:
        return pushNum(Handler, v);
    }
}

JVarType jExpression_Push::pushString(cSrcHandler& Handler, const std::string& s) {
    // A class file holds no longer text: the statement is the place of the error.
    if (s.size() > kMaxClassFileTextBytes / 3 && modifiedUtf8Length(s) > kMaxClassFileTextBytes && Handler.src) {
        Handler.src->pushErr("CLASSFILE::STRING_TOO_LONG", std::to_string(modifiedUtf8Length(s)),
                             std::to_string(kMaxClassFileTextBytes));
        return makeVarType(JString);
    }
    emitLdc(Handler, POOL(Handler).addItemStringString(s));
    return makeVarType(JString);
}

void jExpression_Push::pushNULL(cSrcHandler& Handler, const JVarType& type) {
    if (type.iAryDim >= 0) {
        emit(Handler, ACONST_NULL);
        return;
    }
    switch (type.Typ) {
    case JChar: case JInteger: case JBoolean: case JByte: emit(Handler, ICONST_0); return;
    case JSingle: emit(Handler, FCONST_0); return;
    case JLong: case JCurrency: emit(Handler, LCONST_0); return;
    case JDouble: emit(Handler, DCONST_0); return;
    case JString: emitLdc(Handler, POOL(Handler).addItemStringString("")); return;
    case JObject: case JReturnAddress: emit(Handler, ACONST_NULL); return;
    case JDate:
        // The empty date is the runtime's day 0 (30 December 1899), the date CDate(0) gives.
        emit(Handler, DCONST_0);
        ex_.myMetCall.callMethodSingleParam(Handler, "VBA/Conversion", "CDate", makeVarType(JDouble));
        return;
    case JVariant: {
        jClassPtr variant = frameworkClass(kClassVariant);
        ex_.myMetCall.createInstance(Handler, {}, variant, true);
        return;
    }
    default:
        report(Handler, "GLOBAL::UNEXPECTED_ERROR", "PUSH NULL @ " + typeDisplayName(type));
        return;
    }
}

void jExpression_Push::pushLocalVar(cSrcHandler& Handler, const jVariablePtr& var) {
    if (!var) return;
    if (unboxed::pushLocal(Handler, *var)) return;
    JVarType t = var->getVarStruct();
    tr::Instr load;
    if (!tr::localLoadInstr(t.Typ, t.iAryDim, var->Index, load)) {
        report(Handler, "GLOBAL::UNEXPECTED_ERROR", "PUSH LOCAL @ " + typeDisplayName(t));
        return;
    }
    emit(Handler, load.code, load.param);
}

void jExpression_Push::pushRefField(cSrcHandler& Handler, const jVariablePtr& var) {
    if (!var) {
        report(Handler, "GLOBAL::UNEXPECTED_ERROR", "pushRefField => Field == NULL");
        return;
    }
    emit(Handler, GETFIELD, var->CPIndex(POOL(Handler)));
}

void jExpression_Push::pushStaticVar(cSrcHandler& Handler, const jVariablePtr& var) {
    if (!var) return;
    emit(Handler, GETSTATIC, var->CPIndex(POOL(Handler)));
}

void jExpression_Push::pushProperty(cSrcHandler& Handler, const ReturnProperty& prop,
                                    std::vector<MethodParam> params) {
    if (!prop.PropGet) {
        std::string name = "-";
        if (prop.PropLet) {
            jClassPtr owner = prop.PropLet->OwnerClass();
            name = (owner ? owner->CPName() : std::string()) + "." + prop.PropLet->CPName();
        }
        report(Handler, "INVOKE::MISSING_METHOD", name);
        return;
    }
    jMethod* get = prop.PropGet.get();
    // Optional parameters left out: the overload that gives them their defaults.
    if (get->isOptional && params.size() < get->getParamAsVarType().size()) {
        jClassPtr owner = get->OwnerClass();
        jMethodPoolPtr pool = owner ? owner->getMetPoolByHash(getHash(get->PoolName())) : nullptr;
        for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
            jMethodPtr m = pool->Item(i);
            if (m && m->isOptionalChild && m->bPropertyGET && m->getParamAsVarType().size() == params.size()) {
                get = m.get();
                break;
            }
        }
    }
    // A ParamArray takes the remaining arguments packed into one array, as a procedure's does.
    const size_t fixed = get->getParamAsVarType().size();
    if (fixed > 0 && params.size() + 1 >= fixed && byname::hasParamArray(*get)) {
        params = byname::packParamArrayArguments(ex_, Handler, *get, params, fixed - 1);
    }
    ex_.myMetCall.callMethod3(Handler, *get, std::move(params), true, prop.PropRefBase);
}

JVarType jExpression_Push::pushFoundVar(cSrcHandler& Handler, const ReturnFindVar& r) {
    JVarType t = r.var ? r.var->getVarStruct() : r.Param.PropVar;
    if (r.valueReadAgain && r.var) {
        pushConstantValue(Handler, r.var);
        return t;
    }
    switch (r.Location) {
    case LOCATION_LOCALVAR: pushLocalVar(Handler, r.var); break;
    case LOCATION_STATICFIELD: pushStaticVar(Handler, r.var); break;
    case LOCATION_OWNFIELD:
        emit(Handler, ALOAD_0);
        pushRefField(Handler, r.var);
        break;
    case LOCATION_REFFIELD: pushRefField(Handler, r.var); break;
    case LOCATION_STATICPROPERTY:
    case LOCATION_REFPROPERTY: pushProperty(Handler, r.Param, r.AryParamAsm); break;
    case LOCATION_OWNPROPERTY:
        emit(Handler, ALOAD_0);
        pushProperty(Handler, r.Param, r.AryParamAsm);
        break;
    default: break;
    }
    return t;
}

void jExpression_Push::pushConstantValue(cSrcHandler& Handler, const jVariablePtr& constant) {
    cSrc& src = SRC(Handler);
    std::pair<int32_t, int32_t> at;
    if (!constant->valueCursor(at)) return;
    const std::pair<int32_t, int32_t> back = src.cursor();
    // While its value is read, the constant is no name: a value that names it finds nothing, as the
    // declaration itself does.
    const bool inProcess = constant->bCreateInProcess;
    constant->bCreateInProcess = true;
    src.setCursor(at);
    JVarType value = ex_.myCalcExp.stepConstant(Handler);
    src.setCursor(back);
    constant->bCreateInProcess = inProcess;
    ex_.myConvert.ConvertSAI(Handler, value, constant);
}

namespace {

// "1.4" → 4, "1.6" → 6, "7" → 7; 0 for text that is no version.
int minorJavaVersion(const std::string& text) {
    std::string_view v = text;
    if (v.rfind("1.", 0) == 0) v.remove_prefix(2);
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Code that needs a newer runtime raises the project's "JRE (minimum)", and so the class-file version
// the build writes; a higher setting stays.
void raiseMinimumJre(const std::string& needed) {
    ClassfileEnvironment& env = classfileEnvironment();
    if (!env.projectProperty || !env.setProjectProperty) return;
    if (minorJavaVersion(env.projectProperty("JRE (minimum)")) >= minorJavaVersion(needed)) return;
    env.setProjectProperty("JRE (minimum)", needed);
}

}  // namespace

JVarType jExpression_Push::pushClass(cSrcHandler& Handler, const jClassPtr& cls) {
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
        return JVarType{};
    }
    raiseMinimumJre("1.5");
    emit(Handler, LDC_W, POOL(Handler).addItemClass(cls->CPName()));
    return makeVarType(JObject, frameworkClassHash("java/lang/Class"));
}

std::vector<MethodParam> jExpression_Push::getParamsByMethod(cSrcHandler& Handler, jMethod& method,
                                                             bool addHandler) {
    std::vector<MethodParam> out;
    std::vector<JVarType> types = method.getParamAsVarType();
    if (types.empty()) return out;
    int32_t slot = method.bStatic ? 0 : 1;
    for (const JVarType& t : types) {
        MethodParam p;
        p.VarTyp = t;
        if (addHandler) openAside(Handler);
        std::vector<tr::Instr> load = tr::localLoad(t.Typ, t.iAryDim, 4);  // general form
        if (!load.empty()) emit(Handler, load[0].code, slot);
        slot += tr::slotSize(t.Typ, t.iAryDim);
        if (addHandler) p.Asm = closeAside(Handler);
        out.push_back(std::move(p));
    }
    if (METHOD(Handler)) METHOD(Handler)->VarCount = std::max(METHOD(Handler)->VarCount, slot);
    return out;
}

JVarType jExpression_Push::pushIsClass(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    src.reduceWord(1);
    if (src.getKeyWord() != BK_V_CLIP_L) report(Handler, "GLOBAL::EXPECTED", "(");
    src.reduceWord(1);
    JVarType t = stepSimple(Handler, JVarType{}, false, true, false);
    if (t.Typ != JObject) {
        report(Handler, "GLOBAL::EXPECTED_OBJECT");
        return JVarType{};
    }
    if (src.getKeyWord() != BK_V_COMMA) report(Handler, "GLOBAL::EXPECTED", ",");
    src.reduceWord(1);
    const std::string name = src.getWord();
    jClassPtr cls = findClassByName(name);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS", name);
        return JVarType{};
    }
    src.reduceWord(1);
    emit(Handler, INSTANCEOF, POOL(Handler).addItemClass(cls->CPName()));
    emit(Handler, IFNE, 7);
    pushNum(Handler, 0);
    emit(Handler, GOTO, 4);
    pushNum(Handler, 1);
    if (src.getKeyWord() != BK_V_CLIP_R) report(Handler, "GLOBAL::EXPECTED", ")");
    src.reduceWord(1);
    return makeVarType(JBoolean);
}

JVarType jExpression_Push::pushDirectCast(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    src.reduceWord(1);
    if (src.getKeyWord() != BK_V_CLIP_L) report(Handler, "GLOBAL::EXPECTED", "(");
    src.reduceWord(1);
    JVarType t = stepSimple(Handler, makeVarType(JUndefined), false, true, false);
    if (src.getKeyWord() != BK_V_COMMA) report(Handler, "GLOBAL::EXPECTED", ",");
    src.reduceWord(1);
    const std::string name = src.getWord();
    jClassPtr cls = findClassByName(name);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS", name);
        return JVarType{};
    }
    if (t.Typ != JObject && t.Typ != JString && t.Typ != JVariant && t.Typ != JDate) {
        JVarType target = makeVarType(JObject, cls->hash());
        JVarType from = t;
        if (!ex_.myConvert.Convert(Handler, from, target)) return JVarType{};
        t = target;
    }
    emit(Handler, CHECKCAST, POOL(Handler).addItemClass(cls->CPName()));
    t.objRefClass = cls->hash();
    src.reduceWord(1);
    if (src.getKeyWord() != BK_V_CLIP_R) report(Handler, "GLOBAL::EXPECTED", ")");
    src.reduceWord(1);
    recordMemberListClass(Handler, cls->hash());
    return t;
}

JVarType jExpression_Push::pushEmpty(cSrcHandler& Handler) {
    emit(Handler, NEW, POOL(Handler).addItemClass(kClassVariant));
    emit(Handler, DUP);
    emit(Handler, INVOKESPECIAL, POOL(Handler).addItemMethod("<init>", "()V", kClassVariant));
    return makeVarType(JVariant);
}

JVarType jExpression_Push::stepSimpleKey(cSrcHandler& Handler, const JVarType& refVar) {
    cSrc& src = SRC(Handler);
    // Only the operand's first word stands behind the minus (not a literal among its arguments).
    const bool negated = std::exchange(negatedOperand_, false);
    if (refVar.iInternType == StaticClassMember) {
        // The class itself, unless the class has a member of that name (an Enum's member Class, a module's
        // procedure Class). An Enum has no class of its own to give: its members are all it has.
        jClassPtr named = classByHash(refVar.objRefClass);
        const bool member = named && (named->bEnumClass || named->getFieldByHash(src.getHashKey()) ||
                                      named->getMetPoolByHash(src.getHashKey()) ||
                                      named->getPropertyByHash(src.getHashKey()).bFound);
        if (src.getHashKey() == getHash("Class") && !member) {
            src.reduceWord(1);
            JVarType literal = pushClass(Handler, named);
            recordMemberListClass(Handler, literal.objRefClass);
            return literal;
        }
        return JVarType{};
    }
    if (refVar.Typ != JUndefined) return JVarType{};
    const int32_t kw = src.getKeyWord();
    switch (kw) {
    case -1: {
        const bool decimalLong = src.isLongLiteral();
        if (decimalLong || (src.isNummeric() && tr::isRadixLongLiteral(src.getWordView()))) {
            // Read from its digits: a Long beyond 2^53 has no double of its own (the digits of &H and &O
            // are the Long's 64 bits).
            int64_t value = 0;
            if (decimalLong && src.getWordDouble() != std::trunc(src.getWordDouble())) {
                report(Handler, "GLOBAL::LITERAL_NOT_WHOLE", src.getWord() + "&");
            } else if (decimalLong ? !tr::longLiteralValue(src.getWordView(), value, negated)
                                   : !tr::radixLongLiteralValue(src.getWordView(), value)) {
                if (decimalLong) report(Handler, "GLOBAL::LONG_TOO_LARGE", src.getWord() + "&");
                else report(Handler, "GLOBAL::RADIX_LONG_TOO_LARGE", src.getWord());
            } else if (value == 0 || value == 1) {
                emit(Handler, value == 0 ? LCONST_0 : LCONST_1);
            } else {
                emit(Handler, LDC2_W, POOL(Handler).addItemLong(value));
            }
            src.reduceWord(1);
            return makeVarType(JLong);
        }
        if (src.isNummeric()) {
            if (tr::isTooLargeNumber(src.getWordView())) report(Handler, "GLOBAL::NUMBER_TOO_LARGE", src.getWord());
            JVarType t = pushLiteral(Handler, src.getWord(), src.getWordDouble(), negated);
            src.reduceWord(1);
            return t;
        }
        if (src.isString()) {
            JVarType t = pushString(Handler, stringLiteralText(src.getWord()));
            src.reduceWord(1);
            return t;
        }
        // Empty is a value of the language, as Nothing is (no name can be declared as it): a new Variant
        // that holds nothing.
        if (equalsNoCase(src.getWordView(), "empty")) {
            src.reduceWord(1);
            return pushEmpty(Handler);
        }
        return JVarType{};
    }
    case BK_DIRECTCAST: return pushDirectCast(Handler);
    case BK_ISCLASS: return pushIsClass(Handler);
    // The language has no Null of its own: Null is Empty wherever it goes (a Variant, a parameter, an
    // element, IIf's result, Format), never the Nothing of an object.
    case BK_NULL:
        src.reduceWord(1);
        return pushEmpty(Handler);
    case BK_NOTHING:
        src.reduceWord(1);
        emit(Handler, ACONST_NULL);
        return makeVarType(JNull);
    case BK_NEW: {
        src.reduceWord(1);
        if (reportNewOfLanguageType(src)) return JVarType{};
        jClassPtr cls = classByHash(src.getHashKey());
        if (!cls) cls = findClassByName(src.getWord());
        if (!cls) {
            // A name that is no class would otherwise be read on as a new variable holding nothing.
            if (reportJavaClassNamedWithPackage(src)) return JVarType{};
            if (src.getWordEOW() || !src.isPossibleVar()) report(Handler, "GLOBAL::EXPECTED_IDENTIFIER");
            else report(Handler, "GLOBAL::MISSING_CLASS", writtenDottedName(src));
            return JVarType{};
        }
        if (reportNewOfNoClass(src, *cls)) return JVarType{};
        JVarType t = makeVarType(JObject, cls->hash());
        src.reduceWord(1);
        if (!ex_.myMetCall.stepConstructor(Handler, t)) return JVarType{};
        recordMemberListClass(Handler, cls->hash());
        return t;
    }
    case BK_TRUE:
        emit(Handler, ICONST_1);
        src.reduceWord(1);
        return makeVarType(JBoolean);
    case BK_FALSE:
        emit(Handler, ICONST_0);
        src.reduceWord(1);
        return makeVarType(JBoolean);
    case BK_UBOUND:
    case BK_LBOUND:
        return arrays::pushBound(ex_, Handler, kw == BK_UBOUND);
    default:
        return JVarType{};
    }
}

JVarType jExpression_Push::stepSimple(cSrcHandler& Handler, JVarType refVar, bool refPushed, bool bClipDuty,
                                      bool bPushBeforeArrayDim) {
    cSrc& src = SRC(Handler);
    // One turn per member of a dotted chain: a chain of any length must not grow the stack.
    for (;;) {
        if (bPushBeforeArrayDim) {
            int depth = 0;
            bool dot = false;
            for (int32_t i = 0; i <= src.getWordCount(); ++i) {
                const int32_t kw = src.getKeyWordByOffset(i);
                if (kw == BK_V_CLIP_L) ++depth;
                if (kw == BK_V_CLIP_R) --depth;
                // (ReDim a.b(3) As T, Erase a.b, c: the type and the next name are not the target's.)
                if (depth == 0 && (kw == BK_AS || kw == BK_V_COMMA)) break;
                if (kw == BK_V_DOT && depth == 0) dot = true;
            }
            if (!dot) return refVar;
        }
        JVarType t = stepSimpleKey(Handler, refVar);
        int16_t declaredDims = 0;
        bool known = false;
        double knownValue = 0;
        if (t.Typ == JUndefined) {
            ReturnFindVar r = ex_.myFindVar.findVar(Handler, refVar, refPushed, true, false, false);
            if (r.Location != LOCATION_NOTFOUND && r.iAryParamCount < 1) {
                t = r.var ? r.var->getVarStruct() : r.Param.PropVar;
                if (r.var && r.Location <= LOCATION_REFFIELD) declaredDims = r.var->iDeclaredDims;
                known = r.var && r.var->bConst && r.var->knownValue(knownValue);
                // A member of the whole array would be looked up among its elements' and called on the array.
                if (t.iAryDim >= 0 && src.getKeyWord() == BK_V_DOT) {
                    ex_.myFindVar.reportMemberOfWholeArray(Handler, r, src.getWord(1));
                    return JVarType{};
                }
                emitList(Handler, r.VarPushAsm);
            } else if (r.Location != LOCATION_NOTFOUND) {
                emitList(Handler, r.VarPushAsm);
                t = arrays::pushToArrayVar(ex_, Handler, r);
                if (t.Typ == JUndefined) return t;
            } else {
                t = ex_.myMetCall.stepNext(Handler, refVar, bClipDuty);
                if (t.Typ == JUndefined) return t;
            }
        }
        // (Set after the member's own arguments are compiled, which are operands too.)
        lastDeclaredDims_ = declaredDims;
        // (A constant named through its module's name, Limits.TOP, was read by a stepSimple of its own, and
        // ended the operand where this one ends.)
        if (known) {
            lastKnown_ = true;
            lastKnownValue_ = knownValue;
            knownEnd_ = src.cursor();
        } else if (src.cursor() != knownEnd_) {
            lastKnown_ = false;
        }
        if (src.getKeyWord() != BK_V_DOT) return t;
        src.reduceWord(1);
        refVar = t;
        refPushed = bClipDuty;
    }
}

}  // namespace zantro
