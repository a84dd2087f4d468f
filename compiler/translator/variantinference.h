// Variant locals kept unboxed. Programs without declarations compute on Variants; a local declared
// without a type whose every assignment stores a number (a whole number of the Integer range or a
// Double, from a literal or from arithmetic) is kept by the generated code as a double and a kind
// (Empty, Integer, Double) instead of a Variant object.
//
// Every read still makes the very Variant the local would hold (VBVariant.box), so the language's
// rules stay exactly as they are; the gain comes from rewriting the code just emitted where the
// Variant would at once be taken apart again: read as a Double or as an index, compared with a
// number, or stored into such a local. A procedure is looked over before its body is translated;
// locals the look-over cannot prove to hold only numbers, and procedures with On Error, Resume or
// Static, stay Variants.
#pragma once

#include "classfile/method.h"
#include "classfile/variable.h"
#include "compiler/context/context.h"
#include "foundation/types.h"

namespace zantro::unboxed {

// The look-over of one procedure, in force while its body is translated (nothing when the build
// writes code for the IDE, whose debugger shows the Variant locals).
class MethodScope {
public:
    MethodScope(cSrcHandler& h, jMethod& m);
    ~MethodScope();
    MethodScope(const MethodScope&) = delete;
    MethodScope& operator=(const MethodScope&) = delete;

private:
    bool active_ = false;
    void* previous_ = nullptr;  // the look-over of a procedure whose translation this one interrupts
};

// Whether the variable is such a local, held as a number and a kind.
bool holdsNumber(cSrcHandler& h, jVariable& var);
// Loads of such a local: its Variant made by VBVariant.box; false for any other variable.
bool pushLocal(cSrcHandler& h, jVariable& var);
// Stores into such a local of the Variant just computed: the making of that Variant (valueOf of an
// Integer or a Double, box, an Empty Variant) is taken back and the number and kind are stored;
// false for any other variable.
bool storeLocal(cSrcHandler& h, jVariable& var);
// The conversion of a Variant just read from such a local into a Double (its number) or an Integer
// (an index: VBVariant.toIndex); false when the code before is no such read or another type is asked for.
bool convertRead(cSrcHandler& h, const JVarType& from, const JVarType& to);
// The conversion of a Variant just read from such a local into an array subscript: its number checked
// against the 32-bit range (VBArray.subscript), no Variant made; false when the code before is no such read.
bool convertSubscript(cSrcHandler& h, const JVarType& from);
// Whether compiled code is exactly one read of such a local.
bool isRead(cSrcHandler& h, const AsmList& code);

}  // namespace zantro::unboxed
