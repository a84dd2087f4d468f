#pragma once
// The resource enumeration class "Resources" is the framework's resource type: its members are handed to
// control properties that take a picture, a sound or a text, and the framework asks them for their path.
#include "classfile/class.h"

namespace zantro {

// Makes the enumeration class implement "VBA/IResource" in its class file and answer getResourcePath
// with the text it was built from (the resource's entry name in the jar). Call after the enumeration's
// value members exist.
void addResourceMembers(const jClassPtr& cls);

}  // namespace zantro
