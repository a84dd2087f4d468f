// Late-bound calls through the runtime's CallByName.
#include "compiler/translator/instantiate.h"

#include <algorithm>

#include "compiler/context/keywords.h"
#include "compiler/translator/framework.h"

namespace zantro::byname {

namespace {

constexpr const char* kClassVariantArray = "VBA/VBArrayVariant";
constexpr const char* kClassParamArray = "VBA/VBParamArray";

}  // namespace

bool isLateBoundReceiver(const JVarType& receiver) {
    if (receiver.iAryDim >= 0 || receiver.iInternType == StaticClassMember) return false;
    if (receiver.Typ == JVariant) return true;
    return receiver.Typ == JObject && receiver.objRefClass == frameworkClassHash(kClassObject);
}

MethodParam packArguments(jExpression& ex, cSrcHandler& Handler, const std::vector<MethodParam>& args) {
    MethodParam packed;
    openAside(Handler);
    ex.myPush.pushNum(Handler, static_cast<double>(args.size()) - 1);
    JVarType made;
    ex.myMetCall.callMethodSingleParam(Handler, kClassVBArray, "createParamArray", makeVarType(JInteger), &made);
    jClassPtr variantArray = frameworkClass(kClassVariantArray);
    const JVarType variant = makeVarType(JVariant, frameworkClassHash(kClassVariant));
    for (size_t i = 0; i < args.size(); ++i) {
        emit(Handler, DUP);
        ex.myPush.pushNum(Handler, static_cast<double>(i));
        emitList(Handler, args[i].Asm);
        JVarType from = args[i].VarTyp;
        ex.myConvert.Convert(Handler, from, variant);
        std::vector<MethodParam> types(2);
        types[0].VarTyp = makeVarType(JInteger);
        types[1].VarTyp = variant;
        ex.myMetCall.callMethod(Handler, variantArray, "setValueVar", std::move(types), false);
    }
    packed.Asm = closeAside(Handler);
    // The runtime hands back its own argument-array class; the overload of CallByName is chosen for it.
    jClassPtr paramArray = frameworkClass(kClassParamArray);
    packed.VarTyp = paramArray ? makeVarType(JObject, paramArray->hash()) : made;
    return packed;
}

namespace {

// An argument's type in the language as a late-bound call hands it to the runtime, one letter per argument:
// the letters of the types by their numbers from JChar on (the runtime's LateArguments reads them in this
// order), "x" for a number computed of Variants, which a Java method takes as a Variant.
constexpr std::string_view kKindLetters = "cibflydsotvmn";

char kindLetter(const MethodParam& arg) {
    if (arg.numberOfVariants) return 'x';
    if (arg.VarTyp.iAryDim >= 0) return 'o';
    const int typ = arg.VarTyp.Typ;
    if (typ < JChar || typ > JNull) return 'v';
    return kKindLetters[static_cast<size_t>(typ - JChar)];
}

}  // namespace

MethodParam packLateArguments(jExpression& ex, cSrcHandler& Handler, const std::vector<MethodParam>& args) {
    MethodParam packed = packArguments(ex, Handler, args);
    std::string kinds;
    for (const MethodParam& a : args) kinds += kindLetter(a);
    // Told nothing (CallByName), the runtime takes each argument for its value's own type.
    if (kinds.empty()) return packed;
    openAside(Handler);
    emitList(Handler, packed.Asm);
    ex.myPush.pushString(Handler, kinds);
    emit(Handler, INVOKEVIRTUAL,
         POOL(Handler).addItemMethod("withKinds", "(Ljava/lang/String;)LVBA/VBParamArray;", kClassParamArray));
    packed.Asm = closeAside(Handler);
    return packed;
}

MethodParam getMethodParamAsVariant(jExpression& ex, cSrcHandler& Handler, bool clipDuty) {
    std::vector<MethodParam> args = ex.myMetCall.getMethodParam(Handler, clipDuty);
    // A late-bound call has no overload set to show.
    ex.myMetCall.claimArgumentTip(Handler, nullptr);
    return packArguments(ex, Handler, args);
}

void stepNextByWINAPI(jExpression& ex, cSrcHandler& Handler, jMethod& method) {
    std::vector<MethodParam> args(2);
    openAside(Handler);
    args[0].VarTyp = ex.myPush.pushString(Handler, method.winapiModule());
    args[0].Asm = closeAside(Handler);
    openAside(Handler);
    args[1].VarTyp = ex.myPush.pushString(Handler, method.winapiAlias());
    args[1].Asm = closeAside(Handler);
    std::vector<MethodParam> own = ex.myPush.getParamsByMethod(Handler, method, true);
    if (!own.empty()) args.push_back(packArguments(ex, Handler, own));
    if (!ex.myMetCall.callMethod(Handler, frameworkClass(kClassInteraction), "NativeCall", std::move(args), true)) {
        return;
    }
    if (!method.hasReturnValue() || method.returnTyp() == JVOID) {
        emit(Handler, POP);
        return;
    }
    jVariablePtr result = method.getVarByName(method.PoolName());
    if (!result) {
        report(Handler, "GLOBAL::MISSING_VAR", std::string(method.PoolName()));
        return;
    }
    ex.myConvert.ConvertSAI(Handler, makeVarType(JVariant, frameworkClassHash(kClassVariant)), result);
    ex.myAssign.assignToLocalVar(Handler, result);
}

namespace {

// A method read from a class file takes its remaining arguments when its last parameter is the runtime's
// argument-array class (the framework's Array and CallByName).
bool lastParameterIsParamArrayObject(jMethod& method) {
    const std::vector<JVarType>& params = method.getParamAsVarType();
    if (params.empty()) return false;
    const JVarType last = params.back();
    return last.Typ == JObject && last.iAryDim < 0 && last.objRefClass == frameworkClassHash(kClassParamArray);
}

}  // namespace

bool hasParamArray(jMethod& method) {
    return method.takesParamArray || (method.isImported && lastParameterIsParamArrayObject(method));
}

std::vector<MethodParam> packParamArrayArguments(jExpression& ex, cSrcHandler& Handler, jMethod& method,
                                                 const std::vector<MethodParam>& args, size_t first) {
    std::vector<MethodParam> out(args.begin(), args.begin() + std::min(first, args.size()));
    std::vector<MethodParam> rest;
    if (first < args.size()) rest.assign(args.begin() + first, args.end());
    MethodParam packed = packArguments(ex, Handler, rest);
    // A parameter declared in the program is a Variant array, which the runtime's argument array is;
    // a method of a class file names the argument-array class itself.
    if (!(method.isImported && lastParameterIsParamArrayObject(method))) {
        packed.VarTyp = makeVarType(JVariant, frameworkClassHash(kClassVariant));
        packed.VarTyp.iAryDim = 0;
    }
    out.push_back(std::move(packed));
    return out;
}

JVarType stepNextByVariant(jExpression& ex, cSrcHandler& Handler, const JVarType& receiver, bool clipDuty) {
    if (!isLateBoundReceiver(receiver)) return JVarType{};
    cSrc& src = SRC(Handler);
    std::vector<MethodParam> args(3);
    args[0].VarTyp = receiver;
    openAside(Handler);
    // As written: a member named like a keyword (a List's set, an Iterator's next) keeps no other text.
    args[1].VarTyp = ex.myPush.pushString(Handler, std::string(src.getWrittenWord()));
    args[1].Asm = closeAside(Handler);
    src.reduceWord(1);
    std::vector<MethodParam> given = ex.myMetCall.getMethodParam(Handler, clipDuty);
    // A late-bound call has no overload set to show.
    ex.myMetCall.claimArgumentTip(Handler, nullptr);
    // Without arguments the call takes CallByName's form of two, which makes no argument array: o.Name and
    // o.toString() are common, and the runtime answers the plain toString of a Java object there at about
    // the cost of the call itself. (Chosen by its descriptor: the overloads would take the argument array's.)
    if (given.empty()) {
        emitList(Handler, args[1].Asm);
        emit(Handler, INVOKESTATIC,
             POOL(Handler).addItemMethod("CallByName", "(Ljava/lang/Object;Ljava/lang/String;)LVBA/VBVariant;",
                                         kClassInteraction));
        return makeVarType(JVariant, frameworkClassHash(kClassVariant));
    }
    args[2] = packLateArguments(ex, Handler, given);
    if (!ex.myMetCall.callMethod(Handler, frameworkClass(kClassInteraction), "CallByName", std::move(args), true)) {
        return JVarType{};
    }
    return makeVarType(JVariant, frameworkClassHash(kClassVariant));
}

}  // namespace zantro::byname
