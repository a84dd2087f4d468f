#include "compiler/context/compileerror.h"

#include <iostream>

#include "classfile/environment.h"

namespace zantro {

bool& bCompileError = classfileEnvironment().compileError;

namespace {

// Used until the program installs its language: the key as text in a plain English frame.
class BuiltInMessages final : public CompileMessageSource {
public:
    std::string compilerMessage(const std::string& key) override { return key; }
    std::string compilerErrorFrame(const std::string& sourceName, const std::string& line,
                                   const std::string& text) override {
        return "Compile error in " + sourceName + " (line " + line + "): " + text;
    }
    void showCritical(const std::string& text) override { std::cerr << text << '\n'; }
};

BuiltInMessages gBuiltIn;
CompileMessageSource* gSource = nullptr;

}  // namespace

void setCompileMessageSource(CompileMessageSource* source) { gSource = source; }

CompileMessageSource& compileMessageSource() { return gSource ? *gSource : gBuiltIn; }

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
    return text;
}

}  // namespace zantro
