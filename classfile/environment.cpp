#include "classfile/environment.h"

#include "foundation/language.h"
#include "foundation/messages.h"

namespace zantro {

std::string classfileMessageText(std::string_view key, const std::vector<std::string>& params) {
    auto& env = classfileEnvironment();
    if (env.getMessage) return env.getMessage(key, params);
    auto param = [&](size_t i) { return i < params.size() ? std::string_view(params[i]) : std::string_view(); };
    const cABCLanuageClass& lang = langCurrent();
    if (lang.isLoaded()) {
        std::string text = lang.getMessage(key, param(0), param(1), param(2), param(3), param(4));
        if (!text.empty() && text != key) return text;
    }
    // No text in the language file: the key and its parameters still say what happened.
    std::string text(key);
    for (size_t i = 0; i < params.size(); ++i) {
        text += i == 0 ? ": " : ", ";
        text += params[i];
    }
    return text;
}

int classfileShowMessage(const std::string& text, int style) {
    auto& env = classfileEnvironment();
    if (env.showMessage) return env.showMessage(text, style);
    return showMessage(text, style);
}

void classfileCompileError(jClass* cls, std::string_view key, const std::vector<std::string>& params) {
    auto& env = classfileEnvironment();
    // The hook first: a source reader records no error once the build-wide flag is set.
    if (cls && env.pushCompileError) {
        env.pushCompileError(*cls, key, params);
        env.compileError = true;
        return;
    }
    env.compileError = true;
    classfileShowMessage(classfileMessageText(key, params), kMsgCritical);
}

}  // namespace zantro
