#pragma once
// JVarType, the compiler's type record, and its text forms: display names, JVM descriptors, Java names,
// the framework array classes, method-descriptor parsing (with a per-project cache) and signature keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/hive.h"

namespace zantro {

enum JVariableTypes : int32_t {
  JUndefined = 0,
  JChar = 1,
  JInteger = 2,
  JBoolean = 3,
  JSingle = 4,
  JLong = 5,
  JByte = 6,
  JDouble = 7,
  JString = 8,
  JObject = 9,
  JDate = 10,
  JVariant = 11,
  JCurrency = 12,
  JNull = 13,
  JVOID = 14,
  JReturnAddress = 15,
};

// A Currency local is a long in the class file, as a Long is. The local variable table gives it a second
// row, its name with this ending, by which a debugger knows to show the long over 10,000 (the class
// files' version keeps the JVM from reading a type table, and lets a name hold only what Java's may).
inline constexpr std::string_view kCurrencyLocalMark = "$Currency";
// The same for fields and procedures: a class with Currency fields, parameters or results has a static
// text field of this name that lists them, separated by ";": a field by its name, a procedure by its name
// and the places of its Currency values in brackets, "r" for the result and 0 for the first parameter
// ("price;Total(r);Scale(0,r)").
inline constexpr std::string_view kCurrencyMembersField = "$Currency";
// A class with procedures whose last parameter is a ParamArray has a static text field of this name that
// lists them by name, separated by ";": a late call packs the arguments left over for them.
inline constexpr std::string_view kParamArrayMembersField = "$ParamArray";

enum EnumInternType : int32_t { InternOrdinary = 0, StaticClassMember = 1, BaseClassVar = 2 };

struct JVarType {
  JVariableTypes Typ = JUndefined;
  int16_t iAryDim = 0;           // array dimensions minus one; -1 = not an array
  EnumInternType iInternType = InternOrdinary;
  bool bByJava = false;          // native JVM array ("[" per dimension) rather than a framework array
  int32_t objRefClass = 0;       // getHash of the referenced class's internal name; 0 = none
  bool operator==(const JVarType&) const = default;
};

// One row of the type table: every text form of a basic type.
struct JVarTypeInfo {
  JVariableTypes type;
  const char* enumName;     // "JInteger"
  const char* displayName;  // "Integer"; "" for JObject (the class decides) and JReturnAddress
  const char* descriptor;   // "I"; the class part of L...; is filled in for JObject
  const char* javaName;     // "int"
  const char* arrayClass;   // the framework array class, "VBA/VBArrayInteger"
};

// The row of a type; nullptr for values outside the table.
const JVarTypeInfo* varTypeInfo(JVariableTypes type);
// The whole table, one row per JVariableTypes value in order.
const std::vector<JVarTypeInfo>& varTypeTable();

// A new record that is not an array (iAryDim -1) of the given basic type.
JVarType makeVarType(JVariableTypes type, int32_t objRefClass = 0);

// The class registry as the type texts need it (the current project implements it).
class IClassResolver {
 public:
  virtual ~IClassResolver() = default;
  // The internal name (java/awt/Frame) of the class with this name hash; "" when not found.
  virtual std::string classNameByHash(int32_t hash) = 0;
  // Finds (and may import) the class by internal or simple name; its name hash, 0 when not found.
  virtual int32_t findClassByName(std::string_view name, bool imported) = 0;
};

// Display name: "Integer", "String()", "Frame" / "java/awt/Frame", "Object" for an unknown class.
std::string getVarTypeName(const JVarType& type, bool simpleName, bool arrayBrackets, bool scalar,
                           IClassResolver* classes);
// The JVM field descriptor ("I", "[[J", "Ljava/lang/String;", "LVBA/VBArrayLong;"); "" for an unknown class.
std::string getVarTypeDescriptor(const JVarType& type, IClassResolver* classes);
// The framework array class of the basic type ("VBA/VBArrayObject" for types without their own).
std::string getArrayClassName(const JVarType& type);
// The element type's display name of a dialect array ("Integer" for VBA/VBArrayInteger).
std::string getArrayElementTypeName(const JVarType& type, IClassResolver* classes);
// The Java-style name ("int", "java.lang.String", "java.awt.Frame"); "" when there is none.
std::string getJavaTypeName(const JVarType& type, IClassResolver* classes);
// The object form: Boolean boxes to java/lang/Boolean, objects stay, anything else is JUndefined.
JVarType getObjectVarType(const JVarType& type);
// The type named after "As": a basic type's keyword code (see kTypeKeywords) or a class name;
// `missingClass` is set when a class name is not found (the caller reports GLOBAL::MISSING_CLASS).
JVarType parseAsType(int32_t keywordCode, std::string_view word, IClassResolver* classes, bool* missingClass);

// Keyword codes of the basic type names and the type each stands for.
struct TypeKeyword {
  int32_t keywordCode;
  JVariableTypes type;
};
extern const TypeKeyword kTypeKeywords[11];

// Parsed parameter lists of method descriptors, keyed by descriptor text (letter case ignored).
// The current project owns one; entries live as long as the project.
class DescriptorCache {
 public:
  // The cached list of a descriptor (valid until the next store), or nullptr.
  const std::vector<JVarType>* find(std::string_view descriptor);
  // Keeps a list under the descriptor text (an existing entry stays).
  void store(std::string_view descriptor, std::vector<JVarType> types);

 private:
  cHive<std::vector<JVarType>> entries_;
};

// The parameter types of a JVM method descriptor (or the one type of a field descriptor). A class that
// is not found is reported ("ERROR ZANTRO (54-3)"), becomes JObject with no class, and keeps the result
// out of the cache so a later call tries again.
std::vector<JVarType> parseMethodDescriptor(std::string_view descriptor, bool imported, IClassResolver* classes,
                                            DescriptorCache* cache);

// A comparison key for readable signatures: "Foo(x As java/lang/String) As Long" -> "foo(string)aslong".
std::string normalizeSignatureText(std::string_view text);
// Removes the first package path that follows a blank or "As"; false when nothing was removed.
bool stripPackagePath(std::string& text);
// Removes the first parameter name with its "As"; false when nothing was removed.
bool stripParamName(std::string& text);

}  // namespace zantro
