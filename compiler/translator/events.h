// Events raised by a class: RaiseEvent calls the class's own event method, which an event-connector
// subclass overrides to reach the handlers of the object that holds it in a WithEvents variable.
#pragma once

#include "classfile/class.h"
#include "classfile/variable.h"
#include "compiler/translator/translator.h"

namespace zantro::events {

// RaiseEvent Name[(args)]; the cursor stands after RaiseEvent.
void stepRaiseEvent(jExpression& ex, cSrcHandler& Handler);

// The members of a new event-connector class: a constructor for every constructor of its source
// class (passing the arguments on) and setOwner(owner, id[, index]) that fills the connector's fields.
void buildConnectorMembers(jExpression& ex, const jClassPtr& connector, const jVariablePtr& owner,
                           const jVariablePtr& id, const jVariablePtr& index, bool useIndex);

// Makes the current project's registry build connector members with this translator.
void installConnectorBuilder(jExpression& ex);

// "New X(...)" stored into a WithEvents variable of class X: the object made is the variable's event
// connector (a subclass of X), so that its events reach the owner. JUndefined (nothing read) otherwise.
JVarType stepNewForWithEvents(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r);

// A new connector into a WithEvents variable: with the object that holds the variable and the connector
// on the stack, stores the connector and tells it that this object owns it (gets its events).
void storeWithEvents(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r);

}  // namespace zantro::events
