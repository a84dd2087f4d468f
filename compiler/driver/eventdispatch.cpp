// Event dispatch methods of event-connector classes.
#include "compiler/driver/eventdispatch.h"

#include "classfile/connector.h"
#include "classfile/registry.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

constexpr int32_t kLine = -2;
// The offset of a branch that skips the three bytes of the goto after it.
constexpr int32_t kOverGoto = 6;

void put(cSrcHandler& h, int32_t code, int32_t p1 = 0) { h.addOpCode(code, p1, 0, kLine); }

// The descriptor the owner's handler must have: a control-array handler takes the index first.
std::string handlerDescriptor(const jClass& connector, const std::string& eventDesc) {
    if (!connector.bEventConnecterIsArray || eventDesc.empty()) return eventDesc;
    return "(I" + eventDesc.substr(1);
}

}  // namespace

jVariablePtr nextWithEventsField(const jClass& owner, int32_t& index) {
    // Walked with a loop: an owner with many plain fields must not deepen the stack.
    while (true) {
        ++index;
        if (index < 1 || static_cast<size_t>(index) > owner.getFieldHiveInternal().size()) return nullptr;
        jVariablePtr field = owner.getField(static_cast<size_t>(index));
        if (!field) return nullptr;
        if (field->bWithEvents) return field;
    }
}

void createEventDispatchMethods(jExpression& ex, const jClassPtr& connector) {
    if (!connector || !connector->bEventConnecterClass) return;
    jClassPtr source = connector->SuperClass();
    jClassRegistry* registry = currentRegistry();
    if (!source || !registry) return;
    jClassPtr owner = registry->getClassByHash(connector->EventOwnerClassHash, false, true, true);
    if (!owner) return;
    jVariablePtr ownerField = connector->getFieldByHash(getHash(kConnectorOwnerField));
    jVariablePtr idField = connector->getFieldByHash(getHash(kConnectorIdField));
    jVariablePtr indexField = connector->getFieldByHash(getHash(kConnectorIndexField));
    if (!ownerField || !idField || !indexField) return;

    std::vector<jMethodPtr> events = source->getMethodHiveEvent().items();
    for (const jMethodPtr& event : events) {
        if (!event) continue;
        const std::string desc = handlerDescriptor(*connector, event->CPDesc());
        jMethodPtr dispatch;
        cSrcHandler* h = nullptr;
        int32_t position = 0;
        while (jVariablePtr field = nextWithEventsField(*owner, position)) {
            if (field->objRefClassHash() != connector->hash()) continue;
            jMethodPoolPtr pool = owner->getMetPoolByHash(getHash(field->CPName() + event->CPName()));
            jMethodPtr handler = pool ? pool->Item(1) : nullptr;
            if (!handler || handler->CPDesc() != desc) continue;
            if (!dispatch) {
                dispatch = connector->createMethod(event->CPName(), event->CPDesc());
                h = dispatch ? contextOf(*dispatch) : nullptr;
                if (!h) return;
                dispatch->setVoidReturn();
                dispatch->isEvent = true;
                put(*h, ALOAD_0);
                ex.myPush.pushRefField(*h, ownerField);
                if (connector->bEventConnecterIsArray) {
                    put(*h, ALOAD_0);
                    ex.myPush.pushRefField(*h, indexField);
                }
                ex.myPush.getParamsByMethod(*h, *dispatch, false);
            }
            ex.myPush.pushNum(*h, field->iWithEventsID);
            put(*h, ALOAD_0);
            ex.myPush.pushRefField(*h, idField);
            put(*h, OWNCODE_IF_UG, field->iWithEventsID);
            // A variable set again (to New, Nothing, on any road) hears only what it holds now: an object
            // it held before raises to no one, as classic lets go of the old source at every Set.
            if (!connector->bEventConnecterIsArray) {
                put(*h, ALOAD_0);
                ex.myPush.pushRefField(*h, ownerField);
                ex.myPush.pushRefField(*h, field);
                put(*h, ALOAD_0);
                put(*h, IF_ACMPEQ, kOverGoto);
                put(*h, OWNCODE_GOTO, field->iWithEventsID);
            }
            ex.myMetCall.callMethod4(*h, *handler, false);
            put(*h, RETURNJ);
            put(*h, OWNCODE_LABEL, field->iWithEventsID);
        }
        if (h) put(*h, RETURNJ);
    }
}

void createAllEventDispatchMethods(jExpression& ex) {
    jClassRegistry* registry = currentRegistry();
    if (!registry) return;
    for (const jClassPtr& cls : registry->getProjectClasses().items()) {
        if (cls && cls->bEventConnecterClass && !cls->Compiled) createEventDispatchMethods(ex, cls);
    }
}

}  // namespace zantro
