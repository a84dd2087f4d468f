// Variant locals kept unboxed. Programs without declarations compute on Variants; a local declared
// without a type whose every assignment stores a number (from a literal, from typed arithmetic, from
// arithmetic beside a Double, or + - * of such locals and whole literals) is kept by the generated code
// as a double, a kind (Empty, Integer, Long, Double) and the exact whole number instead of a Variant
// object. + - * of such locals are worked out from these, giving the kind the Variants' would give.
//
// Every read still makes the very Variant the local would hold (VBVariant.box), so the language's
// rules stay exactly as they are; the gain comes from rewriting the code just emitted where the
// Variant would at once be taken apart again: read as a Double or as an index, compared with a
// number, or stored into such a local. A local only ever given whole literals, another such local, or one of them plus or
// minus 1 (a For counter too, by 1 or -1 toward a whole end) cannot hold a fraction: + and - of such locals
// and Integers are worked out in the generated code, without the runtime's helpers. A procedure is looked over before its body is translated;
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
    // Once the body is translated: takes out the stores of kinds and whole numbers no code reads, with the
    // code that made them.
    void finish(cSrcHandler& h);
    MethodScope& operator=(const MethodScope&) = delete;

private:
    bool active_ = false;
    void* previous_ = nullptr;  // the look-over of a procedure whose translation this one interrupts
};

// Whether the variable is such a local, held as a number and a kind.
bool holdsNumber(cSrcHandler& h, jVariable& var);
// Loads the kind (VBVariant.KIND_*) of such a local; false for any other variable.
bool pushKind(cSrcHandler& h, jVariable& var);
// Loads of such a local: its Variant made by VBVariant.box; false for any other variable.
bool pushLocal(cSrcHandler& h, jVariable& var);
// Stores into such a local of the Variant just computed: the making of that Variant (valueOf of an
// Integer, a Long or a Double, box, an Empty Variant, + - * of such locals and whole literals) is taken
// back and the number, kind and whole number are stored; false for any other variable.
bool storeLocal(cSrcHandler& h, jVariable& var);
// The conversion of a Variant just read from such a local (or just computed by + - * of such locals
// and whole literals) into a Double (its number), an Integer (an index: VBVariant.toIndex) or, for a
// read, a Long; false when the code before is neither or another type is asked for.
bool convertRead(cSrcHandler& h, const JVarType& from, const JVarType& to);
// The conversion of a Variant just read (or computed) as above into an array subscript: its number
// checked against the 32-bit range (VBArray.subscript), no Variant made; false when the code is neither.
bool convertSubscript(cSrcHandler& h, const JVarType& from);
// The step at Next of such a local used as a For counter whose bounds are Variants, from the loop's step
// and end (doubles in those locals): a whole count stays whole (VBVariant.countKind; its number is the
// whole number, or a Double's number stepped), with no Variant made; false for any other variable.
bool stepCounter(cSrcHandler& h, jVariable& var, const jVariable& step, const jVariable& end);
// The step at Next of such a local used as a For counter of Integer bounds that holds an Integer or a Long,
// by the loop's step (a long in that local): an Integer while the Integer holds it, else a Long, as
// VBVariant.countStep gives; false for any other variable.
bool stepWholeCounter(cSrcHandler& h, jVariable& var, const jVariable& step);
// Whether compiled code is exactly one read of such a local.
bool isRead(cSrcHandler& h, const AsmList& code);
// Whether compiled code is exactly one load of an Integer, Long or Double local (or constant), which + - *
// beside such a local take without a Variant.
bool isTypedLoad(const AsmList& code);

}  // namespace zantro::unboxed
