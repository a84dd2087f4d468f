// The order in which a name is looked for among the members a class has: what the program declares, then
// classic's own members the framework gives under their classic names (a form's Caption, Show), then what
// the class inherits from Java. A name alone looks among the modules' Public names between the last two.
// What the build writes into a class for itself is found by no name of the program.
#pragma once

#include <cstdint>

#include "classfile/class.h"

namespace zantro {

enum class Standing { Own = 0, Classic = 1, Java = 2, BuildsOwn = 3 };

// Where a method stands: the program's, classic's from the framework, Java's, or the build's own.
Standing standingOf(const jMethod& method);
// Where a field stands: the program's (a control too), classic's from the framework, or Java's.
Standing standingOf(const jVariable& field);

// The class's methods of that name in any letter case that stand nearest, up to `farthest` (a property's
// too where `properties`): only those of that standing, whatever parameters the others take. nullptr when
// none stands so near.
jMethodPoolPtr nearestMethods(jClass& cls, int32_t hash, Standing farthest, bool properties);

}  // namespace zantro
