// How deep block statements (If, Select Case, loops) are nested while a body is compiled. Each
// level compiles its body by recursion, so a limit keeps a pathological source from exhausting
// the stack: beyond it the statement is refused with a compile error.
#pragma once

#include <cstdint>

#include "compiler/translator/context_access.h"

namespace zantro {

inline constexpr int32_t kMaxBlockNesting = 256;

class BlockNesting {
public:
    // Enters one level; reports "GLOBAL::NESTING_TOO_DEEP" when the limit is passed.
    explicit BlockNesting(cSrcHandler& Handler);
    ~BlockNesting();
    BlockNesting(const BlockNesting&) = delete;
    BlockNesting& operator=(const BlockNesting&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
};

}  // namespace zantro
