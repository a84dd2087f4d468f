#include "classfile/environment.h"

#include "foundation/messages.h"

namespace zantro {

ClassfileEnvironment& classfileEnvironment() {
    static ClassfileEnvironment env;
    return env;
}

std::string classfileMessageText(std::string_view key, const std::vector<std::string>& params) {
    auto& env = classfileEnvironment();
    if (env.getMessage) return env.getMessage(key, params);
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
    env.compileError = true;
    if (cls && env.pushCompileError) {
        env.pushCompileError(*cls, key, params);
        return;
    }
    classfileShowMessage(classfileMessageText(key, params), kMsgCritical);
}

}  // namespace zantro
