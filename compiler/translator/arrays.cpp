// Runtime arrays: bounds lists, ReDim, Erase, UBound/LBound and element access through VBA/IVBArray.
#include "compiler/translator/arrays.h"

#include <algorithm>

#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/typerules.h"
#include "compiler/translator/variantinference.h"

namespace zantro::arrays {

namespace {

// A call of the array interface with arguments compiled aside; the receiver is on the stack.
bool callArray(jExpression& ex, cSrcHandler& Handler, const char* name, std::vector<MethodParam> args) {
    return ex.myMetCall.callMethod(Handler, frameworkClass(kClassIVBArray), name, std::move(args), true);
}

// Bounds and subscripts are 32-bit. A number of a wider type goes as a Long to the runtime's check, which
// answers it as an int or raises the language's error with the number written (a bound: 6, Overflow; a
// subscript: 9), where a plain conversion would cut it to some other element's index.
enum class IntegerUse { Bound, Subscript };

bool widerThanInteger(const JVarType& t) {
    if (t.iAryDim >= 0) return false;
    switch (t.Typ) {
    case JLong: case JCurrency: case JSingle: case JDouble: case JString: case JVariant: return true;
    default: return false;
    }
}

bool emitCheckedInteger(jExpression& ex, cSrcHandler& Handler, const JVarType& type, IntegerUse use) {
    JVarType from = type;
    if (!widerThanInteger(from)) return ex.myConvert.Convert(Handler, from, makeVarType(JInteger));
    // An untyped local kept as a bare number is checked as that number: no Variant is made for it.
    if (use == IntegerUse::Subscript && unboxed::convertSubscript(Handler, from)) return true;
    if (!ex.myConvert.Convert(Handler, from, makeVarType(JLong))) return false;
    emit(Handler, INVOKESTATIC,
         POOL(Handler).addItemMethod(use == IntegerUse::Bound ? "bound" : "subscript", "(J)I", kClassVBArray));
    return true;
}

MethodParam checkedInteger(jExpression& ex, cSrcHandler& Handler, const MethodParam& p, IntegerUse use) {
    if (!widerThanInteger(p.VarTyp)) return p;
    MethodParam r;
    openAside(Handler);
    emitList(Handler, p.Asm);
    emitCheckedInteger(ex, Handler, p.VarTyp, use);
    r.Asm = closeAside(Handler);
    r.VarTyp = makeVarType(JInteger);
    return r;
}

std::vector<MethodParam> checkedSubscripts(jExpression& ex, cSrcHandler& Handler, std::vector<MethodParam> index) {
    for (MethodParam& p : index) p = checkedInteger(ex, Handler, p, IntegerUse::Subscript);
    return index;
}

MethodParam numberAside(jExpression& ex, cSrcHandler& Handler, double v, JVariableTypes typ) {
    MethodParam p;
    openAside(Handler);
    ex.myPush.pushNum(Handler, v);
    p.Asm = closeAside(Handler);
    p.VarTyp = makeVarType(typ);
    return p;
}

MethodParam expressionAside(jExpression& ex, cSrcHandler& Handler) {
    MethodParam p;
    openAside(Handler);
    p.VarTyp = ex.myCalcExp.stepNext(Handler);
    p.Asm = closeAside(Handler);
    return p;
}

MethodParam defaultLowerBound(jExpression& ex, cSrcHandler& Handler) {
    jClassPtr cls = CLASS(Handler);
    return numberAside(ex, Handler, cls && cls->bOptionBaseOne ? 1 : 0, JInteger);
}

ArrayBounds parseArrayBound(jExpression& ex, cSrcHandler& Handler) {
    ArrayBounds b;
    MethodParam first = expressionAside(ex, Handler);
    if (SRC(Handler).getKeyWord() == BK_TO) {
        SRC(Handler).reduceWord(1);
        b.AsmBound1 = std::move(first);
        b.AsmBound2 = expressionAside(ex, Handler);
    } else {
        b.AsmBound1 = defaultLowerBound(ex, Handler);
        b.AsmBound2 = std::move(first);
    }
    return b;
}

// A host (JVM) array of one dimension: its element instructions by element type; 0 when it has none.
struct HostAccess {
    int32_t load = 0;
    int32_t store = 0;
};

HostAccess hostAccess(int typ) {
    switch (typ) {
    case JInteger: return {IALOAD, IASTORE};
    case JBoolean: case JByte: return {BALOAD, BASTORE};
    case JChar: return {CALOAD, CASTORE};
    case JSingle: return {FALOAD, FASTORE};
    case JLong: return {LALOAD, LASTORE};
    case JDouble: return {DALOAD, DASTORE};
    case JString: case JObject: case JDate: case JVariant: return {AALOAD, AASTORE};
    default: return {};
    }
}

// The index of a host array element, as an int, on top of the array reference.
bool pushHostIndex(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r, const JVarType& t) {
    if (r.iAryParamCount != 1 || t.iAryDim != 0 || hostAccess(t.Typ).load == 0) {
        report(Handler, "GLOBAL::EXPECTED_BYJAVA_ASSIGN");
        return false;
    }
    emitList(Handler, r.AryParamAsm[0].Asm);
    return emitCheckedInteger(ex, Handler, r.AryParamAsm[0].VarTyp, IntegerUse::Subscript);
}

// The loaded operand of UBound, LBound and Erase.
JVarType loadArrayOperand(jExpression& ex, cSrcHandler& Handler) {
    return ex.myPush.stepSimple(Handler, makeVarType(JUndefined), false, true, false);
}

}  // namespace

ArrayDimensions parseBounds(jExpression& ex, cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    ArrayDimensions dims;
    if (src.getKeyWord() != BK_V_CLIP_L) {
        report(Handler, "GLOBAL::EXPECTED", "(");
        return dims;
    }
    src.reduceWord(1);
    if (src.getKeyWord() == BK_V_CLIP_R) {
        src.reduceWord(1);
        ArrayBounds none;
        none.AsmBound1.VarTyp = makeVarType(JUndefined);
        none.AsmBound2.VarTyp = makeVarType(JUndefined);
        dims.AsmBound.push_back(std::move(none));
        return dims;
    }
    while (true) {
        dims.AsmBound.push_back(parseArrayBound(ex, Handler));
        dims.iAryDim = static_cast<int32_t>(dims.AsmBound.size()) - 1;
        if (src.getKeyWord() != BK_V_COMMA) break;
        src.reduceWord(1);
        if (src.eof() || src.getWordEOW()) break;
    }
    if (src.getKeyWord() == BK_V_CLIP_R) src.reduceWord(1);
    else report(Handler, "GLOBAL::EXPECTED", ")");
    return dims;
}

// Elements of a Type record array are records from the start, also the ones a ReDim adds: every
// element still Nothing gets its own copy of a fresh record. Those of an Enum array are the Enum's 0,
// as an Enum variable is before it is given a value (one member object serves them all: it is never
// changed).
static void fillEmptyElements(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& found) {
    JVarType declared = found.var ? found.var->getVarStruct() : found.Param.PropVar;
    if (declared.iAryDim < 0 || declared.Typ != JObject || declared.bByJava) return;
    jClassPtr record = classByHash(declared.objRefClass);
    if (!record || !(record->bTypeClass || record->bEnumClass)) return;
    ex.myPush.pushFoundVar(Handler, found);
    MethodParam prototype;
    openAside(Handler);
    prototype.VarTyp = ex.myMetCall.createInstance(Handler, {}, record, true);
    prototype.Asm = closeAside(Handler);
    prototype.VarTyp = makeVarType(JObject, frameworkClassHash(kClassObject));
    std::vector<MethodParam> args;
    args.push_back(std::move(prototype));
    callArray(ex, Handler, "fillEmpty", std::move(args));
}

namespace {

// An array of several dimensions takes all its bounds in one call of the runtime, which checks the
// element count of all of them together before it allocates anything: dimension by dimension, an array
// too large to hold was built up to billions of elements before its last dimension was refused. The
// bounds go as one host int array, lower and upper bound of each dimension in the order written.
void setAllBounds(jExpression& ex, cSrcHandler& Handler, const ArrayDimensions& dims, const ReturnFindVar& found,
                  bool bPreserve) {
    constexpr int32_t kIntArrayType = 10;  // the JVM's element type code of int for newarray
    ex.myPush.pushFoundVar(Handler, found);
    ex.myPush.pushNum(Handler, 2.0 * (dims.iAryDim + 1));
    emit(Handler, NEWARRAY, kIntArrayType);
    int32_t slot = 0;
    for (int32_t d = 0; d <= dims.iAryDim; ++d) {
        const ArrayBounds& b = dims.AsmBound[d];
        const MethodParam lower = b.AsmBound1.VarTyp.Typ == JUndefined ? defaultLowerBound(ex, Handler) : b.AsmBound1;
        for (const MethodParam* bound : {&lower, &b.AsmBound2}) {
            emit(Handler, DUP);
            ex.myPush.pushNum(Handler, slot++);
            emitList(Handler, bound->Asm);
            emitCheckedInteger(ex, Handler, bound->VarTyp, IntegerUse::Bound);
            emit(Handler, IASTORE);
        }
    }
    ex.myPush.pushNum(Handler, bPreserve ? 1 : 0);
    emit(Handler, INVOKESTATIC, POOL(Handler).addItemMethod("setBounds", "(LVBA/IVBArray;[IZ)V", kClassVBArray));
}

}  // namespace

void pushAsmBounds(jExpression& ex, cSrcHandler& Handler, const ArrayDimensions& dims, const ReturnFindVar& found,
                   bool bPreserve) {
    if (dims.iAryDim < 0) {
        report(Handler, "GLOBAL::EXPECTED_ARRAY_INDEX");
        return;
    }
    if (static_cast<int32_t>(dims.AsmBound.size()) < dims.iAryDim + 1) return;
    // An array already on the stack can take one call only; more dimensions need the variable.
    const bool onStack = found.Location == LOCATION_NOTFOUND;
    const bool allGiven = std::all_of(dims.AsmBound.begin(), dims.AsmBound.begin() + dims.iAryDim + 1,
                                      [](const ArrayBounds& b) { return b.AsmBound2.VarTyp.Typ != JUndefined; });
    if (dims.iAryDim > 0 && !onStack && allGiven) {
        setAllBounds(ex, Handler, dims, found, bPreserve);
        fillEmptyElements(ex, Handler, found);
        return;
    }
    for (int32_t i = 0; i <= dims.iAryDim; ++i) {
        const ArrayBounds& b = dims.AsmBound[dims.iAryDim - i];
        if (b.AsmBound2.VarTyp.Typ == JUndefined) return;
        if (onStack && i > 0) return;
        if (!onStack) ex.myPush.pushFoundVar(Handler, found);
        std::vector<MethodParam> args;
        MethodParam lower = b.AsmBound1;
        if (lower.VarTyp.Typ == JUndefined) lower = defaultLowerBound(ex, Handler);
        args.push_back(checkedInteger(ex, Handler, lower, IntegerUse::Bound));
        args.push_back(checkedInteger(ex, Handler, b.AsmBound2, IntegerUse::Bound));
        args.push_back(numberAside(ex, Handler, bPreserve ? 1 : 0, JBoolean));
        callArray(ex, Handler, i == 0 ? "setBound" : "addDimension", std::move(args));
    }
    if (!onStack) fillEmptyElements(ex, Handler, found);
}

void pushDeclaredBounds(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& found,
                        const std::vector<std::pair<MethodParam, MethodParam>>& bounds) {
    if (bounds.empty() || found.Location == LOCATION_NOTFOUND) return;
    ArrayDimensions dims;
    for (const auto& b : bounds) dims.AsmBound.push_back(ArrayBounds{b.first, b.second});
    dims.iAryDim = static_cast<int32_t>(dims.AsmBound.size()) - 1;
    pushAsmBounds(ex, Handler, dims, found, false);
}

namespace {

// ReDim of a Variant (Dim v: ReDim v(10)): the Variant gets a Variant array of the bounds; with Preserve
// the elements it held stay. The array is sized through a helper local, then stored into the Variant.
void reDimVariant(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& found, bool bPreserve) {
    jMethod* m = METHOD(Handler);
    const bool storable = found.var && (found.Location == LOCATION_LOCALVAR || found.Location == LOCATION_STATICFIELD ||
                                        found.Location == LOCATION_OWNFIELD);
    if (!m || !storable) {
        report(Handler, "GLOBAL::EXPECTED_ARRAY");
        return;
    }
    JVarType variantArray = makeVarType(JVariant, frameworkClassHash(kClassVariant));
    variantArray.iAryDim = 0;
    jVariablePtr helper = declareHelperLocal(*m, variantArray);
    if (!helper) {
        report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
        return;
    }
    ArrayDimensions dims = parseBounds(ex, Handler);
    ex.myPush.pushFoundVar(Handler, found);
    ex.myPush.pushNum(Handler, bPreserve ? 1 : 0);
    const JVarType variant = makeVarType(JVariant, frameworkClassHash(kClassVariant));
    if (!ex.myMetCall.callMethodTwiceParam(Handler, kClassVBArray, "arrayForReDim", variant, makeVarType(JBoolean))) {
        helper->bHilfsVariable_InUse = false;
        return;
    }
    ex.myAssign.assignToLocalVar(Handler, helper);
    ReturnFindVar sized;
    sized.var = helper;
    sized.Location = LOCATION_LOCALVAR;
    pushAsmBounds(ex, Handler, dims, sized, bPreserve);
    if (found.Location == LOCATION_OWNFIELD) emit(Handler, ALOAD_0);
    ex.myPush.pushFoundVar(Handler, sized);
    JVarType held = variantArray;
    ex.myConvert.Convert(Handler, held, variant);
    ex.myAssign.assignToVar(Handler, found);
    helper->bHilfsVariable_InUse = false;
}

}  // namespace

namespace {

// Whether the name at the cursor is a member of an object or a record (bg.arr, q.a): a dot outside
// parentheses before the statement's As, its next comma or its end.
bool memberChainAhead(cSrc& src) {
    int depth = 0;
    for (int32_t i = 0; i <= src.getWordCount(); ++i) {
        const int32_t kw = src.getKeyWordByOffset(i);
        if (kw == 0) return false;
        if (kw == BK_V_CLIP_L) ++depth;
        if (kw == BK_V_CLIP_R) --depth;
        if (depth == 0 && (kw == BK_AS || kw == BK_V_COMMA)) return false;
        if (depth == 0 && kw == BK_V_DOT) return true;
    }
    return false;
}

// The array a ReDim or an Erase names. A member of an object or of a record is read once, after its
// owner, into a helper local that the statement's calls then load (the array is changed in place).
struct ArrayTarget {
    ReturnFindVar found;       // where the statement's calls load the array from
    jVariablePtr declared;     // the variable as declared (its bounds fixed or not)
    jVariablePtr helper;       // the helper local of a member, released by the caller
    bool member = false;       // a member chain was compiled (its owner is on the stack when found is empty)
};

ArrayTarget resolveArrayTarget(jExpression& ex, cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    ArrayTarget target;
    JVarType owner = makeVarType(JUndefined);
    if (memberChainAhead(src)) {
        target.member = true;
        owner = ex.myPush.stepSimple(Handler, owner, false, true, true);
        if (owner.Typ == JUndefined) return target;
    }
    target.found = ex.myFindVar.findVar(Handler, owner, target.member, false, false, true);
    target.declared = target.found.var;
    if (!target.member) return target;
    jMethod* m = METHOD(Handler);
    const JVarType t = target.found.var ? target.found.var->getVarStruct() : JVarType{};
    if (target.found.Location != LOCATION_REFFIELD || t.iAryDim < 0 || t.bByJava || !m) {
        // Only a field holds an array the statement can change: the owner goes off the stack again.
        emit(Handler, POP);
        report(Handler, "GLOBAL::EXPECTED_ARRAY");
        target.found = ReturnFindVar{};
        target.declared = nullptr;
        return target;
    }
    target.helper = declareHelperLocal(*m, t);
    if (!target.helper) {
        emit(Handler, POP);
        report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
        target.found = ReturnFindVar{};
        target.declared = nullptr;
        return target;
    }
    ex.myPush.pushFoundVar(Handler, target.found);
    ex.myAssign.assignToLocalVar(Handler, target.helper);
    target.found = ReturnFindVar{};
    target.found.var = target.helper;
    target.found.Location = LOCATION_LOCALVAR;
    return target;
}

void releaseHelper(const ArrayTarget& target) {
    if (target.helper) target.helper->bHilfsVariable_InUse = false;
}

// The offset of the As behind the bounds of the ReDim's name at the cursor (ReDim a(5) As String), or 0.
int32_t asAfterBounds(cSrc& src) {
    int depth = 0;
    for (int32_t i = 1; i <= src.getWordCount(); ++i) {
        const int32_t kw = src.getKeyWordByOffset(i);
        if (kw == BK_V_CLIP_L) ++depth;
        if (kw == BK_V_CLIP_R) --depth;
        if (depth == 0 && kw == BK_AS) return i;
        if (depth == 0 && kw == BK_V_COMMA) return 0;
    }
    return 0;
}

void reDimArray(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& found, bool bPreserve);

}  // namespace

static void reDimOneArray(jExpression& ex, cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    bool bPreserve = false;
    if (src.getKeyWord() == BK_PRESERVE) {
        src.reduceWord(1);
        bPreserve = true;
    }
    jMethod* m = METHOD(Handler);
    const ArrayTarget target = resolveArrayTarget(ex, Handler);
    if (target.member) {
        if (target.found.Location == LOCATION_NOTFOUND) return;
        reDimArray(ex, Handler, target.found, bPreserve);
        releaseHelper(target);
        return;
    }
    ReturnFindVar found = target.found;
    if (found.Location == LOCATION_NOTFOUND) {
        jClassPtr cls = CLASS(Handler);
        if (m && cls && cls->bOptionExplicit && src.getKeyWord() == -1) {
            report(Handler, "GLOBAL::MISSING_VAR_REDIM", src.getWord());
            return;
        }
        if (!m || (cls && cls->bOptionExplicit) || src.getKeyWord() != -1) {
            report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
            return;
        }
        // ReDim declares the array it names, of the element type its As gives (a Variant array without).
        JVarType variantArray = makeVarType(JVariant, frameworkClassHash(kClassVariant));
        const int32_t as = asAfterBounds(src);
        if (as > 0) {
            bool missing = false;
            JVarType element = parseAsType(src.getKeyWordByOffset(as + 1), src.getWordView(as + 1), currentRegistry(),
                                           &missing);
            if (element.Typ != JUndefined && !missing) variantArray = element;
        }
        variantArray.iAryDim = 0;
        jVariablePtr var = declareNamedLocal(*m, variantArray, src.getWord());
        if (!var) {
            report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
            return;
        }
        src.reduceWord(1);
        found.var = var;
        found.Location = LOCATION_LOCALVAR;
        // The local is the procedure's, as a Dim of it would be: its (empty) array is made as the
        // procedure starts, not here, where a ReDim Preserve in a loop would make it anew on each pass.
        const std::string arrayClass = getArrayClassName(var->getVarStruct());
        openAside(Handler);
        ex.myMetCall.createInstance(Handler, {}, frameworkClass(arrayClass), true);
        ex.myAssign.assignToLocalVar(Handler, var);
        var->setInitAsm(std::make_shared<AsmList>(closeAside(Handler)));
    }
    JVarType declared = found.var ? found.var->getVarStruct() : found.Param.PropVar;
    if (declared.iAryDim < 0 && declared.Typ != JVariant) {
        report(Handler, "GLOBAL::EXPECTED_ARRAY");
        return;
    }
    if (declared.iAryDim < 0) {
        reDimVariant(ex, Handler, found, bPreserve);
        return;
    }
    reDimArray(ex, Handler, found, bPreserve);
}

void stepReDim(jExpression& ex, cSrcHandler& Handler) {
    reDimOneArray(ex, Handler);
    // Classic "ReDim x(3), y(4)" sizes several arrays; here one ReDim sizes one.
    if (SRC(Handler).getKeyWord() == BK_V_COMMA) report(Handler, "GLOBAL::UNSUPPORTED_REDIM_ARRAYS");
}

namespace {

// The bounds list at the cursor set on the array, then its As, which must name the declared type.
void reDimArray(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& found, bool bPreserve) {
    cSrc& src = SRC(Handler);
    const JVarType declared = found.var ? found.var->getVarStruct() : found.Param.PropVar;
    ArrayDimensions dims = parseBounds(ex, Handler);
    // An array declared with its bounds may be ReDim'd to another number of dimensions: from here on
    // they are known only when the program runs.
    if (found.var && found.var->iDeclaredDims != 0 &&
        static_cast<size_t>(found.var->iDeclaredDims) != dims.AsmBound.size()) {
        found.var->iDeclaredDims = 0;
    }
    pushAsmBounds(ex, Handler, dims, found, bPreserve);
    if (src.getKeyWord() == BK_AS) {
        src.reduceWord(1);
        bool missing = false;
        JVarType t = parseAsType(src.getKeyWord(), src.getWord(), currentRegistry(), &missing);
        src.reduceWord(1);
        if (t.Typ != declared.Typ || (t.objRefClass != 0 && t.objRefClass != declared.objRefClass)) {
            report(Handler, "CONVERSION::FAILED");
        }
    }
}

// Erase of what is no array variable of the program (an element, a Java array): the array loaded is
// emptied.
void eraseLoaded(jExpression& ex, cSrcHandler& Handler) {
    JVarType t = loadArrayOperand(ex, Handler);
    if (t.Typ == JUndefined) return;
    if (t.iAryDim < 0) {
        emit(Handler, tr::slotSize(t.Typ, t.iAryDim) == 2 ? POP2 : POP);
        // A Variant may hold an array, but Erase empties only an array variable.
        report(Handler, t.Typ == JVariant ? "GLOBAL::ERASE_OF_VARIANT" : "GLOBAL::EXPECTED_ARRAY");
        return;
    }
    ArrayDimensions dims;
    ArrayBounds b;
    b.AsmBound1 = numberAside(ex, Handler, -1, JInteger);
    b.AsmBound2 = numberAside(ex, Handler, -1, JInteger);
    dims.AsmBound.push_back(std::move(b));
    pushAsmBounds(ex, Handler, dims, ReturnFindVar{}, false);
}

// Erase of one array. A dynamic array lets its elements go (no bounds are left); one declared with
// its bounds keeps them, and every element takes its empty value again (0, "", Empty, Nothing, a
// fresh record), as in classic Visual Basic.
void eraseOne(jExpression& ex, cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    const std::pair<int32_t, int32_t> start = src.cursor();
    const ArrayTarget target = resolveArrayTarget(ex, Handler);
    const JVarType t = target.found.var ? target.found.var->getVarStruct() : JVarType{};
    const bool variable = target.found.var && target.found.Location >= LOCATION_LOCALVAR &&
                          target.found.Location <= LOCATION_REFFIELD && t.iAryDim >= 0 && !t.bByJava &&
                          src.getKeyWord() != BK_V_CLIP_L;
    if (target.member && target.found.Location == LOCATION_NOTFOUND) return;
    if (!variable && !target.member) {
        src.setCursor(start);
        eraseLoaded(ex, Handler);
        return;
    }
    if (target.declared && target.declared->bFixedBounds) {
        ex.myPush.pushFoundVar(Handler, target.found);
        emit(Handler, INVOKESTATIC, POOL(Handler).addItemMethod("clear", "(LVBA/IVBArray;)V", kClassVBArray));
        fillEmptyElements(ex, Handler, target.found);
    } else {
        ex.myPush.pushFoundVar(Handler, target.found);
        ArrayDimensions dims;
        ArrayBounds b;
        b.AsmBound1 = numberAside(ex, Handler, -1, JInteger);
        b.AsmBound2 = numberAside(ex, Handler, -1, JInteger);
        dims.AsmBound.push_back(std::move(b));
        pushAsmBounds(ex, Handler, dims, ReturnFindVar{}, false);
    }
    releaseHelper(target);
}

}  // namespace

void stepErase(jExpression& ex, cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    // Erase a, b: each array named.
    for (;;) {
        eraseOne(ex, Handler);
        if (src.getKeyWord() != BK_V_COMMA) return;
        src.reduceWord(1);
    }
}

JVarType pushBound(jExpression& ex, cSrcHandler& Handler, bool upper) {
    cSrc& src = SRC(Handler);
    src.reduceWord(1);
    if (src.getKeyWord() == BK_V_CLIP_L) src.reduceWord(1);
    else report(Handler, "GLOBAL::EXPECTED", "(");
    JVarType t = loadArrayOperand(ex, Handler);
    if (t.Typ == JUndefined) return JVarType{};
    if (t.iAryDim < 0) {
        if (t.Typ != JVariant) {
            report(Handler, "GLOBAL::EXPECTED_ARRAY");
            return JVarType{};
        }
        // The array the Variant holds, whatever its element type; the interface call takes it as it is.
        // Any other value (Empty too) is the language's type mismatch.
        if (!ex.myMetCall.callMethodNoParam(Handler, kClassVariant, "toArray")) return JVarType{};
    }
    std::vector<MethodParam> args;
    if (src.getKeyWord() == BK_V_COMMA) {
        src.reduceWord(1);
        // A dimension number beyond 32 bits is no dimension, never one cut to fit.
        args.push_back(checkedInteger(ex, Handler, expressionAside(ex, Handler), IntegerUse::Subscript));
    } else {
        args.push_back(numberAside(ex, Handler, 1, JInteger));
    }
    if (src.getKeyWord() == BK_V_CLIP_R) src.reduceWord(1);
    else report(Handler, "GLOBAL::EXPECTED", ")");
    if (t.bByJava && t.iAryDim >= 0) {
        // A host array counts from 0: its upper bound is its length less one.
        if (upper) {
            emit(Handler, ARRAYLENGTH);
            emit(Handler, ICONST_M1);
            emit(Handler, IADD);
        } else {
            emit(Handler, POP);
            emit(Handler, ICONST_0);
        }
        return makeVarType(JInteger);
    }
    if (!callArray(ex, Handler, upper ? "getUBound" : "getLBound", std::move(args))) return JVarType{};
    return makeVarType(JInteger);
}

JVarType invokeGetValue(jExpression& ex, cSrcHandler& Handler, std::vector<MethodParam> index,
                        const JVarType& elementType) {
    JVarType result = elementType;
    result.iAryDim = -1;
    result.bByJava = false;
    const char* name = nullptr;
    switch (elementType.Typ) {
    case JChar: case JInteger: case JBoolean: case JByte: name = "valueOfInt"; result.Typ = JInteger; break;
    case JSingle: case JDouble: name = "valueOfDbl"; result.Typ = JDouble; break;
    // A Currency element travels as the long it is held in, its value times 10,000.
    case JCurrency: name = "valueOfCur"; break;
    case JLong: name = "valueOfLng"; result.Typ = JLong; break;
    case JString: name = "valueOfStr"; break;
    case JObject: case JDate: name = "valueOfObj"; break;
    case JVariant: name = "valueOfVar"; break;
    default:
        report(Handler, "GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION", typeDisplayName(elementType), "invokeGetValue");
        return JVarType{};
    }
    if (!callArray(ex, Handler, name, checkedSubscripts(ex, Handler, std::move(index)))) return JVarType{};
    if (elementType.Typ == JObject || elementType.Typ == JDate) {
        jClassPtr cls = elementType.Typ == JDate ? frameworkClass(kClassDate) : classByHash(elementType.objRefClass);
        if (!cls) {
            report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
            return result;
        }
        emit(Handler, CHECKCAST, POOL(Handler).addItemClass(cls->CPName()));
    }
    // Char, Boolean, Byte and Single come back widened: give them back their own type.
    if (result.Typ != elementType.Typ) {
        JVarType from = result;
        JVarType to = elementType;
        to.iAryDim = -1;
        to.bByJava = false;
        // The element is of that type already: only its type is given back, never checked.
        if (ex.myConvert.Convert(Handler, from, to, tr::Narrowing::Wraps)) result = to;
    }
    return result;
}

void invokeSetValue(jExpression& ex, cSrcHandler& Handler, std::vector<MethodParam> index, const MethodParam& value,
                    const JVarType& elementType) {
    const char* name = nullptr;
    switch (elementType.Typ) {
    case JChar: case JInteger: case JBoolean: case JByte: name = "setValueInt"; break;
    case JSingle: case JDouble: name = "setValueDbl"; break;
    case JCurrency: name = "setValueCur"; break;
    case JLong: name = "setValueLng"; break;
    case JString: name = "setValueStr"; break;
    case JObject: case JDate: name = "setValueObj"; break;
    case JVariant: name = "setValueVar"; break;
    default:
        report(Handler, "GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION", typeDisplayName(elementType), "invokeSetValue");
        return;
    }
    MethodParam v = value;
    // A value of another type than the element's takes the element's type first (Integer to Byte
    // narrows, a number to a String element becomes text), then the store method's parameter type.
    JVarType element = elementType;
    element.iAryDim = -1;
    element.bByJava = false;
    // An array stored into a Variant element is kept by it, as by any Variant.
    const bool arrayIntoVariant = element.Typ == JVariant && v.VarTyp.iAryDim >= 0;
    // An element of an Enum holds the member of the number given, as an Enum variable does.
    const bool valueIntoEnum = element.Typ == JObject && v.VarTyp.Typ != JObject && v.VarTyp.iAryDim < 0 &&
                               ex.myConvert.isEnumClass(element.objRefClass);
    if ((v.VarTyp.Typ != element.Typ || arrayIntoVariant) && (element.Typ != JObject || valueIntoEnum)) {
        openAside(Handler);
        emitList(Handler, v.Asm);
        JVarType from = v.VarTyp;
        if (ex.myConvert.Convert(Handler, from, element, v.narrowing())) v.VarTyp = element;
        v.Asm = closeAside(Handler);
    }
    // The store takes a Currency as the long it is held in, its value times 10,000.
    if (v.VarTyp.Typ == JCurrency && v.VarTyp.iAryDim < 0) v.VarTyp.Typ = JLong;
    index = checkedSubscripts(ex, Handler, std::move(index));
    index.push_back(std::move(v));
    callArray(ex, Handler, name, std::move(index));
}

JVarType pushToArrayVar(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r) {
    JVarType t = r.var ? r.var->getVarStruct() : r.Param.PropVar;
    const int32_t n = r.iAryParamCount;
    if (n < 1 || static_cast<int32_t>(r.AryParamAsm.size()) < n) return t;
    if (t.bByJava) {
        // A host array's element is read with the JVM's own array instruction.
        if (!pushHostIndex(ex, Handler, r, t)) return JVarType{};
        emit(Handler, hostAccess(t.Typ).load);
        JVarType element = t;
        element.iAryDim = -1;
        element.bByJava = false;
        return element;
    }
    if (t.iAryDim < 0 && t.Typ == JVariant) {
        // A Variant holding an array of any element type: its elements are read as Variants.
        if (!ex.myMetCall.callMethodNoParam(Handler, kClassVariant, "toArray")) return JVarType{};
        t.iAryDim = 0;
    }
    for (int32_t i = 1; i < n; ++i) {
        if (!callArray(ex, Handler, "getFromDimension", checkedSubscripts(ex, Handler, {r.AryParamAsm[n - i]}))) return JVarType{};
    }
    return invokeGetValue(ex, Handler, {r.AryParamAsm[0]}, t);
}

void assignToArrayVar(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r, const MethodParam& value) {
    JVarType t = r.var ? r.var->getVarStruct() : r.Param.PropVar;
    const int32_t n = r.iAryParamCount;
    if (n < 1 || static_cast<int32_t>(r.AryParamAsm.size()) < n) return;
    if (t.bByJava) {
        if (!pushHostIndex(ex, Handler, r, t)) return;
        emitList(Handler, value.Asm);
        JVarType from = value.VarTyp;
        JVarType element = t;
        element.iAryDim = -1;
        element.bByJava = false;
        ex.myConvert.Convert(Handler, from, element, value.narrowing());
        emit(Handler, hostAccess(t.Typ).store);
        return;
    }
    if (t.iAryDim < 0 && t.Typ == JVariant) {
        if (!ex.myMetCall.callMethodNoParam(Handler, kClassVariant, "toArray")) return;
        t.iAryDim = 0;
    }
    for (int32_t i = 1; i < n; ++i) {
        if (!callArray(ex, Handler, "getFromDimension", checkedSubscripts(ex, Handler, {r.AryParamAsm[n - i]}))) return;
    }
    invokeSetValue(ex, Handler, {r.AryParamAsm[0]}, value, t);
}

bool isFreshArray(cSrcHandler& Handler, const MethodParam& value) {
    // A Java array becomes a runtime array by a conversion that makes one.
    if (value.VarTyp.bByJava && value.VarTyp.iAryDim >= 0) return true;
    if (value.Asm.ASMItems.empty()) return false;
    const ASMItem& last = value.Asm.ASMItems.back();
    if (last.Code != INVOKESTATIC && last.Code != INVOKEVIRTUAL && last.Code != INVOKEINTERFACE) return false;
    const jConstantpool& pool = POOL(Handler);
    const std::string_view owner = pool.memberClassAt(last.Param1);
    const std::string_view name = pool.memberNameAt(last.Param1);
    if (owner.substr(0, 4) == "VBA/") {
        // The framework's reads of what a Variant, an element or a Java array holds give it as it is.
        static constexpr std::string_view kShared[] = {"toObject", "toArray", "valueOfVar", "valueOfObj",
                                                        "getValue", "getFromDimension", "createVBArray",
                                                        "toVariantArray", "toObjectArray"};
        return std::find(std::begin(kShared), std::end(kShared), name) == std::end(kShared);
    }
    // The program's own functions and properties give what they were assigned, a copy already; a Java
    // method's array may be one it keeps.
    jClassPtr cls = findClassByName(owner);
    return cls && !cls->isImported;
}

bool isFreshVariant(cSrcHandler& Handler, const MethodParam& value) {
    if (value.Asm.ASMItems.empty()) return false;
    const ASMItem& last = value.Asm.ASMItems.back();
    if (last.Code != INVOKESTATIC && last.Code != INVOKEVIRTUAL && last.Code != INVOKEINTERFACE) return false;
    const std::string_view owner = POOL(Handler).memberClassAt(last.Param1);
    // The framework's static functions make their Variant (its valueOf copies an array); its methods on an
    // array or a Variant read what that one holds.
    if (owner.substr(0, 4) == "VBA/") return last.Code == INVOKESTATIC;
    jClassPtr cls = findClassByName(owner);
    return cls && !cls->isImported;
}

void ownVariantOnStack(jExpression& ex, cSrcHandler& Handler) {
    ex.myMetCall.callMethodSingleParam(Handler, kClassVariant, "ownArray", makeVarType(JVariant));
}

void copyArrayOnStack(cSrcHandler& Handler, const JVarType& t) {
    emit(Handler, INVOKESTATIC, POOL(Handler).addItemMethod("assigned", "(LVBA/VBArray;)LVBA/VBArray;", kClassVBArray));
    emit(Handler, CHECKCAST, POOL(Handler).addItemClass(getArrayClassName(t)));
}

namespace {

bool shapeError(cSrcHandler& Handler, const JVarType& toType) {
    report(Handler, toType.iAryDim >= 0 ? "GLOBAL::EXPECTED_ARRAY" : "GLOBAL::UNEXPECTED_ARRAY");
    return false;
}

// The host-array method of the array interface for an element type; nullptr when there is none.
const char* hostArrayMethod(int typ) {
    switch (typ) {
    case JByte: return "byteArray";
    case JInteger: return "intArray";
    case JBoolean: return "boolArray";
    case JSingle: return "floatArray";
    case JDouble: return "doubleArray";
    case JString: return "stringArray";
    case JObject: return "objectArray";
    default: return nullptr;
    }
}

void castTo(cSrcHandler& Handler, const std::string& className) {
    emit(Handler, CHECKCAST, POOL(Handler).addItemClass(className));
}

bool becomes(JVarType& fromType, const JVarType& toType) {
    fromType.iAryDim = toType.iAryDim;
    fromType.Typ = toType.Typ;
    fromType.bByJava = toType.bByJava;
    fromType.objRefClass = toType.objRefClass;
    return true;
}

}  // namespace

bool convertArray(jExpression& ex, cSrcHandler& Handler, JVarType& fromType, const JVarType& toType) {
    jExpression_MetCall& calls = ex.myMetCall;
    const bool fromScalar = fromType.iAryDim < 0, toScalar = toType.iAryDim < 0;
    const bool fromOneDim = fromType.iAryDim == 0, toOneDim = toType.iAryDim == 0;
    if (fromScalar && fromType.Typ == JString && toOneDim && toType.Typ == JByte) {
        bool ok = toType.bByJava ? calls.callMethodSingleParam(Handler, kClassStrings, "StringToArray", fromType)
                                 : calls.callMethodSingleParam(Handler, "VBA/VBArray", "createVBArray", fromType);
        return ok && becomes(fromType, toType);
    }
    if (fromOneDim && fromType.Typ == JByte && toScalar && toType.Typ == JString) {
        bool ok = fromType.bByJava ? calls.callMethodSingleParam(Handler, kClassStrings, "ArrayToString", fromType)
                                   : calls.callMethodNoParam(Handler, kClassIVBArray, "toString");
        return ok && becomes(fromType, toType);
    }
    if (fromOneDim && !fromType.bByJava && toScalar && toType.Typ == JVariant) {
        // An array of objects of any class is the framework's object array, which fits two overloads
        // alike (its own and that of every array): its own is meant.
        if (fromType.Typ == JObject) {
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("valueOf", "(L" + getArrayClassName(fromType) + ";)LVBA/VBVariant;",
                                             kClassVariant));
            return becomes(fromType, toType);
        }
        return calls.callMethodSingleParam(Handler, kClassVariant, "valueOf", fromType) && becomes(fromType, toType);
    }
    // A Java array a method gives (Arrays.copyOfRange, list.toArray()) is held by a Variant as a runtime
    // array of its element type.
    if (fromOneDim && fromType.bByJava && toScalar && toType.Typ == JVariant && hostAccess(fromType.Typ).load != 0) {
        if (!calls.callMethodSingleParam(Handler, "VBA/VBArray", "createVBArray", fromType)) return false;
        // Made here: the Variant holds it as it is.
        emit(Handler, INVOKESTATIC,
             POOL(Handler).addItemMethod("valueOf", "(Ljava/lang/Object;)LVBA/VBVariant;", kClassVariant));
        return becomes(fromType, toType);
    }
    // A runtime array given where Java takes any object (list.add(parts)) goes as it is, and comes back as
    // an array from an Object (back = list.get(0)) as from a Variant.
    if (!fromScalar && !fromType.bByJava && toScalar && toType.Typ == JObject &&
        toType.objRefClass == frameworkClassHash(kClassObject)) {
        return becomes(fromType, toType);
    }
    if (fromScalar && fromType.Typ == JObject && !toScalar && !toType.bByJava &&
        (fromType.objRefClass == frameworkClassHash(kClassObject) ||
         fromType.objRefClass == frameworkClassHash(kClassIVBArray))) {
        if (!calls.callMethodSingleParam(Handler, kClassVariant, "valueOf", makeVarType(JObject, frameworkClassHash(kClassObject)))) {
            return false;
        }
        if (!calls.callMethodNoParam(Handler, kClassVariant, "toObject")) return false;
        castTo(Handler, getArrayClassName(toType));
        return becomes(fromType, toType);
    }
    // Every runtime array is one of the framework's array interface.
    if (fromOneDim && !fromType.bByJava && toScalar && toType.Typ == JObject &&
        toType.objRefClass == frameworkClassHash(kClassIVBArray)) {
        return becomes(fromType, toType);
    }
    if (fromScalar && fromType.Typ == JVariant && !toScalar && !toType.bByJava) {
        if (!calls.callMethodNoParam(Handler, kClassVariant, "toObject")) return false;
        // The field or local the array goes to is declared with the array class of its element type.
        castTo(Handler, getArrayClassName(toType));
        return becomes(fromType, toType);
    }
    if (fromType.iAryDim == toType.iAryDim && fromOneDim && fromType.bByJava != toType.bByJava) {
        JVarType from = fromType;
        // A String array passes where the host wants an Object array.
        if (from.Typ == JString && toType.Typ == JObject && toType.objRefClass == frameworkClassHash(kClassObject)) {
            from.Typ = JObject;
        }
        if (from.Typ != toType.Typ && fromType.bByJava) {
            // Arrays.copyOfRange(s, 1, 3) into a String(): Java hands out an array of its element type.
            JVarType element = fromType;
            element.iAryDim = -1;
            element.bByJava = false;
            JVarType target = toType;
            target.iAryDim = -1;
            report(Handler, "CONVERSION::JAVA_ARRAY_INTO_ARRAY",
                   getVarTypeName(element, true, false, false, currentRegistry()),
                   getVarTypeName(target, true, false, false, currentRegistry()));
            return false;
        }
        if (from.Typ != toType.Typ) {
            report(Handler, "CONVERSION::NOT_SUPPORTED", typeDisplayName(fromType), typeDisplayName(toType));
            return false;
        }
        if (!fromType.bByJava) {
            const char* name = hostArrayMethod(fromType.Typ);
            if (!name) {
                // Long and Char arrays keep their elements in a form no Java array of long or char shares.
                JVarType element = fromType;
                element.iAryDim = -1;
                report(Handler, "CONVERSION::NO_JAVA_ARRAY", typeDisplayName(element),
                       fromType.Typ == JLong ? "Double (or Integer, where the numbers fit)" : "Integer");
                return false;
            }
            if (!calls.callMethodNoParam(Handler, kClassIVBArray, name)) {
                report(Handler, "CONVERSION::NOT_SUPPORTED", typeDisplayName(fromType), typeDisplayName(toType));
                return false;
            }
            if (toType.Typ == JObject && toType.objRefClass != frameworkClassHash(kClassObject)) {
                castTo(Handler, getVarTypeDescriptor(toType, currentRegistry()));
            }
            return becomes(fromType, toType);
        }
        // A host array becomes a runtime array of its element type.
        if (!calls.callMethodSingleParam(Handler, "VBA/VBArray", "createVBArray", fromType)) return false;
        castTo(Handler, getArrayClassName(toType));
        return becomes(fromType, toType);
    }
    return shapeError(Handler, toType);
}

}  // namespace zantro::arrays
