// Locals the translator declares itself: helper variables of statements and the Variant locals of
// names that are used without a declaration.
#pragma once

#include <string>

#include "classfile/method.h"

namespace zantro {

// A compiler-made local of the type: a free one of the same type is reused, else a new one
// ("h" and a number) is added. It is marked in use until the statement frees it.
jVariablePtr declareHelperLocal(jMethod& m, const JVarType& type);
// The Integer local that marks a running On Error GoTo handler of the method (kHandlerRunningLocal),
// declared on first use and never given to another statement.
jVariablePtr declareHandlerRunningLocal(jMethod& m);
// A local of that name and type (an implicitly declared variable).
jVariablePtr declareNamedLocal(jMethod& m, const JVarType& type, const std::string& name);

}  // namespace zantro
