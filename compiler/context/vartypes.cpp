/*
 * Defines the shared constants for the basic variable types and derives a type from the suffix
 * character of a name. The constants are built by two small helpers that differ only in the array
 * dimension.
 */
#include "compiler/context/vartypes.h"

#include "foundation/strings.h"

namespace zantro {

namespace {
JVarType scalar(JVariableTypes t, int32_t refClass = 0) {
    JVarType v;
    v.Typ = t;
    // -1 marks a value that is no array; 0 is the one-dimensional case.
    v.iAryDim = -1;
    v.objRefClass = refClass;
    return v;
}
JVarType oneDimension(JVariableTypes t) {
    JVarType v = scalar(t);
    v.iAryDim = 0;
    return v;
}
}  // namespace

const JVarType JVT_VARIANT_ARRAY = oneDimension(JVariant);
const JVarType JVT_VARIANT = scalar(JVariant);
const JVarType JVT_INTEGER = scalar(JInteger);
// The class is referred to by the hash of its slash-separated name.
const JVarType JVT_EXCEPTION = scalar(JObject, getHash("java/lang/Exception"));
const JVarType JVT_LONG = scalar(JLong);
const JVarType JVT_DOUBLE = scalar(JDouble);
const JVarType JVT_BOOLEAN = scalar(JBoolean);
const JVarType JVT_OBJECT = scalar(JObject);
const JVarType JVT_SINGLE = scalar(JSingle);
const JVarType JVT_BYTE = scalar(JByte);
const JVarType JVT_VOID = scalar(JVOID);
const JVarType JVT_UNDEFINED = scalar(JUndefined);
const JVarType JVT_STRING = scalar(JString);

JVariableTypes typeOfNameSuffix(std::string_view name) {
    struct TypeSuffix {
        char suffix;
        JVariableTypes type;
    };
    static constexpr TypeSuffix kTypeSuffixes[] = {
        {'$', JString}, {'%', JInteger}, {'&', JLong}, {'#', JDouble}, {'!', JSingle},
    };
    // A lone suffix character is no typed name: "$" gives JUndefined, "a$" gives JString.
    if (name.size() < 2) return JUndefined;
    for (const TypeSuffix& row : kTypeSuffixes) {
        if (name.back() == row.suffix) return row.type;
    }
    return JUndefined;
}

}  // namespace zantro
