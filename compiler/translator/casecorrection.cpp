#include "compiler/translator/casecorrection.h"

#include "classfile/environment.h"
#include "compiler/context/context.h"
#include "compiler/translator/translator.h"

namespace zantro {

void correctNameCase(cSrcHandler& Handler, const std::string& declaredName, int32_t offset) {
    ClassfileEnvironment& env = classfileEnvironment();
    if (!env.editorAnalysis || !env.correctNameCase || !Handler.SourceFile) return;
    if (declaredName.empty() || offset == 0) return;
    env.correctNameCase(*Handler.SourceFile, declaredName, offset);
}

std::string declaredNameOf(const ReturnFindVar& found) {
    if (found.Param.PropGet) return std::string(found.Param.PropGet->PoolName());
    if (found.Param.PropLet) return std::string(found.Param.PropLet->PoolName());
    if (!found.var) return {};
    // A name the compiler keeps out of the program's reach ("$Err") is read by the program without its "$".
    const std::string& name = found.var->CPName();
    return !name.empty() && name[0] == '$' ? name.substr(1) : name;
}

}  // namespace zantro
