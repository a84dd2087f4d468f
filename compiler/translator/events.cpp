// RaiseEvent, the members of event-connector classes, and the store of a new connector with its owner call.
#include "compiler/translator/events.h"

#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/translator/framework.h"

namespace zantro::events {

void stepRaiseEvent(jExpression& ex, cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    jClassPtr cls = CLASS(Handler);
    jMethod* current = METHOD(Handler);
    const std::string name = src.getWord();
    if (!cls || !current || src.getKeyWord() != -1) {
        report(Handler, "GLOBAL::EXPECTED_IDENTIFIER");
        return;
    }
    // Events are kept under their method name, the event's name behind "_".
    jMethodPtr event = cls->getEventMethodByHash(getHash("_" + name));
    if (!event) {
        report(Handler, "GLOBAL::MISSING_EVENT", name, classDisplayName(cls->CPName()));
        return;
    }
    if (current->bStatic) {
        report(Handler, "GLOBAL::UNSUPPORTED_OUTSIDE_CLASSMODULES");
        return;
    }
    src.reduceWord(1);
    // The editor's parameter tip: a set of its own holds the event (events are filed apart from the
    // class's named sets); only an analysis for the editor makes it.
    jMethodPoolPtr tip;
    if (Handler.SourceFile && src.isWatchModeActive()) {
        tip = std::make_shared<jMethodPool>();
        tip->setName(name);
        tip->addMethod(event);
        if (src.isWatchPoint(false, true, 0) && !Handler.SourceFile->codeAssist().MethodPoolClass) {
            Handler.SourceFile->codeAssist().MethodPoolClass = tip;
            tip->ParamID = 0;
        }
    }
    std::vector<MethodParam> args = ex.myMetCall.getMethodParam(Handler, true);
    ex.myMetCall.claimArgumentTip(Handler, tip);
    if (args.size() != event->getParamAsVarType().size()) {
        report(Handler, "INVOKE::SIGNATURE_ERROR", name);
        return;
    }
    // The event method is virtual: a connector subclass overrides it and calls the handlers.
    emit(Handler, ALOAD_0);
    ex.myMetCall.pushParamToMethod(Handler, *event, args);
    emit(Handler, INVOKEVIRTUAL, event->CPIndex(POOL(Handler)));
}

namespace {

void emitPutField(cSrcHandler& h, const jVariablePtr& field) {
    emit(h, PUTFIELD, field->CPIndex(POOL(h)));
}

}  // namespace

void buildConnectorMembers(jExpression& ex, const jClassPtr& connector, const jVariablePtr& owner,
                           const jVariablePtr& id, const jVariablePtr& index, bool useIndex) {
    if (!connector || !owner || !id || !index) return;
    jClassPtr source = connector->SuperClass();
    // Every constructor of the source class, passing its arguments on.
    jMethodPoolPtr ctors = source ? source->getConstructorMethods() : nullptr;
    for (int32_t i = 1; ctors && i <= ctors->Count(); ++i) {
        jMethodPtr base = ctors->Item(i);
        if (!base || base->myAttribute == JPrivate) continue;
        jMethodPtr m = connector->createMethod("<init>", base->CPDesc());
        cSrcHandler* h = m ? contextOf(*m) : nullptr;
        if (!h) continue;
        m->setVoidReturn();
        emit(*h, ALOAD_0);
        std::vector<MethodParam> params = ex.myPush.getParamsByMethod(*h, *base, true);
        ex.myMetCall.callMethod3(*h, *base, std::move(params), true, true);
        emit(*h, RETURN);
    }
    // setOwner(owner, id[, index]) fills the fields the dispatch methods read.
    jClassPtr ownerClass = owner->objRefClass();
    if (!ownerClass) return;
    std::string desc = "(L" + ownerClass->CPName() + ";I" + (useIndex ? "I" : "") + ")V";
    jMethodPtr set = connector->createMethod("setOwner", desc);
    cSrcHandler* h = set ? contextOf(*set) : nullptr;
    if (!h) return;
    set->setVoidReturn();
    emit(*h, ALOAD_0);
    emit(*h, ALOAD_1);
    emitPutField(*h, owner);
    emit(*h, ALOAD_0);
    emit(*h, ILOAD_2);
    emitPutField(*h, id);
    if (useIndex) {
        emit(*h, ALOAD_0);
        emit(*h, ILOAD_3);
        emitPutField(*h, index);
    }
    emit(*h, RETURN);
    set->VarCount = useIndex ? 4 : 3;
}

void installConnectorBuilder(jExpression& ex) {
    jClassRegistry* registry = currentRegistry();
    if (!registry) return;
    registry->setEventConstructorBuilder([&ex](const jClassPtr& connector, const jVariablePtr& owner,
                                               const jVariablePtr& id, const jVariablePtr& index, bool useIndex) {
        buildConnectorMembers(ex, connector, owner, id, index, useIndex);
    });
}

JVarType stepNewForWithEvents(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r) {
    cSrc& src = SRC(Handler);
    if (!r.var || !r.var->bWithEvents || r.var->iAryDim() >= 0 || src.getKeyWord() != BK_NEW) return JVarType{};
    jClassPtr connector = r.var->objRefClass();
    jClassPtr source = connector ? connector->SuperClass() : nullptr;
    jClassPtr named = findClassByName(src.getWord(1));
    if (!source || !named || named->hash() != source->hash()) return JVarType{};
    src.reduceWord(2);
    JVarType type = makeVarType(JObject, connector->hash());
    if (!ex.myMetCall.stepConstructor(Handler, type)) return JVarType{};
    return type;
}

void storeWithEvents(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r) {
    jClassPtr connector = r.var ? r.var->objRefClass() : nullptr;
    jMethodPoolPtr pool = connector ? connector->getMetPoolByHash(getHash("setOwner")) : nullptr;
    jMethodPtr set = pool ? pool->Item(1) : nullptr;
    if (!set) report(Handler, "GLOBAL::UNEXPECTED_ERROR", "MISSING 'SetOwner'");
    // Only a field of an object holds a connector (WithEvents is declared in classes alone): the object
    // lies below the connector, is kept for the owner call, and owns the events whoever stores.
    const bool field = r.Location == LOCATION_OWNFIELD || r.Location == LOCATION_REFFIELD;
    if (!set || !field || r.var->iAryDim() >= 0) {
        ex.myAssign.assignToVar(Handler, r);
        return;
    }
    emit(Handler, DUP2);
    ex.myAssign.assignToVar(Handler, r);
    emit(Handler, SWAP);  // connector.setOwner(holder, id[, index])
    ex.myPush.pushNum(Handler, r.var->iWithEventsID);
    if (r.var->iWithEventsIndex >= 0) ex.myPush.pushNum(Handler, r.var->iWithEventsIndex);
    ex.myMetCall.callMethod4(Handler, *set, false);
}

}  // namespace zantro::events
