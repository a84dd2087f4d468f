#include "compiler/context/compileerror.h"


#include "classfile/environment.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/strings.h"

namespace zantro {

bool& bCompileError = classfileEnvironment().compileError;

namespace {

// The program's language file: "CompilerMessages" items framed by the "COMPILER_ERROR" item of
// "Messages". Before a language is loaded, the key in a plain English frame.
class LanguageMessages final : public CompileMessageSource {
public:
    std::string compilerMessage(const std::string& key) override {
        if (!langCurrent().isLoaded()) return key;
        return langCurrent().getCompilerMessage(key);
    }
    std::string compilerErrorFrame(const std::string& sourceName, const std::string& line,
                                   const std::string& text) override {
        // A language file without the frame item would turn every diagnostic into the item's name.
        const cABCLanuageClass& lang = langCurrent();
        if (!lang.isLoaded() || lang.getValue("Messages", "COMPILER_ERROR", "").empty()) {
            return "Compile error in " + sourceName + " (line " + line + "): " + text;
        }
        return lang.getMessage("COMPILER_ERROR", sourceName, line, text, "", "");
    }
    void showCritical(const std::string& text) override { showMessage(text, MB_ICONCRITICAL); }
};

LanguageMessages gBuiltIn;
CompileMessageSource* gSource = nullptr;

}  // namespace

void setCompileMessageSource(CompileMessageSource* source) { gSource = source; }

CompileMessageSource& compileMessageSource() { return gSource ? *gSource : gBuiltIn; }

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    return zantro::replaceAll(std::string_view(text), std::string_view(what), std::string_view(with));
}

}  // namespace zantro
