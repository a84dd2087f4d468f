// Event dispatch methods of event-connector classes: the override of every event of the source class
// that calls the owner's handler procedure of the WithEvents variable the connector object serves.
#pragma once

#include <cstdint>

#include "classfile/class.h"
#include "classfile/variable.h"
#include "compiler/translator/translator.h"

namespace zantro {

// The next WithEvents field of the owner after position index (index moves to it); nullptr at the end.
jVariablePtr nextWithEventsField(const jClass& owner, int32_t& index);

// The dispatch methods of one connector class.
void createEventDispatchMethods(jExpression& ex, const jClassPtr& connector);

// The dispatch methods of every connector class of the project that is not written yet.
void createAllEventDispatchMethods(jExpression& ex);

}  // namespace zantro
