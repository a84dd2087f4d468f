// The vocabulary of the translator's rule tables: opcodes, keyword codes and the type record, with
// two small constructors of type records.
#pragma once

#include "compiler/context/keywords.h"
#include "compiler/context/opcodes.h"
#include "foundation/types.h"

namespace zantro::tr {

// A scalar of the given type code.
inline JVarType scalarType(int typ) {
    return makeVarType(static_cast<JVariableTypes>(typ));
}

// The empty type (every field zero): what an operand that compiled nothing answers.
inline JVarType emptyType() {
    return JVarType{};
}

}  // namespace zantro::tr
