// The translator's narrow road to the compilation context: the source reader, the bound class and
// method, the constant pool, and the emission of instruction records. Every translator file
// reaches the context through these helpers only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classfile/class.h"
#include "classfile/constantpool.h"
#include "classfile/method.h"
#include "compiler/context/source.h"
#include "compiler/context/asmlist.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"
#include "foundation/strings.h"

namespace zantro {

// The line argument that stands for the line of the reader's cursor.
constexpr int32_t kCurrentLine = -2;

inline cSrc& SRC(cSrcHandler& h) { return *h.src; }
inline jMethod* METHOD(cSrcHandler& h) { return h.Method; }
inline jClassPtr CLASS(cSrcHandler& h) { return h.Class(); }
// The bound class for a look at it (see cSrcHandler::classInHand).
inline jClass* CLASSREF(cSrcHandler& h) { return h.classInHand(); }
inline jConstantpool& POOL(cSrcHandler& h) { return *h.ConstantPool; }

// Appends one instruction record to the current list.
inline void emit(cSrcHandler& h, int32_t code, int32_t p1 = 0, int32_t p2 = 0) {
    h.addOpCode(code, p1, p2);
}

// An instruction with an explicit line number (-1: no line row).
inline void emitAtLine(cSrcHandler& h, int32_t code, int32_t p1, int32_t line) {
    h.addOpCode(code, p1, 0, line);
}

// Opens a list aside; closeAside takes its contents out and closes it.
inline void openAside(cSrcHandler& h) { h.addHandler(); }
inline AsmList closeAside(cSrcHandler& h) { return h.takeAsm(); }
// Appends compiled code; its records keep their own line numbers.
inline void emitList(cSrcHandler& h, const AsmList& list) { h.addAsm(list); }

inline void setState(cSrcHandler& h, SRC_HANDLER_STATE s) { h.setState(s); }
inline void endState(cSrcHandler& h) { h.setState(SRC_NORMAL); }

inline void report(cSrcHandler& h, const std::string& key, const std::string& p1 = {},
                   const std::string& p2 = {}, const std::string& p3 = {}) {
    SRC(h).pushErr(key, p1, p2, p3);
}

}  // namespace zantro
