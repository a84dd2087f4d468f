#pragma once
// Go to definition: from a name in the source to its declaration, in whatever project file declares
// it; a name declared outside the project opens the documentation page of its class.
#include <string>
#include <string_view>

namespace zantro::editor {

class CodeEdit;

// The declaration of the name at the caret: a variable or field selected at its declaration, a method
// or property with the caret at the start of its first line; else its class's documentation.
void gotoDefinition(CodeEdit& code);

}  // namespace zantro::editor
