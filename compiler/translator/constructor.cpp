// Constructor synthesis: the default constructor, the base-constructor and field-initialiser calls
// at the start of every constructor, copies of the base constructors, and the Class_Initialize call.
#include "classfile/environment.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/translator.h"

namespace zantro {

void jExpression_Constructor::init(cSrcHandler& Handler, bool meWithBody) {
    jClassPtr cls = CLASS(Handler);
    if (!cls || cls->bInterface) return;
    jMethodPtr m = cls->createMethod("<init>", "()V", meWithBody);
    if (!m) return;
    m->setVoidReturn();
    invokeSuperContructor(*m, Handler);
}

void jExpression_Constructor::invokeSuperContructor(jMethod& RefMethod, cSrcHandler& Handler) {
    cSrcHandler* h = contextOf(RefMethod);
    jClassPtr cls = CLASS(Handler);
    if (!h || !cls) return;
    jClassPtr sup = cls->SuperClass();
    if (!sup) {
        report(Handler, "GLOBAL::MISSING_BASECLASS_UNKNOWN");
        return;
    }
    jMethodPoolPtr pool = sup->getConstructorMethods();
    if (!pool) {
        // Every constructor must call one of its base class; one without it is refused by the JVM.
        report(Handler, "GLOBAL::MISSING_CONSTRUCTOR", sup->CPName());
        return;
    }
    emit(*h, ALOAD_0);
    std::vector<MethodParam> params = ex_.myPush.getParamsByMethod(*h, RefMethod, true);
    jMethodPtr base = ex_.myMetCall.getMethodFromPool(Handler, pool, params, true);
    if (base) {
        ex_.myMetCall.callMethod3(*h, *base, std::move(params), true, false);
    } else {
        ex_.myMetCall.callMethod2(*h, pool, {}, true);
    }
    jClassPtr owner = RefMethod.OwnerClass();
    if (owner && !owner->bStatic && !owner->bEnumClass && !owner->bTypeClass && !owner->bInterface) {
        jMethodPtr initVars = owner->getInitVarMethod();
        if (initVars) {
            emit(*h, ALOAD_0);
            ex_.myMetCall.callMethod4(*h, *initVars, false);
        }
    }
}

void jExpression_Constructor::initWithAllSuperConstructors(cSrcHandler& Handler) {
    jClassPtr cls = CLASS(Handler);
    if (!cls) return;
    jClassPtr sup = cls->SuperClass();
    if (!sup) {
        if (Handler.src) report(Handler, "GLOBAL::MISSING_BASECLASS_UNKNOWN");
        return;
    }
    jMethodPoolPtr pool = sup->getConstructorMethods();
    if (!pool) return;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr bm = pool->Item(i);
        if (!bm) continue;
        jMethodPtr m = cls->createMethod(bm->CPName(), bm->CPDesc());
        cSrcHandler* h = m ? contextOf(*m) : nullptr;
        if (!h) continue;
        emit(*h, ALOAD_0);
        std::vector<MethodParam> params = ex_.myPush.getParamsByMethod(*h, *bm, true);
        ex_.myMetCall.callMethod3(*h, *bm, std::move(params), true, false);
        emit(*h, RETURN);
    }
}

void jExpression_Constructor::initConstructorInitMet(cSrcHandler& Handler) {
    jClassPtr cls = CLASS(Handler);
    jMethod* m = METHOD(Handler);
    if (!cls || !m || cls->bStatic) return;
    jMethodPoolPtr pool = cls->getMetPoolByHash(getHash("Class_Initialize"));
    if (!pool) return;
    jMethodPtr init = pool->getMethodWithOutParam();
    if (!init || init->OwnerClassHash() != m->OwnerClassHash()) return;
    emit(Handler, ALOAD_0);
    ex_.myMetCall.InvokeRefMethod(Handler, *init, false);
}

void installTranslatorHooks(jExpression& ex) {
    ClassfileEnvironment& env = classfileEnvironment();
    if (env.initHelperLocal) return;  // the declaration generator has its own
    // Every local gets its default value in the method's prologue; a helper needs no code of its
    // own, except that a Variant helper must be declared here.
    env.initHelperLocal = [](jMethod& m, jVariable& var, bool, int32_t) {
        return var.Typ() != JVariant;
    };
    (void)ex;
}

}  // namespace zantro
