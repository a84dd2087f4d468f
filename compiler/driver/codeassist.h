#pragma once
// Code assistance for the editor: the lookups of a source file at a character position. Each runs the
// declaration pass with the position as watch (only when the line differs from the previous request of
// its kind) and translates the one method around the line in the mode that emits nothing; the
// translator records what stands at the position. No class file is written, and a later build declares
// the analysed sources again.
#include <cstdint>

#include "classfile/class.h"

namespace zantro {

class jSourceFile;

// The class hash of the expression that ends at charPos (before a "." or a "= "); 0 when none.
int32_t getPropertyList(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance);
// The overload set of the call whose name or argument list the position is in; nullptr when none. A
// module-level line is parsed as a declaration (its initialiser may call).
jMethodPoolPtr getMethodPoolFromChar(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance);
// Prepares the code-assist data of the method at the position (the editor after each new line); with
// declarationPass False the declaration pass never runs, else as getPropertyList does. The findings
// stay in the file for the caller.
void resolveMethod(jSourceFile& file, int32_t charPos, int32_t srcLine, bool declarationPass);
// What a name at a position denotes: a variable, field or property (its procedures); all empty when
// the name is none of them.
struct FoundVariable {
  jVariablePtr var;
  jMethodPtr propertyLet;
  jMethodPtr propertyGet;
};
// Always runs the declaration pass, then translates the method of the line in the ordinary (not the
// debug) mode; the recording is cleared again before the answer returns.
FoundVariable getVariableFromChar(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance);
// Everything the last lookup of the file recorded (class, overload set, argument, array index).
CodeAssistFindings lastCodeAssist(jSourceFile& file);

}  // namespace zantro
