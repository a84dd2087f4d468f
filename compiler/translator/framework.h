// The classes the translator looks up by name: the project's and the class path's, through the
// current project's registry, among them the runtime framework classes that generated code calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "classfile/class.h"
#include "foundation/types.h"

namespace zantro {

class cSrc;

inline constexpr const char* kClassObject = "java/lang/Object";
inline constexpr const char* kClassString = "java/lang/String";
inline constexpr const char* kClassThrowable = "java/lang/Throwable";
inline constexpr const char* kClassComparable = "java/lang/Comparable";
inline constexpr const char* kClassNumber = "java/lang/Number";
inline constexpr const char* kClassDate = "java/util/Date";
inline constexpr const char* kClassIterator = "java/util/Iterator";
inline constexpr const char* kClassVariant = "VBA/VBVariant";
inline constexpr const char* kClassStrings = "VBA/Strings";
inline constexpr const char* kClassVBArray = "VBA/VBArray";
inline constexpr const char* kClassInteraction = "VBA/Interaction";
inline constexpr const char* kClassTypeClass = "VBA/VBTypeClass";

// A class of the project or the class path by hash (project classes first, simple names too).
jClassPtr classByHash(int32_t hash);
// By internal ("java/lang/String"), dotted or "#"-separated or simple name; imported from the class
// path when not yet known.
jClassPtr findClassByName(std::string_view name);
// The Java class that the dotted words from the cursor on name with its package ("java.lang.Math" in
// java.lang.Math.max(1, 2)), as written; "" when they name none. The cursor stays where it is.
std::string javaClassNamedWithPackage(const cSrc& src);
// Reports a Java class named with its package at the cursor, saying to Import it; false when the words
// name none.
bool reportJavaClassNamedWithPackage(cSrc& src);
// New before a type of the language at the cursor (New Integer, New Date, New Variant): reported naming
// it as written; false for any other word.
bool reportNewOfLanguageType(cSrc& src);
// New of a class that holds no object of the program's (a Type's, an Enum's or a module's): reported
// naming it; false for a class New makes objects of.
bool reportNewOfNoClass(cSrc& src, jClass& cls);
// Whether an array whose elements are typed by this class hash is an array of objects (Object(), the
// framework's Object array or its array class).
bool isObjectArrayClass(int32_t classHash);
// A module of the framework's library by its simple name ("Strings" is VBA/Strings); null for others.
jClassPtr frameworkModule(std::string_view simpleName);
// A module named behind "VBA.": the modules above and "Math", the library's arithmetic functions. A bare
// Math stays java.lang.Math; only the qualified name reaches the framework.
jClassPtr frameworkModuleQualified(std::string_view simpleName);
// Whether an object of this type holds a value the language reads as a Variant holding it would: what a
// Java method hands out as an Object or a Number (a collection's element, a parsed number).
bool holdsValue(const JVarType& type);
// A framework class by its internal name (imported on first use).
jClassPtr frameworkClass(std::string_view internalName);
// The name hash under which a class of that internal name is registered.
int32_t frameworkClassHash(std::string_view internalName);
// The display name of a type for messages: a class as the program names it (LocalDate, Map.Entry), "()"
// after arrays.
std::string typeDisplayName(const JVarType& type);
// A class's internal name as the program names the class: "java/time/LocalDate" is LocalDate, a nested
// "java/util/Map$Entry" Map.Entry.
std::string classDisplayName(std::string_view internalName);

}  // namespace zantro
