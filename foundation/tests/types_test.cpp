/*
 * Pins down how types are written as display names, JVM descriptors and Java names, and how
 * descriptors, As clauses and signatures are read back. A small registry, KnownClasses, acts as
 * the class resolver and counts name lookups, which shows whether a descriptor was parsed again or
 * came from the cache. In the cache test a class is missing on purpose, and RecordingUi catches
 * the message box so that its text can be compared.
 */
#include "foundation/types.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/strings.h"
#include "test_support.h"

namespace zantro {
namespace {

// A registry holding a few known classes, counting lookups.
class KnownClasses : public IClassResolver {
 public:
  KnownClasses() {
    for (const char* name : {"java/lang/String", "java/util/Date", "java/awt/Frame", "java/lang/Boolean",
                             "VBA/VBVariant", "VBA/VBArrayInteger", "VBA/VBArrayLong", "VBA/VBArrayObject"}) {
      byHash[getHash(name)] = name;
    }
  }
  std::string classNameByHash(int32_t hash) override {
    auto it = byHash.find(hash);
    return it == byHash.end() ? "" : it->second;
  }
  // Returns the class hash, or 0 for a class not in the map; parseMethodDescriptor and parseAsType
  // take 0 as not found. Calls are counted whether or not they find something.
  int32_t findClassByName(std::string_view name, bool) override {
    ++lookups;
    int32_t hash = getHash(name);
    return byHash.count(hash) ? hash : 0;
  }
  std::map<int32_t, std::string> byHash;
  int lookups = 0;
};

TEST(FoundationTypes, typeTableHoldsEveryTextFormOfEveryBasicType) {
  struct Row {
    JVariableTypes type;
    std::string display, descriptor, java, arrayClass;
  };
  const Row rows[] = {
      {JUndefined, "Undefined", "JUNDEFINED", "", "VBA/VBArrayObject"},
      {JChar, "Char", "C", "char", "VBA/VBArrayChar"},
      {JInteger, "Integer", "I", "int", "VBA/VBArrayInteger"},
      {JBoolean, "Boolean", "Z", "boolean", "VBA/VBArrayBoolean"},
      {JSingle, "Single", "F", "float", "VBA/VBArraySingle"},
      {JLong, "Long", "J", "long", "VBA/VBArrayLong"},
      {JByte, "Byte", "B", "byte", "VBA/VBArrayByte"},
      {JDouble, "Double", "D", "double", "VBA/VBArrayDouble"},
      {JString, "String", "Ljava/lang/String;", "java.lang.String", "VBA/VBArrayString"},
      {JObject, "Frame", "Ljava/awt/Frame;", "java.awt.Frame", "VBA/VBArrayObject"},
      {JDate, "Date", "Ljava/util/Date;", "java.util.Date", "VBA/VBArrayDate"},
      {JVariant, "Variant", "LVBA/VBVariant;", "VBA.VBVariant", "VBA/VBArrayVariant"},
      {JCurrency, "Currency", "J", "long", "VBA/VBArrayCurrency"},
      {JNull, "Null", "", "", "VBA/VBArrayObject"},
      {JVOID, "Void", "V", "", "VBA/VBArrayObject"},
      {JReturnAddress, "", "", "", "VBA/VBArrayObject"},
  };
  KnownClasses classes;
  // A type added to the table without a row here stops the test.
  ASSERT_EQ(varTypeTable().size(), std::size(rows));
  for (const Row& row : rows) {
    // JObject has no fixed names in the table, so it needs a class to be written out; the other
    // types carry hash 0.
    JVarType type = makeVarType(row.type, row.type == JObject ? getHash("java/awt/Frame") : 0);
    SCOPED_TRACE(varTypeInfo(row.type)->enumName);
    EXPECT_EQ(getVarTypeName(type, true, true, false, &classes), row.display);
    EXPECT_EQ(getVarTypeDescriptor(type, &classes), row.descriptor);
    EXPECT_EQ(getJavaTypeName(type, &classes), row.java);
    EXPECT_EQ(getArrayClassName(type), row.arrayClass);
  }
  // The sixteen types are numbered 0 to 15, so 16 is the first value outside the table.
  EXPECT_EQ(varTypeInfo(static_cast<JVariableTypes>(16)), nullptr);
}

TEST(FoundationTypes, displayNamesOfObjectsAndArrays) {
  KnownClasses classes;
  JVarType frame = makeVarType(JObject, getHash("java/awt/Frame"));
  EXPECT_EQ(getVarTypeName(frame, false, true, false, &classes), "java/awt/Frame");
  EXPECT_EQ(getVarTypeName(makeVarType(JObject, getHash("no/Such")), true, true, false, &classes), "Object");
  JVarType longs = makeVarType(JLong);
  // iAryDim is one less than the number of dimensions: -1 is a scalar, 0 one dimension, 1 two.
  longs.iAryDim = 1;
  EXPECT_EQ(getVarTypeName(longs, true, true, false, &classes), "Long()");
  EXPECT_EQ(getVarTypeName(longs, true, false, false, &classes), "Long");
  EXPECT_EQ(getVarTypeName(longs, true, true, true, &classes), "Long");
}

TEST(FoundationTypes, descriptorsOfDialectAndJavaArrays) {
  KnownClasses classes;
  JVarType dialectLongs = makeVarType(JLong);
  dialectLongs.iAryDim = 1;
  EXPECT_EQ(getVarTypeDescriptor(dialectLongs, &classes), "LVBA/VBArrayLong;");
  JVarType javaLongs = dialectLongs;
  javaLongs.bByJava = true;
  // iAryDim 1 gives two brackets, one per dimension. The dialect form above names the same class
  // for any number of dimensions.
  EXPECT_EQ(getVarTypeDescriptor(javaLongs, &classes), "[[J");
  EXPECT_EQ(getVarTypeDescriptor(makeVarType(JObject), &classes), "Ljava/lang/Object;");
  EXPECT_EQ(getVarTypeDescriptor(makeVarType(JObject, getHash("no/Such")), &classes), "");
}

TEST(FoundationTypes, objectFormBoxesOnlyBoolean) {
  EXPECT_EQ(getObjectVarType(makeVarType(JInteger)).Typ, JUndefined);
  JVarType boxed = getObjectVarType(makeVarType(JBoolean));
  EXPECT_EQ(boxed.Typ, JObject);
  EXPECT_EQ(boxed.iAryDim, -1);
  EXPECT_EQ(boxed.objRefClass, getHash("java/lang/Boolean"));
  EXPECT_EQ(getObjectVarType(makeVarType(JObject, 42)).objRefClass, 42);
}

TEST(FoundationTypes, asTypeFromKeywordOrClassName) {
  KnownClasses classes;
  // Starts as true so that the first check shows the call resetting it.
  bool missing = true;
  EXPECT_EQ(parseAsType(110, "Integer", &classes, &missing).Typ, JInteger);
  EXPECT_FALSE(missing);
  EXPECT_EQ(parseAsType(119, "Currency", &classes, &missing).Typ, JCurrency);
  JVarType frame = parseAsType(0, "java/awt/Frame", &classes, &missing);
  EXPECT_EQ(frame.Typ, JObject);
  EXPECT_EQ(frame.objRefClass, getHash("java/awt/Frame"));
  JVarType unknown = parseAsType(0, "Nowhere", &classes, &missing);
  EXPECT_TRUE(missing);
  EXPECT_EQ(unknown.objRefClass, 0);
}

TEST(FoundationTypes, methodDescriptorsParseIntoParameterTypes) {
  KnownClasses classes;
  DescriptorCache cache;
  auto params = parseMethodDescriptor("(I[Ljava/lang/String;J)V", false, &classes, &cache);
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0], makeVarType(JInteger));
  EXPECT_EQ(params[1].Typ, JString);
  // One bracket raises iAryDim from -1 to 0. The J after it must start again at -1, which the last
  // comparison checks.
  EXPECT_EQ(params[1].iAryDim, 0);
  EXPECT_TRUE(params[1].bByJava);
  EXPECT_EQ(params[1].objRefClass, getHash("java/lang/String"));
  EXPECT_EQ(params[2], makeVarType(JLong));

  struct Case {
    const char* descriptor;
    std::vector<JVariableTypes> types;
  };
  // Malformed input ends the parse without an error: an unknown letter adds nothing, and a class
  // name without its semicolon adds one JUndefined. A short counts as JInteger on its own and as
  // JChar in an array.
  const Case cases[] = {
      {"()V", {}},       {"", {}},          {"(S)V", {JInteger}}, {"([S)V", {JChar}},           {"J", {JLong}},
      {"(X)V", {}},      {"(ZBCDF)V", {JBoolean, JByte, JChar, JDouble, JSingle}},
      {"(Ljava/lang/String", {JUndefined}}, {"([[I)V", {JInteger}},
  };
  for (const Case& c : cases) {
    auto parsed = parseMethodDescriptor(c.descriptor, false, &classes, &cache);
    std::vector<JVariableTypes> types;
    for (const JVarType& t : parsed) types.push_back(t.Typ);
    EXPECT_EQ(types, c.types) << c.descriptor;
  }
  EXPECT_EQ(parseMethodDescriptor("([[I)V", false, &classes, &cache)[0].iAryDim, 1);
}

TEST(FoundationTypes, frameworkArrayClassesBecomeDialectArrays) {
  KnownClasses classes;
  auto params = parseMethodDescriptor("(LVBA/VBArrayInteger;)V", false, &classes, nullptr);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].Typ, JInteger);
  EXPECT_EQ(params[0].iAryDim, 0);
  // bByJava stays false for framework arrays, which is why the descriptor below comes out as the
  // class name and not with a bracket.
  EXPECT_FALSE(params[0].bByJava);
  EXPECT_EQ(params[0].objRefClass, getHash("VBA/VBArrayInteger"));
  EXPECT_EQ(getVarTypeName(params[0], true, true, false, &classes), "Integer()");
  EXPECT_EQ(getVarTypeDescriptor(params[0], &classes), "LVBA/VBArrayInteger;");
}

TEST(FoundationTypes, parsedDescriptorsAreCachedUnlessAClassWasMissing) {
  // Installs itself as the user interface for this test, so the messages about the missing class
  // below land in its prompts.
  testing::RecordingUi ui;
  KnownClasses classes;
  DescriptorCache cache;
  parseMethodDescriptor("(Ljava/lang/String;)V", false, &classes, &cache);
  parseMethodDescriptor("(LJAVA/LANG/STRING;)V", false, &classes, &cache);  // letter case ignored
  // One lookup for two calls: the second was answered from the cache.
  EXPECT_EQ(classes.lookups, 1);

  // The result with the missing class is not stored, so both rounds parse, look the class up and
  // show the message, which makes two prompts.
  for (int round = 0; round < 2; ++round) {
    auto params = parseMethodDescriptor("(Lno/Such;)V", false, &classes, &cache);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].Typ, JObject);
    EXPECT_EQ(params[0].objRefClass, 0);
  }
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[0], "ERROR ZANTRO (54-3)\r\nClass not found: no/Such");
}

TEST(FoundationTypes, signatureKeysIgnoreNamesPackagesBlanksAndCase) {
  // Text starting with a bracket is a descriptor and keeps its capitals.
  EXPECT_EQ(normalizeSignatureText("(I)V"), "(I)V");
  EXPECT_EQ(normalizeSignatureText("Foo(x As java/lang/String, y As Integer) As Long"),
            "foo(string,integer)aslong");
  EXPECT_EQ(normalizeSignatureText("foo(a As Integer)"), "foo(integer)");
  EXPECT_EQ(normalizeSignatureText("Foo(b as integer)"), "foo(integer)");
  // The search takes the first "as", here the one inside hasNext. No bracket or comma stands
  // before it, so the parameter name stays in the key.
  EXPECT_EQ(normalizeSignatureText("hasNext(x As Integer)"), "hasnext(xasinteger)");
  EXPECT_EQ(normalizeSignatureText("Run() As java#lang#Object"), "runasobject");
}

}  // namespace
}  // namespace zantro
