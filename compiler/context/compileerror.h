#pragma once
// Compile-error reporting: message texts for the reader's pushErr and the process-wide error flag.
#include <string>

namespace zantro {

// True once a compile error has been reported and not yet dealt with; while it is set no further
// diagnostic is formatted. Set by cSrc::pushErr (and by the class-file writer); cleared by the declaration
// pass. It is the class model's build-wide flag (classfileEnvironment().compileError) under this name.
extern bool& bCompileError;

// Where pushErr takes its texts from. The default reads the current language file: the "CompilerMessages"
// item of the key, framed by the "COMPILER_ERROR" item of "Messages" (a plain English frame while no
// language is loaded); critical texts go through the message routine.
class CompileMessageSource {
public:
    virtual ~CompileMessageSource() = default;
    // The item text of a compiler message key; the key itself when the item has no text.
    virtual std::string compilerMessage(const std::string& key) = 0;
    // The frame around a formatted message: source name (%1), 1-based line (%2), message text (%3).
    virtual std::string compilerErrorFrame(const std::string& sourceName, const std::string& line,
                                           const std::string& text) = 0;
    // A critical run-time text of the reader or the instruction lists (such as "ERROR ZANTRO (23-1)").
    virtual void showCritical(const std::string& text) = 0;
};

// Installs the text source used by every reader (nullptr restores the default). Not owned.
void setCompileMessageSource(CompileMessageSource* source);
CompileMessageSource& compileMessageSource();

// Replaces every occurrence of `what` in `text` by `with` (exact, case-sensitive).
std::string replaceAll(std::string text, const std::string& what, const std::string& with);

}  // namespace zantro
