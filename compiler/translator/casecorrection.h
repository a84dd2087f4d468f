#pragma once
// Names are looked up without regard to letter case; while a source is analysed for the editor, a name
// written with other case than its declaration is corrected in the editor's text.
#include <cstdint>
#include <string>

namespace zantro {

class cSrcHandler;
struct ReturnFindVar;

// Hands the declared name and the offset of the written word to the editor (through the class model's
// hook) when the source of the context is being analysed for the editor.
void correctNameCase(cSrcHandler& Handler, const std::string& declaredName, int32_t offset);
// The declared name of a found variable or property: the Get accessor's name, else the Let's, else the
// variable's; "" when the record names nothing.
std::string declaredNameOf(const ReturnFindVar& found);

}  // namespace zantro
