/*
 * Builds a getter directly as JVM instructions, with no source text to compile: load this, read
 * the text field, return the string.
 */
#include "compiler/driver/resourceenum.h"

#include "compiler/driver/enumclass.h"

#include "classfile/constantpool.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"
#include "platform/namehash.h"

namespace zantro {

namespace {

// Slash-separated, the form class files use for names.
constexpr const char* kResourceInterface = "VBA/IResource";

}  // namespace

// The interface goes on last, so an early return for a missing pool, field or context never leaves
// the class claiming it. VarCount is 1 because this takes the only local slot.
void addResourceMembers(const jClassPtr& cls) {
  if (!cls || !cls->ConstantPool) return;
  jVariablePtr text = cls->getFieldByHash(platform::hashCode(kEnumTextField));
  if (!text) return;
  const int32_t textRef = text->CPIndex(*cls->ConstantPool);
  jMethodPtr method = cls->createMethod("getResourcePath", "()Ljava/lang/String;");
  cSrcHandler* h = method ? contextOf(*method) : nullptr;
  if (!h) return;
  method->myReturnValue()->setTyp(JString);
  method->VarCount = 1;
  h->addOpCode(ALOAD_0, 0, 0, -2);
  h->addOpCode(GETFIELD, textRef, 0, -2);
  h->addOpCode(ARETURN, 0, 0, -2);
  cls->addInterface(kResourceInterface);
}

}  // namespace zantro
