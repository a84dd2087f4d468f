// Calls chosen by name at run time: late-bound calls on Variants and plain objects go through the
// runtime's CallByName with their arguments packed into a Variant array.
#pragma once

#include "compiler/translator/translator.h"

namespace zantro::byname {

// Whether a member of a receiver of this type that its class does not declare is called late-bound.
bool isLateBoundReceiver(const JVarType& receiver);

// The late-bound call of the member at the cursor; the receiver is on the stack. Answers Variant.
JVarType stepNextByVariant(jExpression& ex, cSrcHandler& Handler, const JVarType& receiver, bool clipDuty);

// The arguments, compiled aside, packed aside into a new argument array (each made a Variant).
MethodParam packArguments(jExpression& ex, cSrcHandler& Handler, const std::vector<MethodParam>& args);

// packArguments for a late-bound call: the runtime is told each argument's type in the language, so that
// it picks the overload a typed call of the same arguments picks.
MethodParam packLateArguments(jExpression& ex, cSrcHandler& Handler, const std::vector<MethodParam>& args);

// Reads the argument list at the cursor and packs it aside into a new argument array; answers its type.
MethodParam getMethodParamAsVariant(jExpression& ex, cSrcHandler& Handler, bool clipDuty);

// The body of a declared outside (winapi) function: a call of the runtime's NativeCall with the library,
// the entry name and the method's own parameters packed; a Function stores the answer in its result.
void stepNextByWINAPI(jExpression& ex, cSrcHandler& Handler, jMethod& method);

// Whether the method's last parameter is a ParamArray.
bool hasParamArray(jMethod& method);
// The arguments with those from position first on packed aside into one argument array.
std::vector<MethodParam> packParamArrayArguments(jExpression& ex, cSrcHandler& Handler, jMethod& method,
                                                 const std::vector<MethodParam>& args, size_t first);

}  // namespace zantro::byname
