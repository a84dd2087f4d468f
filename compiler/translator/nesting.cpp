/*
 * Counts the live BlockNesting objects and reports each one past the limit.
 */
#include "compiler/translator/nesting.h"

namespace zantro {

namespace {
int32_t depth = 0;
}

BlockNesting::BlockNesting(cSrcHandler& Handler) {
    ++depth;
    if (depth > kMaxBlockNesting) {
        ok_ = false;
        report(Handler, "GLOBAL::NESTING_TOO_DEEP", std::to_string(kMaxBlockNesting));
    }
}

// Refused levels were counted too, so they also step back.
BlockNesting::~BlockNesting() { --depth; }

}  // namespace zantro
