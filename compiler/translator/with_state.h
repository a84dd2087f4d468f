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
};

inline const WithState* currentWith(jMethod& m) {
    return dynamic_cast<const WithState*>(m.currentWithVar());
}

}  // namespace zantro
