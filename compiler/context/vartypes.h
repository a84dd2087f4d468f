#pragma once
// The shared type descriptors the translator passes around and compares. Filled once, read-only after.
#include <string_view>

#include "foundation/types.h"

namespace zantro {

extern const JVarType JVT_VARIANT_ARRAY;  // Variant, one dimension
extern const JVarType JVT_VARIANT;
extern const JVarType JVT_INTEGER;
extern const JVarType JVT_EXCEPTION;      // Object of class "java/lang/Exception"
extern const JVarType JVT_LONG;
extern const JVarType JVT_DOUBLE;
extern const JVarType JVT_BOOLEAN;
extern const JVarType JVT_OBJECT;
extern const JVarType JVT_SINGLE;
extern const JVarType JVT_BYTE;
extern const JVarType JVT_VOID;
extern const JVarType JVT_UNDEFINED;
extern const JVarType JVT_STRING;

// The type a name's type-suffix character stands for ("n&" is a Long); JUndefined for a name without one.
JVariableTypes typeOfNameSuffix(std::string_view name);

}  // namespace zantro
