#pragma once
// jExpression_Creator, the declaration generator: turns the heads of procedures, properties and events,
// variable and constant declarations, Implements lines, Enum and Type blocks into the class model, with
// the code that gives fields and locals their first values. Diagnostics go to the source reader.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classfile/class.h"
#include "classfile/method.h"
#include "classfile/variable.h"
#include "compiler/translator/translator.h"

namespace zantro {

class cSrc;
class cSrcHandler;

// States of the variable-list reader.
enum STEP_STATE : int {
  START_SET = 0,        // before a name
  VARNAME_SET = 1,      // a name is read; As or "(" follows
  AS_SET = 2,           // after As
  VARTYPE_SET = 3,      // the As type is read
  VARNAMETYPE_SET = 4,  // a name whose type is settled without As
  VARADDED_SET = 5,     // the variable is finished
};

// The bounds of a declared array: per dimension the code of the lower and the upper bound.
struct ReturnArrayDimension {
  std::vector<std::pair<MethodParam, MethodParam>> AsmBound;
  int32_t iAryDim = -1;
};

class jExpression_Creator : public IDeclarationGenerator {
 public:
  explicit jExpression_Creator(jExpression& expression) : ex_(expression) {}

  // --- procedures ---
  // The head of a Sub (ReturnVal false) or Function at the cursor: creates the method, registers its
  // labels, scans to its End line and adds it to the class. The reader is left on the End line.
  jMethodPtr createMethod(cSrcHandler& Handler, bool ReturnVal, jAttributeTypes tmpAttrib, bool sync, bool native,
                          bool forceStatic, bool winapi);
  // Second reading of a head (the method's own context): Lib clause, parameters, result type, descriptor,
  // result variable, Optional overloads, error support.
  void createMethodParams(cSrcHandler& Handler);
  // True when the End line at word `offset` closes a block of the expected kind; another block word
  // after End reports "GLOBAL::EXPECTED" with expectedText.
  bool checkBlockEnd(cSrc& src, int32_t expectedKeyword, const std::string& expectedText, int32_t offset);
  // The method-wide On Error support: the "Err" and return-address locals and the handler entry.
  void createErrHandler(cSrcHandler& Handler);
  // The locals of the class's procedures whose making waited for their bodies: a default constructor's
  // "Me" and the error support (DeferErrHandlers).
  void makePendingLocals(jClass& cls);

  // --- properties and events ---
  jMethodPtr createEvent(cSrcHandler& Handler, jAttributeTypes& tmpAttrib);
  void createEventParams(cSrcHandler& Handler);
  // nullptr when the head names no Get, Let or Set.
  jMethodPtr createProperty(cSrcHandler& Handler, jAttributeTypes tmpAttrib);
  void createPropertyParams(cSrcHandler& Handler);

  // --- interfaces, enumerations and records ---
  void createInterfaces(cSrcHandler& Handler);
  // A registered enumeration class without source, with its static initialiser and constructors.
  jClassPtr createEnumClass(jAttributeTypes RefAttrib, const std::string& RefName);
  void createEnum(cSrcHandler& Handler, jAttributeTypes RefAttrib);
  void createType(cSrcHandler& Handler, jAttributeTypes RefAttrib);

  // --- variables ---
  // The comma-separated declaration list at the cursor; stops on the first word that cannot continue it.
  void createVariable(cSrcHandler& Handler, jAttributeTypes RefAttrib, bool bStatic, bool bConst,
                      bool bParameter) override;
  // Registers one variable and emits its first value; VARADDED_SET on success.
  STEP_STATE finishVar(cSrcHandler& RefHandler, bool bClass, bool bParameter, bool bOptional, bool bStatic,
                       bool& bInitialize, ReturnFindVar tmpVar, const ReturnArrayDimension& tmpParams,
                       bool typeOfValue = false);

  // The values of the Optional parameters declared since the last call, and the procedures that give
  // them (one per parameter left out): a default may name a constant, so it is compiled once every
  // constant of the project is declared.
  void createOptionalDefaults();
  // Forgets those of a declaration that ended before its constants (a compile error).
  void dropOptionalDefaults() { pendingOptionals_.clear(); }

  // IdeMode of the build: methods then get no handler entry of their own.
  bool IdeMode = false;
  // A build that ends the process makes a procedure's error support when its body is compiled.
  bool DeferErrHandlers = false;

 private:
  bool scanBodyEnd(cSrcHandler& Handler, jMethod& method, int32_t keyword, const std::string& expectedText);
  void createOptionalOverloads(cSrcHandler& Handler, jMethod& method);
  ReturnArrayDimension parseDeclArrayBounds(cSrcHandler& Handler, jVariable& var, bool withBounds);
  JVarType readAsType(cSrcHandler& Handler);
  jVariablePtr addResultVariable(jMethod& method, const JVarType& type);
  cSrcHandler* varInitHandler(const jClassPtr& cls);
  // typeOfValue: an untyped constant, which takes the type of its value.
  void emitFirstValue(cSrcHandler& H, const jVariablePtr& var, bool& bInitialize, bool typeOfValue = false);

  // A procedure with Optional parameters and its overloads that leave them out, each with the number of
  // the first parameter it leaves out (the method's own numbering: 2 for the first of an instance method).
  struct OptionalOverloads {
    jMethodPtr method;
    std::vector<std::pair<jMethodPtr, int32_t>> children;
    bool keepsValue = false;  // a Property Let's or Set's: the last parameter is never left out
  };
  std::vector<OptionalOverloads> pendingOptionals_;

  jExpression& ex_;
};

// The compilation context of a method (nullptr when it has none).
cSrcHandler* methodContext(jMethod& method);

}  // namespace zantro
