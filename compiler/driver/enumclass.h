// The value members of a class generated for an Enum block: every member object carries a number or a
// text, is built from it, answers it as int, long, double and text, and is ordered by its number, so
// that members take part in arithmetic, comparisons and output like the values they stand for.
#pragma once

#include "classfile/class.h"
#include "compiler/translator/translator.h"

namespace zantro {

// The fields that hold a member's number and text; "$" keeps them apart from the members the program names.
inline constexpr const char* kEnumNumberField = "$enumNumber";
inline constexpr const char* kEnumTextField = "$enumText";

// Adds the fields, constructors (int) and (String), intValue, longValue, doubleValue, toString and
// compareTo to an enumeration class whose base class does not offer them.
void addEnumValueMembers(jExpression& ex, const jClassPtr& cls);

}  // namespace zantro
