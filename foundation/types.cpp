/*
 * Translates between the forms a variable type can take: the JVarType record, the name shown in
 * the language, the JVM descriptor, the Java name and the framework array class. Basic types are
 * answered from one table, while objects go through the IClassResolver passed in, with a class
 * known by its hash and 0 meaning none. Parsing runs the other way, from As clauses and method
 * descriptors to JVarType, and finished descriptors can be kept in a DescriptorCache. The last
 * functions reduce a written signature to a key for comparison.
 */
#include "foundation/types.h"

#include "foundation/messages.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// One row per type in the order of the enum values, because varTypeInfo uses the type as the
// index. The empty display name and bare "L" of JObject are placeholders; the naming functions use
// the class instead.
const std::vector<JVarTypeInfo> kTypeTable = {
    {JUndefined, "JUndefined", "Undefined", "JUNDEFINED", "", "VBA/VBArrayObject"},
    {JChar, "JChar", "Char", "C", "char", "VBA/VBArrayChar"},
    {JInteger, "JInteger", "Integer", "I", "int", "VBA/VBArrayInteger"},
    {JBoolean, "JBoolean", "Boolean", "Z", "boolean", "VBA/VBArrayBoolean"},
    {JSingle, "JSingle", "Single", "F", "float", "VBA/VBArraySingle"},
    {JLong, "JLong", "Long", "J", "long", "VBA/VBArrayLong"},
    {JByte, "JByte", "Byte", "B", "byte", "VBA/VBArrayByte"},
    {JDouble, "JDouble", "Double", "D", "double", "VBA/VBArrayDouble"},
    {JString, "JString", "String", "Ljava/lang/String;", "java.lang.String", "VBA/VBArrayString"},
    {JObject, "JObject", "", "L", "", "VBA/VBArrayObject"},
    {JDate, "JDate", "Date", "Ljava/util/Date;", "java.util.Date", "VBA/VBArrayDate"},
    {JVariant, "JVariant", "Variant", "LVBA/VBVariant;", "VBA.VBVariant", "VBA/VBArrayVariant"},
    // Currency is carried as a long on the JVM: its value times 10,000, exact over its whole range.
    {JCurrency, "JCurrency", "Currency", "J", "long", "VBA/VBArrayCurrency"},
    {JNull, "JNull", "Null", "", "", "VBA/VBArrayObject"},
    {JVOID, "JVOID", "Void", "V", "", "VBA/VBArrayObject"},
    {JReturnAddress, "JReturnAddress", "", "", "", "VBA/VBArrayObject"},
};

// Framework array classes and the element type each stands for, in the order they are matched.
struct ArrayClassName {
  const char* className;
  const char* elementName;
};
constexpr ArrayClassName kArrayElementNames[] = {
    {"VBA/VBArray", "Variant"},          {"VBA/VBArrayChar", "Char"},     {"VBA/VBArrayInteger", "Integer"},
    {"VBA/VBArrayBoolean", "Boolean"},   {"VBA/VBArraySingle", "Single"}, {"VBA/VBArrayString", "String"},
    {"VBA/VBArrayLong", "Long"},         {"VBA/VBArrayDouble", "Double"}, {"VBA/VBArrayByte", "Byte"},
    {"VBA/VBArrayDate", "Date"},         {"VBA/VBArrayVariant", "Variant"}, {"VBA/VBArrayObject", "Object"},
    {"VBA/VBArrayCurrency", "Currency"},
    {"VBA/VBParamArray", "Variant"},
};

// How a class named in a method descriptor becomes a dialect type; dimension 0 marks a framework array.
struct DescriptorClassMapping {
  const char* className;
  JVariableTypes type;
  bool frameworkArray;
};
constexpr DescriptorClassMapping kDescriptorClasses[] = {
    {"java/lang/String", JString, false},    {"VBA/VBVariant", JVariant, false},
    {"java/util/Date", JDate, false},        {"VBA/VBArray", JObject, true},
    {"VBA/VBArrayBoolean", JBoolean, true},  {"VBA/VBArrayByte", JByte, true},
    {"VBA/VBArrayChar", JChar, true},        {"VBA/VBArrayDate", JDate, true},
    {"VBA/VBArrayDouble", JDouble, true},    {"VBA/VBArrayInteger", JInteger, true},
    {"VBA/VBArrayLong", JLong, true},        {"VBA/VBArraySingle", JSingle, true},
    {"VBA/VBArrayString", JString, true},    {"VBA/VBArrayObject", JObject, true},
    {"VBA/VBArrayVariant", JVariant, true},  {"VBA/VBArrayCurrency", JCurrency, true},
};

std::string classNameOf(int32_t hash, IClassResolver* classes) {
  if (hash == 0 || !classes) return "";
  return classes->classNameByHash(hash);
}

// A Java short is a whole number the JVM holds as an int: an Integer to the language. An array of shorts
// has no form in the language and must not pass for an Integer array (its elements are read otherwise):
// its elements keep the 16-bit Char's type, as ever.
JVariableTypes typeOfDescriptorLetter(char c, bool arrayElement, bool* known) {
  *known = true;
  switch (c) {
    case 'B': return JByte;
    case 'C': return JChar;
    case 'D': return JDouble;
    case 'F': return JSingle;
    case 'I': return JInteger;
    case 'J': return JLong;
    case 'S': return arrayElement ? JChar : JInteger;
    case 'V': return JVOID;
    case 'Z': return JBoolean;
    default: *known = false; return JUndefined;
  }
}

// Position of the last occurrence of `what` that lies wholly within text[0 .. end], or npos.
size_t findBackward(std::string_view text, std::string_view what, size_t end) {
  // rfind limits where a match starts, so the length of what is taken off to make the match end at
  // or before end. With end 6 and "as" the latest start is 5. The size test keeps the unsigned
  // subtraction from wrapping.
  if (end == std::string_view::npos || end + 1 < what.size()) return std::string_view::npos;
  return text.rfind(what, end + 1 - what.size());
}

}  // namespace

const std::vector<JVarTypeInfo>& varTypeTable() { return kTypeTable; }

const JVarTypeInfo* varTypeInfo(JVariableTypes type) {
  if (type < JUndefined || type > JReturnAddress) return nullptr;
  return &kTypeTable[static_cast<size_t>(type)];
}

JVarType makeVarType(JVariableTypes type, int32_t objRefClass) {
  JVarType t;
  t.Typ = type;
  // -1 marks a scalar; 0 is an array of one dimension, 1 of two.
  t.iAryDim = -1;
  t.objRefClass = objRefClass;
  return t;
}

const TypeKeyword kTypeKeywords[11] = {
    {109, JChar}, {110, JInteger}, {111, JBoolean}, {112, JSingle}, {113, JString}, {114, JLong},
    {115, JDouble}, {116, JByte}, {117, JDate}, {118, JVariant}, {119, JCurrency},
};

std::string getVarTypeName(const JVarType& type, bool simpleName, bool arrayBrackets, bool scalar,
                           IClassResolver* classes) {
  // scalar makes the call ignore the dimension. getArrayElementTypeName relies on that when it
  // calls back for the element's name; otherwise the two would call each other without end.
  if (!scalar && type.iAryDim >= 0) {
    return getArrayElementTypeName(type, classes) + (arrayBrackets ? "()" : "");
  }
  const JVarTypeInfo* info = varTypeInfo(type.Typ);
  if (!info) return "";
  if (type.Typ != JObject) return info->displayName;
  std::string name = classNameOf(type.objRefClass, classes);
  if (name.empty()) return "Object";
  if (!simpleName) return name;
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string getArrayElementTypeName(const JVarType& type, IClassResolver* classes) {
  for (const ArrayClassName& entry : kArrayElementNames) {
    if (type.objRefClass != 0 && type.objRefClass == getHash(entry.className)) return entry.elementName;
  }
  // Arrays without a framework class take the name of their basic type or class. simpleName is
  // false here, so an array of java/awt/Frame shows the full class path.
  return getVarTypeName(type, false, true, true, classes);
}

std::string getVarTypeDescriptor(const JVarType& type, IClassResolver* classes) {
  const JVarTypeInfo* info = varTypeInfo(type.Typ);
  if (!info) return "";
  std::string descriptor = info->descriptor;
  if (type.Typ == JObject) {
    if (type.objRefClass == 0) {
      // An object of no particular class is a java/lang/Object; "L;" would not be a valid descriptor.
      descriptor = "Ljava/lang/Object;";
    } else {
      std::string name = classNameOf(type.objRefClass, classes);
      if (name.empty()) return "";
      descriptor = "L" + name + ";";
    }
  }
  if (type.bByJava) {
    // Java arrays write one bracket per dimension: iAryDim 0 gives "[", 1 gives "[[".
    if (type.iAryDim >= 0) descriptor.insert(0, static_cast<size_t>(type.iAryDim) + 1, '[');
    return descriptor;
  }
  // A dialect array is an object of a framework class, so the element descriptor built above is
  // dropped and the number of dimensions doesn't show.
  if (type.iAryDim > -1) return "L" + getArrayClassName(type) + ";";
  return descriptor;
}

std::string getArrayClassName(const JVarType& type) {
  const JVarTypeInfo* info = varTypeInfo(type.Typ);
  return info ? info->arrayClass : "VBA/VBArrayObject";
}

std::string getJavaTypeName(const JVarType& type, IClassResolver* classes) {
  const JVarTypeInfo* info = varTypeInfo(type.Typ);
  if (!info) return "";
  if (type.Typ == JObject) return replaceAll(classNameOf(type.objRefClass, classes), "/", ".");
  return info->javaName;
}

JVarType getObjectVarType(const JVarType& type) {
  JVarType boxed = makeVarType(JObject);
  if (type.Typ == JBoolean) {
    boxed.objRefClass = getHash("java/lang/Boolean");
  } else if (type.Typ == JObject) {
    boxed.objRefClass = type.objRefClass;
  } else {
    // JUndefined tells the caller that this type has no object form here.
    boxed.Typ = JUndefined;
  }
  return boxed;
}

// A known keyword code settles the type, and word is not looked at. Any other code makes word a
// class name; if it isn't found, the result is still a JObject, with hash 0 and missingClass set.
// missingClass may be null.
JVarType parseAsType(int32_t keywordCode, std::string_view word, IClassResolver* classes, bool* missingClass) {
  if (missingClass) *missingClass = false;
  for (const TypeKeyword& keyword : kTypeKeywords) {
    if (keyword.keywordCode == keywordCode) return makeVarType(keyword.type);
  }
  JVarType type = makeVarType(JObject);
  type.objRefClass = classes ? classes->findClassByName(word, false) : 0;
  if (type.objRefClass == 0 && missingClass) *missingClass = true;
  return type;
}

const std::vector<JVarType>* DescriptorCache::find(std::string_view descriptor) {
  if (descriptor.empty()) return nullptr;
  return entries_.ItemIDX(entries_.getHashIndex(descriptor));
}

void DescriptorCache::store(std::string_view descriptor, std::vector<JVarType> types) {
  if (descriptor.empty()) return;
  entries_.Add(std::move(types), descriptor);
}

// Walks the parameters from left to right, one per turn of the loop, and stops at the closing
// bracket; the return type is not read. For "(I[Ljava/lang/String;J)V" it yields JInteger, a Java
// array of JString with iAryDim 0, and JLong. Broken input ends the walk early, and what was read
// so far is returned.
std::vector<JVarType> parseMethodDescriptor(std::string_view descriptor, bool imported, IClassResolver* classes,
                                            DescriptorCache* cache) {
  std::vector<JVarType> result;
  if (descriptor.empty()) return result;
  if (cache) {
    if (const std::vector<JVarType>* cached = cache->find(descriptor)) return *cached;
  }
  bool cacheable = true;
  size_t p = descriptor[0] == '(' ? 1 : 0;
  const size_t last = descriptor.size() - 1;
  // An empty parameter list needs its own exit, since the loop would take ')' for a type letter.
  if (p < descriptor.size() && descriptor[p] == ')') {
    if (cache) cache->store(descriptor, result);
    return result;
  }
  while (true) {
    JVarType element = makeVarType(JUndefined);
    while (p < descriptor.size() && descriptor[p] == '[') {
      ++p;
      ++element.iAryDim;
      element.bByJava = true;
    }
    if (p >= descriptor.size()) break;
    char c = descriptor[p];
    if (c == 'L') {
      size_t semicolon = descriptor.find(';', p);
      if (semicolon == std::string_view::npos) {
        result.push_back(element);
        break;
      }
      std::string name(descriptor.substr(p + 1, semicolon - p - 1));
      p = semicolon + 1;
      element.objRefClass = classes ? classes->findClassByName(name, imported) : 0;
      if (element.objRefClass == 0) {
        showMessage("ERROR ZANTRO (54-3)\r\nClass not found: " + name, MB_OK);
        // Not stored, so a later call looks the class up again and can succeed once it is known;
        // until then each call shows the message.
        cacheable = false;
      }
      // Starts from JObject and lets the table refine it. Classes are compared by hash, so letter
      // case doesn't count, and objRefClass keeps the class itself.
      element.Typ = JObject;
      int32_t hash = getHash(name);
      for (const DescriptorClassMapping& mapping : kDescriptorClasses) {
        if (hash != getHash(mapping.className)) continue;
        element.Typ = mapping.type;
        if (mapping.frameworkArray) element.iAryDim = 0;
        break;
      }
    } else {
      bool known = false;
      element.Typ = typeOfDescriptorLetter(c, element.iAryDim >= 0, &known);
      if (!known) break;
      ++p;
    }
    result.push_back(element);
    if (p >= last || descriptor[p] == ')') break;
  }
  if (cacheable && cache) cache->store(descriptor, result);
  return result;
}

// Removes one path segment per call, from the last blank before the first slash up to that slash:
// "x As java/lang/String" becomes "x As lang/String". The caller repeats it until it returns
// false, and since each success takes out a slash, that loop ends.
bool stripPackagePath(std::string& text) {
  size_t s = text.find('/');
  if (s == std::string::npos) return false;
  size_t q = findBackward(text, " ", s);
  if (q == std::string::npos) q = findBackward(toLower(text), "as", s);
  if (q == std::string::npos) return false;
  text = text.substr(0, q + 1) + text.substr(s + 1);
  return true;
}

// Removes one parameter name and its "As" per call, back to the comma or opening bracket before
// the first "as": "foo(x As String, y As Long)" becomes "foo(String, y As Long)" and then
// "foo(String,Long)".
bool stripParamName(std::string& text) {
  std::string lower = toLower(text);
  size_t a = lower.find("as");
  if (a == std::string::npos) return false;
  size_t q = findBackward(text, ",", a);
  if (q == std::string::npos) q = findBackward(text, "(", a);
  size_t r = findBackward(text, ")", a);
  // A closing bracket after the last separator means that this "as" introduces the return type,
  // which belongs in the key.
  if (r != std::string::npos && (q == std::string::npos || r > q)) return false;
  if (q == std::string::npos) return false;
  text = text.substr(0, q + 1) + (a + 3 <= text.size() ? text.substr(a + 3) : std::string());
  return true;
}

std::string normalizeSignatureText(std::string_view text) {
  if (!text.empty() && text[0] == '(') return std::string(text);
  std::string key = replaceAll(text, "()", "");
  // Has to come before the path loop, which looks for slashes.
  key = replaceAll(key, "#", "/");
  while (stripPackagePath(key)) {
  }
  while (stripParamName(key)) {
  }
  // Blanks go after both loops, because those use them: one finds the start of a path by the
  // blank, the other skips the one after "as".
  key = replaceAll(key, " ", "");
  key = replaceAll(key, "/,", ",");
  key = replaceAll(key, "/)", ")");
  return toLower(key);
}

}  // namespace zantro
