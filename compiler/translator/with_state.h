// The With block a method is inside: the resolved With target, and what the block replaced, so
// that End With gives the enclosing block its block ends and With target back.
#pragma once

#include <memory>

#include "classfile/code.h"
#include "classfile/method.h"
#include "compiler/translator/translator.h"

namespace zantro {

struct WithState : jCompileState {
    ReturnFindVar record;
    int32_t savedLevel = -1;                 // block-end level the With replaced
    std::shared_ptr<jCompileState> previous;  // the enclosing With, if any
    jVariablePtr held;                        // the local that holds a member target, if any
};

inline const WithState* currentWith(jMethod& m) {
    return dynamic_cast<const WithState*>(m.currentWithVar());
}

// The With target as a member statement uses it: its code was made on the With line, but it runs as the
// first piece of the statement, so it takes the statement's line. Under On Error Resume Next a piece of
// another line is a place to resume at, and the target's value would lie on the stack there.
inline ReturnFindVar withTargetOnLine(const WithState& with, int32_t line) {
    ReturnFindVar r = with.record;
    auto restamp = [line](AsmList& list) {
        for (ASMItem& item : list.ASMItems) {
            if (item.LineNr > -1) item.LineNr = line;
        }
    };
    restamp(r.VarPushAsm);
    for (MethodParam& index : r.AryParamAsm) restamp(index.Asm);
    return r;
}

}  // namespace zantro
