#include "compiler/driver/creator.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <cmath>

#include "compiler/driver/enumclass.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/events.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/instantiate.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/typerules.h"

#include "classfile/constantpool.h"
#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/context/opcodes.h"
#include "compiler/context/source.h"
#include "compiler/context/tokenizer.h"
#include "compiler/context/vartypes.h"
#include "compiler/context/context.h"
#include "compiler/driver/framework.h"
#include "foundation/language.h"
#include "foundation/strings.h"
#include "project/project.h"

namespace zantro {

namespace {

void report(cSrc& src, const std::string& key, const std::string& p1 = {}, const std::string& p2 = {},
            const std::string& p3 = {}) {
  src.pushErr(key, p1, p2, p3);
}

// A procedure may also take the keywords Java's interfaces name their methods by (next, get, set, end ...).
bool reportReservedProcedureName(cSrc& src) {
  return !isProcedureNameKeyword(src.getKeyWord()) && reportReservedName(src);
}

// The procedure's name as written: a keyword such as Set keeps no text of its own in the reader.
std::string procedureName(cSrc& src) {
  return src.getKeyWord() > 0 ? std::string(src.getWrittenWord()) : src.getWord();
}

// Words that open a declaration's item before its name; every other reserved word there stands for the
// name.
bool isDeclarationModifier(int32_t keyword) {
  return keyword == BK_BYJAVA || keyword == BK_BYVAL || keyword == BK_BYREF || keyword == BK_PARAMARRAY ||
         keyword == BK_OPTIONAL || keyword == BK_WITHEVENTS;
}

// Whether the parameter at the cursor is the last of a Property Let's or Set's list: the value stored,
// which follows the Optional parameters before it without being one.
bool lastParameterOfLet(cSrcHandler& Handler) {
  const jMethod* method = Handler.Method;
  if (!method || !method->isProperty || !method->bPropertyLET) return false;
  cSrc& src = *Handler.src;
  int32_t depth = 0;
  for (int32_t k = 0; !src.getWordEOWByOffset(k); ++k) {
    const int32_t word = src.getKeyWordByOffset(k);
    if (word == BK_V_CLIP_L) ++depth;
    if (word == BK_V_CLIP_R && depth-- == 0) return true;
    if (word == BK_V_COMMA && depth == 0) return false;
  }
  return false;
}

// The first name in the Optional default at the reader (its "=" on) that is a local of the procedure: a
// parameter, or the procedure's own name, which inside it stands for its result. Empty when there is none.
// Those live only in the procedure, not in the overloads that give the default when the argument is left
// out: a default is made of constants.
std::string localNamedByDefault(cSrc& src, const jMethod& method) {
  const auto at = src.cursor();
  std::string named;
  int32_t depth = 0;
  bool afterDot = false;
  if (src.getKeyWord() == BK_V_EQUAL) src.reduceWord();
  for (; !src.getWordEOW() && named.empty(); src.reduceWord()) {
    const int32_t word = src.getKeyWord();
    if (depth == 0 && (word == BK_V_COMMA || word == BK_V_CLIP_R)) break;
    if (word == BK_V_CLIP_L) ++depth;
    if (word == BK_V_CLIP_R) --depth;
    if (!afterDot && src.isPossibleVar()) {
      const std::string_view name = src.getWordView();
      const bool suffixed = typeOfNameSuffix(name) != JUndefined;
      if (method.getVarByHash(src.getHashKey()) ||
          (suffixed && method.getVarByHash(getHash(name.substr(0, name.size() - 1))))) {
        named = std::string(name);
      }
    }
    afterDot = word == BK_V_DOT;
  }
  src.setCursor(at);
  return named;
}

// A Property Let (not a Set) takes its value of the type its Property Get gives, as classic Visual Basic
// has it: a store and a read of one property are of one value. Asked as each of the two is declared, so
// the later one, whichever it is, finds the other.
bool reportLetOfAnotherType(cSrc& src, jClass& cls, jMethod& method) {
  if (method.isOptionalChild || method.bPropertySET) return false;
  jMethodPoolPtr pool = cls.getMetPoolByHash(getHash(std::string(method.PoolName())));
  for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
    jMethodPtr other = pool->Item(i);
    if (!other || other.get() == &method || !other->isProperty || other->isOptionalChild || other->bPropertySET ||
        other->bPropertyGET == method.bPropertyGET || other->OwnerClass().get() != &cls || other->CPDesc().empty()) {
      continue;
    }
    jMethod& get = method.bPropertyGET ? method : *other;
    jMethod& let = method.bPropertyGET ? *other : method;
    const std::vector<JVarType> params = let.getParamAsVarType();
    if (params.empty() || params.size() != get.getParamAsVarType().size() + 1) continue;
    const JVarType value = params.back();
    const JVarType result = get.returnVarStruct();
    if (value.Typ == result.Typ && value.iAryDim == result.iAryDim &&
        (value.Typ != JObject || value.objRefClass == result.objRefClass)) {
      continue;
    }
    report(src, "GLOBAL::PROPERTY_LET_OF_ANOTHER_TYPE", std::string(method.PoolName()), typeDisplayName(value),
           typeDisplayName(result));
    return true;
  }
  return false;
}

// An event reaches the procedure "name_Event" of the WithEvents variable's owner only when it takes what
// the event gives: one that takes anything else would never run, and nothing would say why. (A class of
// the framework is asked only for the number of parameters, as a window's designed controls are.)
void reportMismatchedEventProcedure(cSrc& src, jClass& owner, jClass& source, const std::string& name) {
  for (const jMethodPtr& event : source.getMethodHiveEvent().items()) {
    if (!event || event->CPName().empty()) continue;
    jMethodPoolPtr pool = owner.getMetPoolByHash(getHash(name + event->CPName()));
    jMethodPtr handler = pool ? pool->Item(1) : nullptr;
    if (!handler || handler->OwnerClass().get() != &owner || handler->isProperty || handler->CPDesc().empty()) continue;
    const bool fits = source.isImported
                          ? handler->getParamAsVarType().size() == event->getParamAsVarType().size()
                          : handler->CPDesc() == event->CPDesc();
    if (fits) continue;
    std::string signature = event->getMetDescAsString(false, false, false);
    signature.erase(std::remove(signature.begin(), signature.end(), '#'), signature.end());
    const auto at = src.cursor();
    src.setLineIndex(handler->StartSrcLine);
    report(src, "GLOBAL::EVENT_PROCEDURE_MISMATCH", handler->CPName(), "Sub " + name + "_" + signature);
    src.setCursor(at);
    return;
  }
}

bool isBlockWord(int32_t keyword) {
  return keyword == BK_PROPERTY || keyword == BK_TYPE || keyword == BK_SUB || keyword == BK_FUNCTION ||
         keyword == BK_ENUM;
}

// Whether `target` is `from` or one of the interfaces `from` implements, however far up.
bool reachesClass(jClassRegistry& registry, const jClassPtr& from, const jClass& target) {
  std::vector<jClassPtr> open{from};
  std::set<const jClass*> seen;
  while (!open.empty()) {
    jClassPtr at = open.back();
    open.pop_back();
    if (!at || !seen.insert(at.get()).second) continue;
    if (at.get() == &target) return true;
    for (const std::string& name : at->getInterfaces()) open.push_back(registry.getClassByName(name, false, true, true, true));
  }
  return false;
}

jClassPtr registeredClass(int32_t hash) {
  jClassRegistry* registry = currentRegistry();
  if (!registry || hash == 0) return nullptr;
  return registry->getClassByHash(hash, false, true, true);
}

// The class a simple name or a full one ("java/util/Set") names, also one no Import names.
jClassPtr registeredClassNamed(const std::string& name) {
  jClassRegistry* registry = currentRegistry();
  return registry ? registry->getClassByName(name, false, true, true, true) : nullptr;
}

// A method of the class with its own compilation context and, unless static, its "Me" (and "Base").
jMethodPtr newMethod(const jClassPtr& cls, jAttributeTypes attribute, bool isStatic, bool isAbstract) {
  auto method = std::make_shared<jMethod>();
  method->myAttribute = attribute;
  method->bStatic = isStatic;
  method->bAbstract = isAbstract;
  method->createInstances(cls);
  method->createThisVariable();
  return method;
}

// A procedure written without an access word is Public, as in classic Visual Basic: reached through an
// Object, a Variant and CallByName as well as typed. The JVM loads an interface only when each of its
// procedures is Public.
jAttributeTypes procedureAccess(const jClass& cls, jAttributeTypes written) {
  return cls.bInterface || written == JNothing ? JPublic : written;
}

// The head of a method is the reader's line: the second reading and messages come back to it.
void startsHere(jMethod& method, cSrc& src) {
  method.StartSrcLine = src.LineIndex();
  method.StartRealSrcLine = src.RealLineIndex();
}

// Puts the reader back on the head of a method, just after its name, for the second reading.
void rewindToHead(cSrc& src, const jMethod& method) {
  src.setLineIndex(method.StartSrcLine);
  src.reduceWord(method.StartSrcWord);
}

// The descriptor from the parameters and the result, and the method's entry in its class's constant pool.
void declareSignature(jClass& cls, jMethod& method) {
  method.setCPDesc("(" + method.getAllVarTypeString() + ")" + method.returnCPDesc());
  if (cls.ConstantPool) cls.ConstantPool->addItemMethod(method.CPName(), method.CPDesc(), cls.CPName());
}

// What a procedure of the program would meet in the JVM among the methods its class inherits from Java
// or the framework: the method of that very name (the JVM tells wait from Wait) and descriptor, and
// whether the class is one of the framework's windows or controls.
struct JavaMethodMet {
  bool met = false;
  bool final = false;
  bool ofObject = false;  // the method every Java object has
  bool window = false;
};

// A window or control of the framework (package VB): Swing and the framework call the methods of such an
// object on itself as they make, lay out, show and read it (setSize, getTitle, fireLoaded ...).
bool isFrameworkWindow(jClass& cls) { return cls.isImported && cls.CPName().rfind("VB/", 0) == 0; }

JavaMethodMet javaMethodMet(jClass& cls, const std::string& name, const std::string& descriptor) {
  JavaMethodMet met;
  const int32_t hash = getHash(name);
  jClassPtr keep;
  jClass* parent = cls.SuperClass().get();
  for (int depth = 0; parent && parent != &cls && depth < 64; ++depth) {
    met.window = met.window || isFrameworkWindow(*parent);
    if (parent->isImported && !met.met) {
      // A protected final method is no member the program can call, but the JVM still keeps it.
      if (parent->hasProtectedFinalMethod(name, descriptor)) met.met = met.final = true;
      jMethodPoolPtr pool = parent->getMetPoolByHash(hash);
      for (int32_t i = 1; pool && i <= pool->Count() && !met.met; ++i) {
        jMethodPtr inherited = pool->Item(i);
        if (!inherited || !inherited->isImported || inherited->bStatic || inherited->myAttribute == JPrivate ||
            inherited->CPName() != name || inherited->CPDesc() != descriptor) {
          continue;
        }
        const jClassPtr owner = inherited->OwnerClass();
        met.met = true;
        met.final = inherited->bFinal;
        met.ofObject = owner && owner->CPName() == kClassObject;
      }
    }
    keep = parent->SuperClass();
    parent = keep.get();
  }
  return met;
}

// A procedure of an object spelt exactly like a method its class inherits from Java or the framework would
// take that method's place. In a window the program's procedure is kept apart from it under a name no
// program can write ("$" before it), still found by its own: Swing and the framework go on calling their
// own setSize, getTitle or fireLoaded as the window is made, and the program's calls reach the program's
// procedure. In any other class a method Java keeps to itself (final: wait, notify, getClass; a Thread's
// setName) is refused, since the class would not load; one that is not final is the class's own version of
// it (toString, equals, a Thread's run), as in Java.
void settleJavaNameMeeting(cSrc& src, jClass& cls, jMethod& method) {
  if (method.bStatic || method.isConstructor || cls.bStatic || cls.bEnumClass || cls.bTypeClass) return;
  const std::string descriptor = method.CPDesc();
  // An interface is a class of Java's too: one that declares Object's own wait or notify would not load.
  if (cls.bInterface) {
    const JavaMethodMet met = javaMethodMet(cls, method.CPName(), descriptor);
    if (met.met && met.final) report(src, "GLOBAL::FINAL_INTERFACE_PROCEDURE", method.CPName());
    return;
  }
  const JavaMethodMet met = javaMethodMet(cls, method.CPName(), descriptor);
  if (!met.met) return;
  if (met.window) {
    std::string apart = "$" + method.CPName();
    while (javaMethodMet(cls, apart, descriptor).met) apart.insert(0, "$");
    method.setCPName(apart);
    method.isKeptApart = true;
    return;
  }
  if (!met.final) return;
  report(src, met.ofObject ? "GLOBAL::FINAL_JAVA_PROCEDURE" : "GLOBAL::FINAL_INHERITED_PROCEDURE", method.CPName());
}

// The member a window or control of the framework gives the program under classic's name, which a
// procedure of that name (in any letter case) declared by a class deriving from it would meet: a property
// (its accessors "$Caption") or a method written as classic writes it (Show, Move, Refresh), declared by
// the framework class or one of its framework parents. Java's own methods are spelt with a small first
// letter and stay out of it. Empty when there is none.
std::string classicFrameworkMember(jClass& cls, std::string_view name) {
  jClassPtr parent = cls.SuperClass();
  if (!parent || parent.get() == &cls || !isFrameworkWindow(*parent)) return {};
  jMethodPoolPtr pool = parent->getMetPoolByHash(getHash(name));
  for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
    const jMethodPtr member = pool->Item(i);
    if (!member || !member->isImported || member->bStatic || member->myAttribute != JPublic) continue;
    const jClassPtr owner = member->OwnerClass();
    if (!owner || !isFrameworkWindow(*owner)) continue;
    const std::string& spelt = member->CPName();
    const bool classic = !spelt.empty() && (spelt.front() == '$' || std::isupper(static_cast<unsigned char>(spelt.front())));
    if (classic && equalsNoCase(member->PoolName(), name)) return std::string(member->PoolName());
  }
  return {};
}

// A form's procedure named like a member every form has under classic's name (Show, Hide, Caption ...) is
// refused, as classic refuses it: the form's own would take the member's place where the program calls it,
// and Show would show no window. Event procedures (Form_Load) are named otherwise and are no members.
void refuseClassicFrameworkMember(cSrc& src, jClass& cls, const jMethod& method) {
  if (method.bStatic || method.isConstructor || method.isOptionalChild || cls.bStatic || cls.bInterface) return;
  const std::string member = classicFrameworkMember(cls, method.PoolName());
  if (member.empty()) return;
  const jClassPtr parent = cls.SuperClass();
  report(src, "GLOBAL::CLASSIC_MEMBER_EXISTS", member, parent ? parent->CPNameSimple() : std::string());
}

// "()" after a type: what is declared is an array.
bool readEmptyBrackets(cSrc& src) {
  if (src.getKeyWord() != BK_V_CLIP_L || src.getKeyWordByOffset(1) != BK_V_CLIP_R) return false;
  src.reduceWord(2);
  return true;
}

// A class of its own gets a context of its own; a block inside another's source reads through its reader.
std::shared_ptr<cSrcHandler> attachContext(const jClassPtr& cls, const std::shared_ptr<cSrc>& reader) {
  auto context = std::make_shared<cSrcHandler>();
  context->setHandler_Class(cls);
  if (reader) context->src = reader;
  cls->Handler = context;
  return context;
}

// The class an Enum or Type block declares, named after the word at the reader in the package of the class
// it stands in, and kept with that class's source file; nullptr (reported) when the name is missing.
jClassPtr newBlockClass(cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  src.reduceWord();
  if (src.getWordEOW()) {
    report(src, "GLOBAL::EXPECTED_IDENTIFIER");
    return nullptr;
  }
  // "Type Null", "Enum Me": the name of a Type or an Enum is declared as any other name.
  if (reportReservedName(src)) return nullptr;
  jClassPtr owner = Handler.Class();
  const std::string name = (owner ? owner->PackageName(true) : std::string()) + src.getWord();
  // Two classes of one name would be written to one class file, the later silently replacing the other.
  jClassRegistry* registry = currentRegistry();
  if (registry && registry->getProjectClassByName(name)) {
    if (equalsNoCase(name, jProject::ResourceDeployEnum)) {
      report(src, "GLOBAL::RESERVED_CLASS_NAME", src.getWord());
    } else {
      report(src, "GLOBAL::ALREADYEXISTS_CLASS", src.getWord());
    }
    return nullptr;
  }
  jClassPtr cls = jClass::createNewJClass(false);
  cls->setName(name);
  if (owner) cls->Owner = owner->Owner;
  return cls;
}

// An enumeration is a class of its own extending the framework's enumeration class: registered, with its
// class initialiser, the constructors of its superclasses and the members every enumeration has.
void completeEnumClass(jExpression& ex, const jClassPtr& cls, cSrcHandler& context) {
  cls->setSuperClassName(frameworkClassName(FW_ENUMCLASS));
  cls->bStatic = false;
  cls->bEnumClass = true;
  if (jClassRegistry* registry = currentRegistry()) registry->addClass(cls, false, true);
  cls->createMethod_ClassInit(true);
  ex.myConstructor.initWithAllSuperConstructors(context);
  addEnumValueMembers(ex, cls);
}

// "(" parameters ")" after the name of a head at its second reading.
void readParameters(jExpression_Creator& creator, cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  if (src.getKeyWord() != BK_V_CLIP_L) return;
  src.reduceWord();
  creator.createVariable(Handler, JPrivate, false, false, true);
  if (src.getKeyWord() == BK_V_CLIP_R) {
    src.reduceWord();
  } else {
    report(src, "GLOBAL::EXPECTED", ")");
  }
}

}  // namespace

cSrcHandler* methodContext(jMethod& method) { return contextOf(method); }

// The local that carries a function's or property's value, named exactly like the procedure. It starts at
// its type's default (the body pass gives every local its default first), so a result read on the error
// path is always set. A Variant result is made here: the class model's helpers make none of that type.
jVariablePtr jExpression_Creator::addResultVariable(jMethod& method, const JVarType& type) {
  std::string name(method.PoolName());
  if (type.Typ != JVariant) return method.getHelpVariable(type, &name, true, -1);
  if (method.getVarByName(name)) return nullptr;
  auto var = std::make_shared<jVariable>();
  var->setVarStruct(type);
  var->setCPName(name);
  var->bHilfsVariable = true;
  var->bHilfsVariable_InUse = true;
  if (!method.addVariable(var)) return nullptr;
  return var;
}

cSrcHandler* jExpression_Creator::varInitHandler(const jClassPtr& cls) {
  if (!cls) return nullptr;
  jMethodPtr init = cls->getVarInitMethod();
  if (!init) return nullptr;
  return methodContext(*init);
}

JVarType jExpression_Creator::readAsType(cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  bool missing = false;
  JVarType type = parseAsType(src.getKeyWord(), src.getWord(), currentRegistry(), &missing);
  if (missing && src.getKeyWord() > 0) {
    // "As Set" after Import java.util.Set: the word is the language's own, whatever class it may name.
    const std::string written(src.getWrittenWord());
    const jClassPtr named = registeredClassNamed(written);
    if (named) report(src, "GLOBAL::KEYWORD_CLASS", written, replaceAll(named->CPName(), "/", "#"));
    else report(src, "GLOBAL::RESERVED_KEYWORD", written);
  } else if (missing && !reportJavaClassNamedWithPackage(src)) {
    report(src, "GLOBAL::MISSING_CLASS", src.getWord());
  } else if (!missing && type.Typ == JObject && src.getKeyWordByOffset(1) == BK_V_DOT) {
    // "As Map.Entry": a class nested in another has no name of the language's, as its Import says.
    const jClassPtr outer = classByHash(type.objRefClass);
    const std::string inner(src.getWrittenWord(2));
    jClassRegistry* registry = currentRegistry();
    if (outer && registry && !inner.empty() &&
        registry->getClassByName(outer->CPName() + "$" + inner, false, true, true, true)) {
      report(src, "GLOBAL::IMPORT_NESTED_CLASS", std::string(src.getWrittenWord()) + "." + inner);
    }
  }
  type.iAryDim = -1;
  type.bByJava = false;
  type.iInternType = InternOrdinary;
  return type;
}

// ---------------------------------------------------------------------------------------------------
// Procedures
// ---------------------------------------------------------------------------------------------------

bool jExpression_Creator::checkBlockEnd(cSrc& src, int32_t expectedKeyword, const std::string& expectedText,
                                        int32_t offset) {
  int32_t word = src.getKeyWordByOffset(offset + 1);
  if (!isBlockWord(word)) return false;
  if (word == expectedKeyword) return true;
  report(src, "GLOBAL::EXPECTED", expectedText);
  return false;
}

namespace {

// Moves the cursor over the lines after it that the search for a body's end passes without a look at them:
// lines whose first word is no label, no number and no End. The cursor rests on the last of them (at its
// first word), as reading them one by one leaves it. Every body of a source is searched so while the
// declarations are read.
void passPlainBodyLines(cSrc& src) {
  int32_t last = -1;
  for (int32_t i = src.LineIndex() + 1; i < src.SrcLineCount(); ++i) {
    const tSrcLine* line = src.line(i);
    if (!line->isSrc) continue;
    if (const tSrcToken* first = src.wordOf(*line, 0)) {
      if (first->has(tSrcToken::kLabel) || first->has(tSrcToken::kNummeric) || first->isKeyWord == BK_END) break;
    }
    last = i;
  }
  if (last >= 0) src.setCursor({last, 0});
}

}  // namespace

bool jExpression_Creator::scanBodyEnd(cSrcHandler& Handler, jMethod& method, int32_t keyword,
                                      const std::string& expectedText) {
  cSrc& src = *Handler.src;
  while (!src.eof()) {
    passPlainBodyLines(src);
    if (!src.getNextLine(true)) return false;
    int32_t offset = 0;
    if (src.isLabel() || src.isNummeric()) {
      std::string label = src.getWord();
      // A keyword keeps no name: the body's pass refuses it as a label.
      if (!label.empty() && method.addLabel(label) == -1) report(src, "GLOBAL::ALREADYEXISTS_LABEL", label);
      offset = 1;
    }
    if (src.eof()) return false;
    if (src.getKeyWordByOffset(offset) == BK_END && checkBlockEnd(src, keyword, expectedText, offset)) {
      method.EndSrcLine = src.LineIndex();
      method.EndRealSrcLine = src.RealLineIndex();
      return true;
    }
  }
  return false;
}

jMethodPtr jExpression_Creator::createMethod(cSrcHandler& Handler, bool ReturnVal, jAttributeTypes tmpAttrib,
                                             bool sync, bool native, bool forceStatic, bool winapi) {
  cSrc& src = *Handler.src;
  jClassPtr cls = Handler.Class();
  if (!cls) return nullptr;
  jMethodPtr method = newMethod(cls, procedureAccess(*cls, tmpAttrib), cls->bStatic || forceStatic, cls->bInterface);
  method->bSync = sync;
  startsHere(*method, src);
  method->isWINAPI = winapi;
  method->bNative = native;

  int32_t keyword = src.getKeyWord();
  if (!ReturnVal) method->setVoidReturn();
  src.reduceWord();
  // A nameless procedure would become a method with an empty name, which no JVM loads.
  if (src.getWordEOW()) report(src, "GLOBAL::EXPECTED_IDENTIFIER");
  else reportReservedProcedureName(src);
  method->setCPName(procedureName(src));
  method->StartSrcWord = src.LineWordIndex() + 1;

  if (winapi || native) {
    method->EndSrcLine = src.LineIndex();
    method->EndRealSrcLine = src.RealLineIndex();
  } else {
    bool isSub = keyword == BK_SUB;
    if (!scanBodyEnd(Handler, *method, keyword, isSub ? "End Sub" : "End Function")) {
      // Reported where the scan stopped: the last line of the source, where the End line is missing.
      if (src.SrcLineCount() > 0) src.setLineIndex(src.SrcLineCount() - 1);
      report(src, isSub ? "GLOBAL::MISSING_ENDSUB" : "GLOBAL::MISSING_ENDFUNCTION");
    }
    // Only a module's main starts the program: a class's or a form's main is a procedure of each of its
    // objects, which the Java launcher cannot call, whichever source is read last.
    if (method->CPName() == "main" && cls->bStatic) {
      if (jProject* project = getProject()) project->MainClass = cls->CPName();
    }
  }

  if (!cls->bStatic && method->returnTyp() == JVOID &&
      getHash(method->CPName()) == getHash(cls->CPNameSimple())) {
    method->setCPName("<init>");
    method->isConstructor = true;
    method->isHandledConstructor = true;
  }
  cls->addMethod(method);
  return method;
}

void jExpression_Creator::createMethodParams(cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  jMethod* method = Handler.Method;
  jClassPtr cls = Handler.Class();
  if (!method || !cls) return;
  rewindToHead(src, *method);

  if (method->isWINAPI) {
    if (src.getKeyWord() != BK_LIB) {
      report(src, "GLOBAL::EXPECTED", "Lib");
    } else {
      src.reduceWord();
      if (src.isString()) {
        method->setWinapiModule(stringLiteralText(src.getWord()));
        src.reduceWord();
      } else {
        report(src, "GLOBAL::EXPECTED_IDENTIFIER");
      }
      if (src.getKeyWord() == BK_ALIAS) {
        src.reduceWord();
        if (src.isString()) {
          method->setWinapiAlias(stringLiteralText(src.getWord()));
          src.reduceWord();
        } else {
          report(src, "GLOBAL::EXPECTED_IDENTIFIER");
        }
      } else {
        method->setWinapiAlias(method->CPName());
      }
    }
  }

  readParameters(*this, Handler);

  JVarType localType = makeVarType(JVariant);
  // A Sub's result variable is not made for the questions below (it is void).
  if (method->returnTyp() != JVOID && src.getKeyWord() == BK_AS) {
    src.reduceWord();
    JVarType parsed = readAsType(Handler);
    src.reduceWord();
    const jVariablePtr& result = method->myReturnValue();
    result->setTyp(parsed.Typ);
    result->setRefClass(parsed.objRefClass);
    localType = parsed;
  }
  if (readEmptyBrackets(src)) {
    localType.iAryDim = 0;
    method->myReturnValue()->setAryDim(0);
  }
  if (!src.getWordEOW()) {
    report(src, "GLOBAL::EXPECTED_INSTRUCTIONEND");
    return;
  }

  method->setCPDesc("(" + method->getAllVarTypeString() + ")" + method->returnCPDesc());
  refuseClassicFrameworkMember(src, *cls, *method);
  settleJavaNameMeeting(src, *cls, *method);
  declareSignature(*cls, *method);
  if (method->CPName().find('_') != std::string::npos && method->myAttribute != JPublic) {
    method->myAttribute = JPublic;
  }
  if (getHash(method->CPName()) == getHash("Class_Initialize")) method->myAttribute = JPrivate;
  if (method->returnTyp() != JVOID) addResultVariable(*method, localType);
  if (method->isConstructor) {
    ex_.myConstructor.invokeSuperContructor(*method, Handler);
  } else if (method->isOptional) {
    createOptionalOverloads(Handler, *method);
  }
  if (cls->isMethodDefined(method->shared_from_this())) report(src, "GLOBAL::ALREADYEXISTS_METHOD", method->CPName());
  createErrHandler(Handler);
}

void jExpression_Creator::createOptionalOverloads(cSrcHandler& Handler, jMethod& method) {
  jClassPtr cls = Handler.Class();
  if (!cls) return;
  std::vector<JVarType> params = method.getParamAsVarType();
  int32_t n = static_cast<int32_t>(params.size());
  int32_t first = 1;
  if (!method.bStatic) {
    first = 2;
    n += 1;
  }
  // A Property Let or Set keeps its last parameter, the value stored, in every overload.
  const bool keepsValue = method.isProperty && method.bPropertyLET;
  OptionalOverloads pending{method.shared_from_this(), {}, keepsValue};
  for (int32_t k = method.getOptionalStart(); k >= 1 && k <= (keepsValue ? n - 1 : n); ++k) {
    jMethodPtr child = newMethod(cls, method.myAttribute, method.bStatic, method.bAbstract);
    child->isOptionalChild = true;
    child->isProperty = method.isProperty;
    child->bPropertyGET = method.bPropertyGET;
    child->bPropertyLET = method.bPropertyLET;
    child->bPropertySET = method.bPropertySET;
    child->bSync = method.bSync;
    child->isWINAPI = method.isWINAPI;
    child->myReturnValue()->setVarStruct(method.returnVarStruct());
    for (int32_t i = first; i <= k - 1; ++i) {
      jVariablePtr var = method.getVar(static_cast<size_t>(i));
      if (var) child->addVariable(var->clone());
    }
    if (keepsValue) {
      if (jVariablePtr value = method.getVar(static_cast<size_t>(n))) child->addVariable(value->clone());
    }
    // Fewer parameters may meet another of Java's methods than the whole procedure does.
    child->setCPName(method.PoolName());
    child->setCPDesc("(" + child->getAllVarTypeString() + ")" + child->returnCPDesc());
    settleJavaNameMeeting(*Handler.src, *cls, *child);
    declareSignature(*cls, *child);
    if (!cls->addMethod(child)) continue;
    pending.children.emplace_back(child, k);
  }
  // Their code waits for the defaults (createOptionalDefaults).
  if (!pending.children.empty()) pendingOptionals_.push_back(std::move(pending));
}

void jExpression_Creator::createOptionalDefaults() {
  std::vector<OptionalOverloads> pending;
  pending.swap(pendingOptionals_);
  for (OptionalOverloads& overloads : pending) {
    jMethod& method = *overloads.method;
    cSrcHandler* own = methodContext(method);
    if (!own || !own->src) continue;
    cSrc& src = *own->src;
    const auto at = src.cursor();
    const int32_t first = method.bStatic ? 1 : 2;
    const int32_t n = static_cast<int32_t>(method.getParamAsVarType().size()) + first - 1;
    // Each default as it is written behind its parameter, compiled as the head's own code was: outside
    // the On Error ranges, in the procedure's context, into a list of its own.
    for (int32_t j = first; j <= n; ++j) {
      jVariablePtr var = method.getVar(static_cast<size_t>(j));
      std::pair<int32_t, int32_t> valueAt;
      if (!var || !var->bByOptional || !var->valueCursor(valueAt)) continue;
      src.setCursor(valueAt);
      if (const std::string local = localNamedByDefault(src, method); !local.empty()) {
        report(src, "GLOBAL::OPTIONAL_DEFAULT_OF_NO_CONSTANT", var->CPName(), std::string(method.PoolName()), local);
        continue;
      }
      own->setState(SRC_NOTEXCEPTABLE);
      own->addHandler();
      bool initialize = false;
      const size_t locals = method.getVarCount();
      emitFirstValue(*own, var, initialize);
      // A name nothing declares would be a new variable of the procedure, which the overloads that give
      // the default do not have: a default is made of constants.
      if (method.getVarCount() > locals) {
        const jVariablePtr named = method.getVar(method.getVarCount());
        report(src, "GLOBAL::MISSING_VAR", named ? named->CPName() : std::string());
      }
      var->setByOptionalInitAsm(std::make_shared<AsmList>(own->getAsm()));
      var->bByOptionalInitAsm = true;
      own->removeHandler();
      own->setState(SRC_NORMAL);
      if (!src.getWordEOW() && src.getKeyWord() != BK_V_COMMA && src.getKeyWord() != BK_V_CLIP_R) {
        report(src, "GLOBAL::EXPECTED", ")");
      }
    }
    src.setCursor(at);
    for (const auto& [child, k] : overloads.children) {
      cSrcHandler* childContext = methodContext(*child);
      if (!childContext) continue;
      if (!child->bStatic) childContext->addOpCode(ALOAD_0);
      std::vector<MethodParam> args = ex_.myPush.getParamsByMethod(*childContext, *child, true);
      MethodParam value;
      if (overloads.keepsValue && !args.empty()) {
        value = args.back();
        args.pop_back();
      }
      const int32_t defaulted = overloads.keepsValue ? n - 1 : n;
      args.resize(static_cast<size_t>(defaulted - first + 1));
      for (int32_t j = k; j <= defaulted; ++j) {
        jVariablePtr var = method.getVar(static_cast<size_t>(j));
        if (!var) continue;
        MethodParam& arg = args[static_cast<size_t>(j - first)];
        arg.Asm = AsmList();
        if (auto list = std::dynamic_pointer_cast<AsmList>(var->getByOptionalInitAsm())) arg.Asm = *list;
        arg.VarTyp = var->getVarStruct();
      }
      if (overloads.keepsValue) args.push_back(std::move(value));
      ex_.myMetCall.callMethod3(*childContext, method, args, true, false);
    }
  }
}

void jExpression_Creator::createErrHandler(cSrcHandler& Handler) {
  jMethod* method = Handler.Method;
  if (!method) return;
  // Until its body is compiled nothing asks for these locals, and a build that declares every class
  // first would hold two of them per procedure meanwhile: made when the body is (makePendingLocals).
  // Nothing else takes a local, a label or an instruction of the method in between, so they come out the same.
  if (DeferErrHandlers && !method->bNative) {
    method->errHandlerPending = true;
    return;
  }
  JVarType errType = makeVarType(JObject, getHash(frameworkClassName(FW_THROWABLE)));
  // The program reads it as Err where it declares nothing of that name (findVar); "$" keeps it apart
  // from an Err the program declares, a parameter or the procedure's own name.
  std::string errName = "$Err";
  method->handles().myExceptionVar = method->getHelpVariable(errType, &errName, true, method->StartRealSrcLine + 1);
  std::string noName;
  method->handles().myExceptionVarReturnAddress = method->getHelpVariable(makeVarType(JReturnAddress), &noName, false, -1);
  if (IdeMode) return;
  method->GlobalExceptionLabel = method->getNextFreeLabel();
  Handler.addOpCode(OWNCODE_ONERRGO, method->GlobalExceptionLabel, 0);
}

void jExpression_Creator::makePendingLocals(jClass& cls) {
  for (const jMethodPtr& method : cls.getMethodHiveSimple()) {
    if (method) method->makePendingThisVariable();
    if (!method || !method->errHandlerPending) continue;
    method->errHandlerPending = false;
    cSrcHandler* own = methodContext(*method);
    if (!own || !own->src) continue;
    // Where the head's reading left the reader: the end of the head, which the handler entry's line and
    // place are taken from.
    // The cursor is put back after: a step of the body pass that does not place it (an event's return)
    // takes its line from where it stands.
    cSrc& src = *own->src;
    const auto at = src.cursor();
    rewindToHead(src, *method);
    while (!src.getWordEOW()) src.reduceWord();
    const bool defer = DeferErrHandlers;
    DeferErrHandlers = false;
    createErrHandler(*own);
    DeferErrHandlers = defer;
    src.setCursor(at);
  }
}

// ---------------------------------------------------------------------------------------------------
// Properties and events
// ---------------------------------------------------------------------------------------------------

jMethodPtr jExpression_Creator::createEvent(cSrcHandler& Handler, jAttributeTypes& tmpAttrib) {
  cSrc& src = *Handler.src;
  jClassPtr cls = Handler.Class();
  if (!cls) return nullptr;
  if (tmpAttrib == JNothing) tmpAttrib = JPublic;
  src.reduceWord();
  if (src.getWordEOW()) report(src, "GLOBAL::EXPECTED_IDENTIFIER");
  else reportReservedName(src);
  // An interface's methods are abstract, and an event's is a procedure with a body the sinks override.
  if (cls->bInterface && !src.getWordEOW()) {
    report(src, "GLOBAL::EVENT_IN_INTERFACE", cls->CPNameSimple(), src.getWord());
    return nullptr;
  }
  jMethodPtr method = newMethod(cls, tmpAttrib, cls->bStatic, false);
  method->setVoidReturn();
  method->setCPName("_" + src.getWord());
  method->isEvent = true;
  startsHere(*method, src);
  method->StartSrcWord = src.LineWordIndex() + 1;
  if (cSrcHandler* own = methodContext(*method)) own->addOpCode(RETURNJ);
  cls->addMethod(method);
  return method;
}

void jExpression_Creator::createEventParams(cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  jMethod* method = Handler.Method;
  jClassPtr cls = Handler.Class();
  if (!method || !cls) return;
  rewindToHead(src, *method);
  readParameters(*this, Handler);
  declareSignature(*cls, *method);
  // A second event of the same name and parameters would be a second method with one signature.
  if (cls->isMethodDefined(method->shared_from_this())) report(src, "GLOBAL::ALREADYEXISTS_EVENT", method->CPName());
}

jMethodPtr jExpression_Creator::createProperty(cSrcHandler& Handler, jAttributeTypes tmpAttrib) {
  cSrc& src = *Handler.src;
  jClassPtr cls = Handler.Class();
  if (!cls) return nullptr;
  jMethodPtr method = newMethod(cls, procedureAccess(*cls, tmpAttrib), cls->bStatic, cls->bInterface);
  startsHere(*method, src);
  method->isProperty = true;

  src.reduceWord();
  int32_t kind = src.getKeyWord();
  if (kind == BK_GET) {
    method->bPropertyGET = true;
  } else if (kind == BK_LET || kind == BK_SET) {
    method->bPropertyLET = true;
    method->bPropertySET = kind == BK_SET;
  } else {
    report(src, "GLOBAL::EXPECTED_GET_OR_LET");
  }
  src.reduceWord();
  if (src.eof()) return nullptr;
  if (src.getWordEOW()) report(src, "GLOBAL::EXPECTED_IDENTIFIER");
  else reportReservedProcedureName(src);
  // Named like the property: the translator finds a property by the hash of the name as written.
  method->setCPName(procedureName(src));
  method->StartSrcWord = src.LineWordIndex() + 1;
  if (!scanBodyEnd(Handler, *method, BK_PROPERTY, "End Property")) {
    src.setLineIndex(method->StartSrcLine);
    report(src, "GLOBAL::MISSING_ENDPROPERTY");
  }
  cls->addMethod(method);
  return method;
}

void jExpression_Creator::createPropertyParams(cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  jMethod* method = Handler.Method;
  jClassPtr cls = Handler.Class();
  if (!method || !cls) return;
  rewindToHead(src, *method);
  readParameters(*this, Handler);

  jVariablePtr result = method->myReturnValue();
  JVarType resultType = makeVarType(JVariant, getHash(frameworkClassName(FW_VARIANT)));
  if (method->bPropertyGET) {
    if (src.getKeyWord() == BK_AS) {
      src.reduceWord();
      if (src.getWordEOW()) {
        report(src, "GLOBAL::EXPECTED_SYMBOL");
        return;
      }
      resultType = readAsType(Handler);
      src.reduceWord();
      if (readEmptyBrackets(src)) resultType.iAryDim = 0;
    }
    result->setVarStruct(resultType);
  } else {
    result->setTyp(JVOID);
  }
  if (!src.getWordEOW()) {
    report(src, "GLOBAL::EXPECTED_INSTRUCTIONEND");
    return;
  }
  method->setCPDesc("(" + method->getAllVarTypeString() + ")" + method->returnCPDesc());
  refuseClassicFrameworkMember(src, *cls, *method);
  settleJavaNameMeeting(src, *cls, *method);
  declareSignature(*cls, *method);
  if (method->bPropertyGET) {
    if (!addResultVariable(*method, resultType)) {
      report(src, "GLOBAL::UNEXPECTED_ERROR", "TEMPVAR ALREADY EXISTS");
      return;
    }
    // Read with its Optional arguments left out (c.Scaled), as a Function is called.
    if (method->isOptional) createOptionalOverloads(Handler, *method);
  } else if (method->isOptional) {
    // Given its value with the Optional arguments before it left out (c.X = v for X(Optional i, v)).
    createOptionalOverloads(Handler, *method);
  }
  if (cls->isMethodDefined(method->shared_from_this())) {
    report(src, "GLOBAL::ALREADYEXISTS_PROPERTY", method->CPName());
    return;
  }
  if (reportLetOfAnotherType(src, *cls, *method)) return;
  createErrHandler(Handler);
}

// ---------------------------------------------------------------------------------------------------
// Interfaces, enumerations and records
// ---------------------------------------------------------------------------------------------------

void jExpression_Creator::createInterfaces(cSrcHandler& Handler) {
  cSrc& src = *Handler.src;
  jClassPtr cls = Handler.Class();
  jClassRegistry* registry = currentRegistry();
  if (!cls || !registry) return;
  // The reader gives a qualified name in pieces ("java", "#", "util", ...).
  std::string name;
  while (!src.getWordEOW() && src.getKeyWord() != BK_V_COMMA) {
    // A keyword keeps no name of its own: a package may be named by one (java.util.function).
    std::string_view word = src.getWordView();
    if (word.empty()) word = src.getWrittenWord();
    name += src.getKeyWord() == BK_V_DOT ? std::string("/") : std::string(word);
    src.reduceWord();
  }
  for (char& c : name) {
    if (c == '#') c = '/';
  }
  jClassPtr iface = registry->getClassByName(name, false, true, true, true);
  if (!iface) {
    report(src, "GLOBAL::MISSING_CLASS", name);
    return;
  }
  if (!iface->bInterface) {
    report(src, "GLOBAL::EXPECTED", langCurrent().getValue("MainForm", "mnuInterface", "Interface"));
    return;
  }
  // The JVM refuses to load an interface that stands above itself, directly or through others.
  if (cls->bInterface && reachesClass(*registry, iface, *cls)) {
    report(src, "GLOBAL::INTERFACE_IMPLEMENTS_ITSELF", cls->CPNameSimple(), iface->CPNameSimple());
    return;
  }
  cls->addClassInterfaceByClass(iface);
  cls->addInterface(iface->CPName());
}

jClassPtr jExpression_Creator::createEnumClass(jAttributeTypes, const std::string& RefName) {
  jClassPtr cls = jClass::createNewJClass(false);
  cls->setName(RefName);
  std::shared_ptr<cSrcHandler> context = attachContext(cls, nullptr);
  cls->addClassInterface("VBA/IResource");
  completeEnumClass(ex_, cls, *context);
  return cls;
}

void jExpression_Creator::createEnum(cSrcHandler& Handler, jAttributeTypes access) {
  cSrc& src = *Handler.src;
  jClassPtr cls = newBlockClass(Handler);
  if (!cls) return;
  std::shared_ptr<cSrcHandler> context = attachContext(cls, Handler.src);
  completeEnumClass(ex_, cls, *context);

  src.reduceWord();
  if (!src.getWordEOW()) {
    report(src, "GLOBAL::EXPECTED_INSTRUCTIONEND");
    return;
  }
  jMethodPtr clinit = cls->getCINIT();
  cSrcHandler* init = clinit ? methodContext(*clinit) : nullptr;
  int64_t counter = 0;
  src.getNextLine(true);
  while (true) {
    if (src.eof()) {
      report(src, "GLOBAL::MISSING_ENDENUM");
      return;
    }
    if (reportReservedName(src)) return;
    if (!src.isPossibleVar()) {
      report(src, "GLOBAL::EXPECTED_VARIABLE");
      return;
    }
    auto member = std::make_shared<jVariable>();
    member->setCPName(src.getWord());
    member->bConst = true;
    member->setTyp(JObject);
    member->setRefClass(cls->hash());
    // A Private Enum's members are named only in the source that declares it (the build refuses them
    // elsewhere), but its classes read them as fields of the Enum's class: they are written without
    // "private", and found by their names alone as a Public Enum's are.
    const bool hidden = access == JPrivate;
    member->myAttribute = hidden ? JPrivate : JPublic;
    member->bReadByRecord = hidden;
    member->setOwner(cls->hash());
    member->bStatic = true;
    src.reduceWord();
    cls->addVariable(member);
    if (jClassRegistry* registry = hidden ? currentRegistry() : nullptr) registry->addStaticField(member, false);

    bool numeric = true;
    std::string text;
    if (!src.getWordEOW()) {
      if (src.getKeyWord() != BK_V_EQUAL) {
        report(src, "GLOBAL::EXPECTED", "=");
        return;
      }
      src.reduceWord();
      bool negative = false;
      if (src.getKeyWord() == BK_V_MINUS) {
        negative = true;
        src.reduceWord();
      }
      if (src.getKeyWord() == BK_V_PLUS) src.reduceWord();
      if (src.isNummeric()) {
        double value = std::trunc(src.getWordDouble());
        if (negative) value = -value;
        // The members are 32-bit values; anything beyond would turn into another number unseen.
        if (value < static_cast<double>(INT32_MIN) || value > static_cast<double>(INT32_MAX) ||
            tr::isTooLargeNumber(src.getWord())) {
          report(src, "GLOBAL::ENUMVALUE_OUT_OF_RANGE", (negative ? "-" : "") + std::string(src.getWord()));
          return;
        }
        counter = static_cast<int32_t>(value);
      } else if (src.isString()) {
        numeric = false;
        text = stringLiteralText(src.getWord());
      } else {
        report(src, "GLOBAL::UNEXPECTED_ENUMVALUE");
        return;
      }
      src.reduceWord();
      if (!src.getWordEOW()) {
        report(src, "GLOBAL::EXPECTED_INSTRUCTIONEND");
        return;
      }
    }
    if (numeric && counter > INT32_MAX) {
      report(src, "GLOBAL::ENUMVALUE_OUT_OF_RANGE", std::to_string(counter));
      return;
    }
    if (init) {
      init->addHandler();
      JVarType valueType = numeric ? ex_.myPush.pushNum(*init, static_cast<double>(counter))
                                   : ex_.myPush.pushString(*init, text);
      MethodParam arg;
      arg.Asm = init->getAsm();
      arg.VarTyp = valueType;
      init->removeHandler();
      ex_.myMetCall.createInstance(*init, {arg}, cls, true);
      ex_.myAssign.assignToStaticField(*init, member);
    }
    if (numeric) ++counter;

    src.getNextLine(true);
    if (src.getKeyWord() == BK_END && src.getKeyWordByOffset(1) == BK_ENUM) break;
  }
  if (init) init->addOpCode(RETURNJ);
}

void jExpression_Creator::createType(cSrcHandler& Handler, jAttributeTypes) {
  cSrc& src = *Handler.src;
  jClassPtr cls = newBlockClass(Handler);
  if (!cls) return;
  cls->bOptionExplicit = true;
  cls->bTypeClass = true;
  cls->setSuperClassName(frameworkClassName(FW_TYPECLASS));
  cls->iStartType = src.LineIndex();
  attachContext(cls, Handler.src);
  src.reduceWord();
  if (jClassRegistry* registry = currentRegistry()) registry->addClass(cls, false, true);
  if (!src.getWordEOW()) {
    report(src, "GLOBAL::EXPECTED_INSTRUCTIONEND");
    return;
  }
  while (true) {
    src.getNextLine(true);
    if (src.eof()) {
      report(src, "GLOBAL::MISSING_ENDTYPE");
      break;
    }
    if (src.getKeyWord() == BK_END) {
      checkBlockEnd(src, BK_TYPE, "End Type", 0);
      break;
    }
  }
  cls->iEndType = src.LineIndex();
}

// ---------------------------------------------------------------------------------------------------
// Variables
// ---------------------------------------------------------------------------------------------------

ReturnArrayDimension jExpression_Creator::parseDeclArrayBounds(cSrcHandler& Handler, jVariable& var,
                                                               bool withBounds) {
  ReturnArrayDimension dims;
  cSrc& src = *Handler.src;
  if (src.getKeyWord() != BK_V_CLIP_L) return dims;
  if (!withBounds) {
    src.reduceWord();
    if (src.getKeyWord() != BK_V_CLIP_R) {
      report(src, "GLOBAL::EXPECTED", ")");
      return dims;
    }
    if (var.iAryDim() == -1) var.setAryDim(0);
    src.reduceWord();
    return dims;
  }
  // Declared bounds: "(upper)" or "(lower To upper)" per dimension, each compiled aside.
  src.reduceWord();
  if (src.getKeyWord() == BK_V_CLIP_R) {
    src.reduceWord();
    return dims;
  }
  while (!src.eof()) {
    std::pair<MethodParam, MethodParam> bound;
    Handler.addHandler();
    JVarType first = ex_.myCalcExp.stepNext(Handler);
    MethodParam firstParam{Handler.getAsm(), first};
    Handler.removeHandler();
    if (src.getKeyWord() == BK_TO) {
      src.reduceWord();
      Handler.addHandler();
      JVarType upper = ex_.myCalcExp.stepNext(Handler);
      bound.second = MethodParam{Handler.getAsm(), upper};
      Handler.removeHandler();
      bound.first = firstParam;
    } else {
      bound.second = firstParam;
      bound.first.VarTyp = makeVarType(JUndefined);  // the class's Option Base decides
    }
    dims.AsmBound.push_back(bound);
    if (src.getKeyWord() == BK_V_COMMA) {
      src.reduceWord();
      continue;
    }
    if (src.getKeyWord() == BK_V_CLIP_R) {
      src.reduceWord();
    } else {
      report(src, "GLOBAL::EXPECTED", ")");
    }
    break;
  }
  dims.iAryDim = static_cast<int32_t>(dims.AsmBound.size()) - 1;
  return dims;
}

void jExpression_Creator::createVariable(cSrcHandler& Handler, jAttributeTypes RefAttrib, bool bStatic, bool bConst,
                                         bool bParameter) {
  cSrc& src = *Handler.src;
  jClassPtr cls = Handler.Class();
  if (!cls) return;
  const bool atClassLevel = Handler.bClass && !Handler.Method;
  cSrcHandler* H = &Handler;
  if (atClassLevel) {
    H = varInitHandler(cls);
    if (!H) {
      report(src, "GLOBAL::MISSING_CONSTRUCTOR", cls->CPName());
      return;
    }
  }
  FIND_LOCATION location = LOCATION_LOCALVAR;
  if (atClassLevel) {
    location = (cls->bStatic || bStatic) ? LOCATION_STATICFIELD : LOCATION_OWNFIELD;
  } else if (bStatic) {
    location = LOCATION_STATICFIELD;
  }

  // A procedure's own Dim and Const are statements of it: what their first values raise (bounds below
  // their lower bound, an array too large to hold, a division by zero) is the procedure's error, under
  // its On Error and its default handler. Every local has its default from the method's prologue, so a
  // handler reached from the middle of a declaration finds each local set. Fields, parameters' defaults
  // and Static locals start in code that is not the procedure's.
  const bool procedureStatement = !atClassLevel && !bParameter && !bStatic;
  if (!procedureStatement) H->setState(SRC_NOTEXCEPTABLE);
  STEP_STATE state = START_SET;
  bool optional = false, optionalSeen = false, byJava = false, withEvents = false, isNew = false, byVal = false;
  bool paramArray = false;
  ReturnFindVar record;
  ReturnArrayDimension bounds;
  // A constant declared without a type (no As, no type character) takes the type of its value.
  bool typeWritten = false;
  auto finish = [&]() {
    state = finishVar(*H, atClassLevel, bParameter, optional, bStatic, isNew, record, bounds,
                      bConst && !typeWritten);
  };

  bool listEnds = false;
  // A word only a parameter may carry (ByJava, Optional) sets its flag at the start of one. Elsewhere it
  // is reported and passed over at the start of a declaration; later nothing would move the reader on,
  // so it ends the list (or the loop never ends).
  auto parameterModifier = [&](bool& flag, const char* misplaced) {
    if (state == START_SET && bParameter) {
      flag = true;
      src.reduceWord();
      return;
    }
    report(src, misplaced);
    if (state == START_SET) {
      src.reduceWord();
    } else {
      listEnds = true;
    }
  };

  // The words of a parameter (and WithEvents or ByJava before a name) modify the declaration; one that
  // stands where the name belongs (Dim ByVal, Dim Optional, Dim WithEvents As Integer) is that name.
  auto modifiesDeclaration = [&](int32_t keyword) {
    if (!isDeclarationModifier(keyword)) return false;
    if (src.getKeyWordByOffset(1) == BK_AS || src.getWrittenWord(1).empty()) return false;
    if (keyword == BK_BYJAVA) return true;
    return bParameter ? keyword != BK_WITHEVENTS : keyword == BK_WITHEVENTS;
  };
  while (!src.eof() && !listEnds) {
    int32_t keyword = src.getKeyWord();
    if (state == START_SET && !modifiesDeclaration(keyword) && reportReservedName(src)) break;
    jVariable* var = record.var.get();
    switch (keyword) {
      case BK_NEW:
        if (state == AS_SET && !bParameter && var && var->iAryDim() < 0) {
          src.reduceWord();
          isNew = true;
        } else if (var && var->iAryDim() >= 0) {
          // New makes one object, and an array holds one for each element.
          report(src, "GLOBAL::NEW_OF_ARRAY", var->CPName(), std::string(src.getWrittenWord(1)));
          listEnds = true;
        } else {
          listEnds = true;
        }
        break;
      case BK_BYJAVA:
        parameterModifier(byJava, "GLOBAL::UNEXPECTED_BYJAVA");
        break;
      case BK_BYVAL:
      case BK_BYREF:
        byVal = keyword == BK_BYVAL && bParameter;
        src.reduceWord();
        break;
      case BK_PARAMARRAY:
        // The last parameter takes every remaining argument, packed into a Variant array.
        if (state == START_SET && bParameter) {
          paramArray = true;
          src.reduceWord();
        } else {
          report(src, "GLOBAL::EXPECTED_EXPRESSION");
          listEnds = true;
        }
        break;
      case BK_OPTIONAL:
        optionalSeen = true;
        parameterModifier(optional, "GLOBAL::EXPECTED_EXPRESSION");
        break;
      case BK_AS:
        if (state == VARNAME_SET) {
          src.reduceWord();
          state = AS_SET;
        } else {
          listEnds = true;
        }
        break;
      case BK_WITHEVENTS:
        if (atClassLevel && !cls->bStatic) {
          src.reduceWord();
          withEvents = true;
        } else {
          report(src, "GLOBAL::UNSUPPORTED_OUTSIDE_CLASSMODULES");
          listEnds = true;
        }
        break;
      case BK_V_CLIP_L:
        if ((state == VARNAME_SET || state == VARNAMETYPE_SET) && var && var->iAryDim() < 0) {
          var->setAryDim(0);
          bounds = parseDeclArrayBounds(*H, *var, !bParameter);
        } else if (state == VARNAME_SET || state == VARNAMETYPE_SET) {
          report(src, "GLOBAL::EXPECTED", "(");
          listEnds = true;
        } else {
          src.reduceWord();
        }
        break;
      case BK_V_COMMA:
        if (state == VARNAME_SET) finish();
        if (state == VARADDED_SET) {
          optional = withEvents = byJava = paramArray = byVal = false;
          state = START_SET;
          src.reduceWord();
        } else {
          listEnds = true;
        }
        break;
      default:
        if (state == AS_SET) {
          if (isNew && reportNewOfLanguageType(src)) {
            listEnds = true;
            break;
          }
          JVarType type = readAsType(Handler);
          if (src.eof()) {
            listEnds = true;
            break;
          }
          if (type.Typ == JObject && !registeredClass(type.objRefClass)) {
            report(src, "GLOBAL::MISSING_CLASS_UNKNOWN");
            listEnds = true;
            break;
          }
          if (isNew && type.Typ == JObject && reportNewOfNoClass(src, *registeredClass(type.objRefClass))) {
            listEnds = true;
            break;
          }
          src.reduceWord();
          var->setTyp(type.Typ);
          var->setRefClass(type.objRefClass);
          typeWritten = true;
          state = VARTYPE_SET;
        } else if (state == START_SET && src.isPossibleVar()) {
          if (optionalSeen && !optional && !(bParameter && lastParameterOfLet(Handler))) {
            report(src, "GLOBAL::EXPECTED", "Optional");
            listEnds = true;
            break;
          }
          auto fresh = std::make_shared<jVariable>();
          fresh->bConst = bConst;
          fresh->bParamArray = paramArray;
          std::string name = src.getWord();
          fresh->myAttribute = RefAttrib;
          fresh->SourceOffset = src.getOffset();
          fresh->bStatic = location == LOCATION_STATICFIELD;
          const JVariableTypes suffixType = typeOfNameSuffix(name);
          const bool suffixed = suffixType != JUndefined;
          typeWritten = suffixed;
          if (suffixed) {
            fresh->setTyp(suffixType);
            name.pop_back();
          }
          fresh->setCPName(name);
          fresh->bWithEvents = withEvents;
          isNew = false;
          fresh->setByJava(byJava);
          fresh->bByOptional = optional;
          fresh->bByVal = byVal;
          // Go to definition on the declared name itself: the variable declared there.
          if (Handler.SourceFile && src.isWatchPoint(false, true, 0)) Handler.SourceFile->codeAssist().FindVariable = fresh;
          src.reduceWord();
          withEvents = byJava = paramArray = byVal = false;
          record = ReturnFindVar{};
          record.var = fresh;
          record.Location = location;
          bounds = ReturnArrayDimension{};
          if (suffixed) {
            state = VARNAMETYPE_SET;
          } else {
            int32_t next = src.getKeyWord();
            state = (next == BK_AS || next == BK_V_CLIP_L) ? VARNAME_SET : VARNAMETYPE_SET;
          }
        } else {
          listEnds = true;
        }
        break;
    }
    if (listEnds || src.eof()) break;
    if ((state == VARTYPE_SET || state == VARNAMETYPE_SET) &&
        !(state == VARNAMETYPE_SET && src.getKeyWord() == BK_V_CLIP_L)) {
      finish();
    }
  }
  if (state == VARNAME_SET && !src.eof()) finish();
  if (!procedureStatement) H->setState(SRC_NORMAL);
}

namespace {

// The kinds of value an untyped constant takes the type of: the language's own scalars. Any other value
// (a Variant, an object, an Enum member) leaves it a Variant.
bool namesOwnType(const JVarType& value) {
  if (value.iAryDim >= 0) return false;
  switch (value.Typ) {
    case JByte: case JInteger: case JLong: case JSingle: case JDouble: case JCurrency: case JBoolean: case JString:
    case JDate:
      return true;
    default:
      return false;
  }
}

}  // namespace

void jExpression_Creator::emitFirstValue(cSrcHandler& H, const jVariablePtr& varPtr, bool& bInitialize,
                                         bool typeOfValue) {
  cSrc& src = *H.src;
  jVariable& var = *varPtr;
  JVarType type = var.getVarStruct();
  if (var.iAryDim() < 0) {
    jClassPtr refClass = type.Typ == JObject ? registeredClass(type.objRefClass) : nullptr;
    bool enumClass = refClass && refClass->bEnumClass;
    if (refClass && (refClass->bTypeClass || refClass->bEnumClass)) bInitialize = true;
    // A WithEvents variable starts as Nothing, as any object variable does: its holder makes no object of
    // the source's class, whose Class_Initialize would run for nothing. Set ... = New makes the connector.
    if (bInitialize && !enumClass) {
      ex_.myMetCall.stepConstructor(H, type);
    } else if (src.getKeyWord() == BK_V_EQUAL) {
      src.reduceWord();
      // "Const k =" with nothing behind it (completion right after "=" still reads the expression).
      if ((src.getWordEOW() || src.getKeyWord() == BK_V_COMMA) && !src.isWatchModeActive()) {
        report(src, "GLOBAL::EXPECTED_EXPRESSION");
        return;
      }
      JVarType value = var.bConst ? ex_.myCalcExp.stepConstant(H) : ex_.myCalcExp.stepNext(H);
      // An untyped constant is the value it names, as that value written out is: "Report " + APP joins
      // two texts, and QTY beside a Single computes as the Integer 7 does.
      if (typeOfValue && namesOwnType(value)) var.setVarStruct(value);
      // Its number, when the build works it out, is the number written out wherever the constant is named:
      // -K stored into a Byte is error 6 as -19 is, where arithmetic the build cannot work out wraps.
      double number = 0;
      const bool known = typeOfValue && namesOwnType(value) && value.Typ != JString && value.Typ != JDate &&
                         ex_.myCalcExp.lastKnownValue(number);
      var.setKnownValue(known, number);
      ex_.myConvert.ConvertSAI(H, value, varPtr);
    } else if (enumClass) {
      ex_.myMetCall.stepConstructor(H, type);
    } else if (var.bConst) {
      report(src, "GLOBAL::EXPECTED", "=");
    } else {
      ex_.myPush.pushNULL(H, type);
    }
    return;
  }
  // An array holds a framework array object of its element type (the class its field or local is
  // declared with); the bounds are set by the code that follows.
  const std::string arrayClassName = getArrayClassName(type);
  jClassPtr arrayClass = zantro::frameworkClass(std::string_view(arrayClassName));
  if (!arrayClass) {
    report(src, "GLOBAL::MISSING_CLASS", arrayClassName);
    return;
  }
  ex_.myMetCall.createInstance(H, {}, arrayClass, true);
  // Dim a() As Variant = (1, 2, 3): the bracketed values, each taking the element type, from index 0.
  if (src.getKeyWord() == BK_V_EQUAL) {
    src.reduceWord();
    H.addOpCode(DUP);
    std::vector<MethodParam> values(1);
    values[0] = byname::getMethodParamAsVariant(ex_, H, true);
    H.addAsm(values[0].Asm);
    ex_.myMetCall.callMethod(H, zantro::frameworkClass("VBA/VBArray"), "assignElements", std::move(values), false);
  }
}

STEP_STATE jExpression_Creator::finishVar(cSrcHandler& RefHandler, bool bClass, bool bParameter, bool bOptional,
                                          bool bStatic, bool& bInitialize, ReturnFindVar tmpVar,
                                          const ReturnArrayDimension& tmpParams, bool typeOfValue) {
  cSrc& src = *RefHandler.src;
  cSrcHandler* H = &RefHandler;
  if (bStatic && !bClass) {
    H = varInitHandler(RefHandler.Class());
    if (!H) {
      report(src, "GLOBAL::MISSING_CONSTRUCTOR", RefHandler.Class() ? RefHandler.Class()->CPName() : "");
      return START_SET;
    }
  }
  jVariablePtr var = tmpVar.var;
  if (!var) return START_SET;
  jClassPtr cls = RefHandler.Class();
  jMethod* method = RefHandler.Method;

  if (var->bWithEvents) {
    if (var->iAryDim() >= 0) {
      report(src, "GLOBAL::UNEXPECTED_ARRAY");
    } else if (jClassRegistry* registry = currentRegistry()) {
      jClassPtr source = var->objRefClass();
      if (source && cls) reportMismatchedEventProcedure(src, *cls, *source, var->CPName());
      AddEventStruct added = registry->addEventClass(cls ? cls->Handler : nullptr, cls, var->objRefClass(),
                                                     var->CPName(), false);
      var->iWithEventsID = added.EventID;
      var->setRefClass(added.EventClass);
    }
  }
  var->bCreateInProcess = true;
  if (var->bByJavaMem() && var->iAryDim() != 0) {
    report(src, "GLOBAL::UNEXPECTED_ASSIGN_BYJAVA_MULTIDIMENSION");
    var->bCreateInProcess = false;
    return START_SET;
  }

  if (bClass) {
    if (cls) {
      var->setOwner(cls->hash());
      if (!cls->addVariable(var)) report(src, "GLOBAL::ALREADYEXISTS_VAR_BYCLASS", var->CPName());
    }
  } else if (method) {
    if (bOptional) method->isOptional = true;
    if (var->bParamArray) method->takesParamArray = true;
    if (!method->addVariable(var)) {
      // A name used before its Const line was taken for an undeclared variable there.
      const jVariablePtr known = method->getVarByName(var->CPName());
      const bool usedAbove = var->bConst && known && known->bHilfsVariable;
      report(src, usedAbove ? "GLOBAL::CONSTANT_USED_ABOVE_DECLARATION" : "GLOBAL::ALREADYEXISTS_VAR_BYMETHOD",
             var->CPName());
    }
  }
  if (bParameter && !bOptional) {
    var->bCreateInProcess = false;
    return VARADDED_SET;
  }

  if (!bClass && method && method->isStateNestedAmbit() && !bOptional) {
    var->isNestedAmbit = true;
    if (!bInitialize && src.getKeyWord() != BK_V_EQUAL) {
      H->addHandler();
      var->bInitAsm = true;
    }
  }
  if (bOptional) {
    if (src.getKeyWord() == BK_V_EQUAL) {
      int32_t sign = src.getKeyWordByOffset(1);
      if (sign == BK_V_PLUS || sign == BK_V_MINUS) {
        // The reader gives operators by code only.
        var->setByOptionalValue(std::string(sign == BK_V_MINUS ? "-" : "+") + src.getWord(2));
      } else {
        var->setByOptionalValue(src.getWord(1));
      }
    }
    // The default may name a constant, which the declaration makes after the procedures' heads: it is
    // compiled from here once the constants are there (createOptionalDefaults), and passed over now.
    var->setValueCursor(src.cursor());
    if (src.getKeyWord() == BK_V_EQUAL) {
      int32_t depth = 0;
      src.reduceWord();
      while (!src.getWordEOW()) {
        const int32_t word = src.getKeyWord();
        if (depth == 0 && (word == BK_V_COMMA || word == BK_V_CLIP_R)) break;
        if (word == BK_V_CLIP_L) ++depth;
        if (word == BK_V_CLIP_R) --depth;
        src.reduceWord();
      }
    }
    var->bCreateInProcess = false;
    return VARADDED_SET;
  }
  if (bStatic && !bClass && cls && method) {
    var->setOwner(cls->hash());
    jVariablePtr field = cls->getHelpVariable(var->getVarStruct(), "$smv");
    if (field) {
      method->addStaticVariable(field, var->CPName());
      tmpVar.var = field;
      tmpVar.Location = method->bStatic ? LOCATION_STATICFIELD : LOCATION_OWNFIELD;
    }
  }

  if (tmpVar.Location == LOCATION_OWNFIELD) H->addOpCode(ALOAD_0);
  // A Type of the class reads a constant of each object where its value is written (the bounds of a
  // member array), having no object to read the field of.
  if (bClass && var->bConst && tmpVar.Location == LOCATION_OWNFIELD && src.getKeyWord() == BK_V_EQUAL) {
    std::pair<int32_t, int32_t> value = src.cursor();
    ++value.second;
    var->setValueCursor(value);
  }
  // Every declaration of a block is made once: an As New object there is made the first time its line
  // runs, not again on the next pass of a loop (a Static one is made once by the class already).
  int32_t madeOnce = 0;
  jVariablePtr made;
  if (bInitialize && var->isNestedAmbit && !bStatic && !var->bInitAsm && tmpParams.iAryDim < 0 && method) {
    made = declareNamedLocal(*method, makeVarType(JInteger), "$made" + std::to_string(method->VarCount));
    if (made) {
      made->bHilfsVariable_InUse = true;  // never handed to another statement
      madeOnce = method->getNextFreeLabel();
      ReturnFindVar flag;
      flag.var = made;
      flag.Location = LOCATION_LOCALVAR;
      ex_.myPush.pushFoundVar(*H, flag);
      H->addOpCode(OWNCODE_IF_UG_0, madeOnce);
    }
  }
  emitFirstValue(*H, var, bInitialize, typeOfValue);
  // A local untyped constant took its slot as a Variant's, one; a Long, Double or Currency value takes two,
  // new ones (the one it leaves is never used).
  if (typeOfValue && !bClass && method && var->iAryDim() < 0 &&
      (var->Typ() == JLong || var->Typ() == JDouble || var->Typ() == JCurrency)) {
    var->Index = method->VarCount;
    method->VarCount += 2;
  }
  // Only a connector made here learns its owner; Nothing is stored as it is.
  const bool connectorMade = var->bWithEvents && bInitialize;
  if (made) {
    if (connectorMade) events::storeWithEvents(ex_, *H, tmpVar);
    else ex_.myAssign.assignToVar(*H, tmpVar);
    H->addOpCode(ICONST_1);
    ex_.myAssign.assignToLocalVar(*H, made);
    H->addOpCode(OWNCODE_LABEL, madeOnce);
  } else if (!bOptional) {
    if (connectorMade) events::storeWithEvents(ex_, *H, tmpVar);
    else ex_.myAssign.assignToVar(*H, tmpVar);
    if (tmpParams.iAryDim >= 0) {
      var->bFixedBounds = !tmpParams.AsmBound.empty();
      var->iDeclaredDims = static_cast<int16_t>(tmpParams.AsmBound.size());
      // A Static array lives in its field: Erase finds the field, which keeps the bounds as the name does.
      if (tmpVar.var && tmpVar.var != var) tmpVar.var->bFixedBounds = var->bFixedBounds;
      arrays::pushDeclaredBounds(ex_, *H, tmpVar, tmpParams.AsmBound);
    }
  }
  if (var->bByOptionalInitAsm) {
    var->setByOptionalInitAsm(std::make_shared<AsmList>(H->getAsm()));
    H->removeHandler();
  } else if (var->bInitAsm) {
    var->setInitAsm(std::make_shared<AsmList>(H->getAsm()));
    H->removeHandler();
  }
  var->bCreateInProcess = false;
  return VARADDED_SET;
}

}  // namespace zantro
