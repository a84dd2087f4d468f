// Runtime arrays of the dialect: ReDim, Erase, UBound/LBound, and the element loads and stores.
// Arrays are framework objects; their bounds and elements are reached through calls of the
// framework interface VBA/IVBArray, chosen by name and argument types from the class path.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "compiler/translator/translator.h"

namespace zantro {

inline constexpr const char* kClassIVBArray = "VBA/IVBArray";

namespace arrays {

// One dimension of a bounds list: lower and upper bound compiled aside. A lower bound of undefined
// type stands for the class's default lower bound (Option Base).
struct ArrayBounds {
    MethodParam AsmBound1;
    MethodParam AsmBound2;
};

struct ArrayDimensions {
    std::vector<ArrayBounds> AsmBound;
    int32_t iAryDim = 0;  // index of the last dimension
};

// ReDim [Preserve] name(bounds) [As type]; the cursor stands after ReDim.
void stepReDim(jExpression& ex, cSrcHandler& Handler);
// Erase name; the cursor stands after Erase.
void stepErase(jExpression& ex, cSrcHandler& Handler);
// UBound(...) / LBound(...); the cursor stands on the keyword. Leaves an int.
JVarType pushBound(jExpression& ex, cSrcHandler& Handler, bool upper);
// The bounds list at the cursor, each bound compiled aside.
ArrayDimensions parseBounds(jExpression& ex, cSrcHandler& Handler);
// The bound-setting calls; the array is loaded from the found record, or is on the stack when the
// record is empty (one dimension only then).
void pushAsmBounds(jExpression& ex, cSrcHandler& Handler, const ArrayDimensions& dims,
                   const ReturnFindVar& found, bool bPreserve);
// The bounds of a declared array (lower bound of undefined type: Option Base) set on the variable.
void pushDeclaredBounds(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& found,
                        const std::vector<std::pair<MethodParam, MethodParam>>& bounds);
// The element at the record's indices of the array on the stack; answers the element's type.
JVarType pushToArrayVar(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r);
// Stores value (compiled aside) at the record's indices of the array on the stack.
void assignToArrayVar(jExpression& ex, cSrcHandler& Handler, const ReturnFindVar& r, const MethodParam& value);
// Whether the value compiled aside is an array made for it alone (a function's result, Split, Array, a
// Java array made into one): one read from a variable, a field, a Variant or a Java object is shared.
bool isFreshArray(cSrcHandler& Handler, const MethodParam& value);
// The runtime array on the stack (of the type t) becomes a copy of it: an array assigned to an array
// variable is that variable's own, as in classic Visual Basic.
void copyArrayOnStack(cSrcHandler& Handler, const JVarType& t);
// Whether a Variant value was made for this store (a framework function's or the program's own function's
// result), so that an array it may hold is no other place's.
bool isFreshVariant(cSrcHandler& Handler, const MethodParam& value);
// A Variant on the stack, read from another place, as a Variant of its own: an array it holds is copied.
void ownVariantOnStack(jExpression& ex, cSrcHandler& Handler);
// Conversions that change an array's shape: runtime arrays to and from Variants, Byte arrays to and
// from Strings, runtime and host (JVM) arrays of one dimension. On success fromType becomes toType.
bool convertArray(jExpression& ex, cSrcHandler& Handler, JVarType& fromType, const JVarType& toType);
// The element load / store with the receiver (the innermost array) and the index on the stack.
JVarType invokeGetValue(jExpression& ex, cSrcHandler& Handler, std::vector<MethodParam> index,
                        const JVarType& elementType);
void invokeSetValue(jExpression& ex, cSrcHandler& Handler, std::vector<MethodParam> index, const MethodParam& value,
                    const JVarType& elementType);

}  // namespace arrays
}  // namespace zantro
