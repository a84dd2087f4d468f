// The statement and expression translator: compiles method bodies of the dialect into instruction
// lists of the compilation context. One jExpression object drives the body pass; its companion
// translators each own one kind of construct and reach each other through it.
//
// Every operation takes the compilation context first and emits only through it. Diagnostics go
// to the source reader (pushErr); nothing is thrown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classfile/class.h"
#include "classfile/method.h"
#include "classfile/methodpool.h"
#include "classfile/variable.h"
#include "compiler/translator/context_access.h"
#include "compiler/translator/conversion.h"
#include "foundation/types.h"

namespace zantro {

// One compiled argument, index or operand: its instructions (not yet emitted) and its type.
struct MethodParam {
    AsmList Asm;
    JVarType VarTyp;
    bool numberOfVariants = false;  // a Double computed of Variants (see lastIsNumberOfVariants)
    bool asText = false;            // handed to an Object parameter as the text the program prints
    bool wholeArithmetic = false;   // a whole number computed by an operator (see lastIsWholeArithmetic)
    // An array variable named whole, declared with bounds of this many dimensions (see lastDeclaredDims).
    int16_t declaredDims = 0;
    // How a narrower whole-number place takes the value: arithmetic keeps its wrap-around.
    tr::Narrowing narrowing() const { return wholeArithmetic ? tr::Narrowing::Wraps : tr::Narrowing::Checked; }
};

// An array of the program handed to a Java method as a Java array (a copy): the locals that hold both.
struct ArrayGivenToJava {
    jVariablePtr array;  // the program's array
    jVariablePtr copy;   // the Java array the method was given
    std::string elementClass;  // of an array of a class's objects, the class (its Java name); else ""
};

// How one argument fits one parameter.
struct ArgFit {
    // A conversion Java makes itself (none, a widening, a boxing, a reference passed as it is); false for
    // the language's own (a narrowing, a text read as a number, a Variant's value).
    bool java = true;
    int32_t grade = 0;  // among fits of the same kind: the higher, the closer
};

enum FIND_LOCATION : int32_t {
    LOCATION_NOTFOUND = 0,
    LOCATION_LOCALVAR = 1,
    LOCATION_STATICFIELD = 2,
    LOCATION_OWNFIELD = 3,
    LOCATION_REFFIELD = 4,
    LOCATION_STATICPROPERTY = 5,
    LOCATION_OWNPROPERTY = 6,
    LOCATION_REFPROPERTY = 7,
};

// What a name denotes and how it is reached.
struct ReturnFindVar {
    jVariablePtr var;
    ReturnProperty Param;
    AsmList VarPushAsm;
    int32_t iAryParamCount = 0;
    std::vector<MethodParam> AryParamAsm;
    FIND_LOCATION Location = LOCATION_NOTFOUND;
    // The control whose default property the record names: a value assigned to it without Set.
    jVariablePtr defaultOf;
    // A constant of the class that declares the current Type: its value is read again where the
    // constant writes it, as the Type has no object of that class to read the field of.
    bool valueReadAgain = false;
};

enum FIND_METLOCATION : int32_t {
    LOCATION_METNOTFOUND = 0,
    LOCATION_OWNMethod = 1,
    LOCATION_STATICMethod = 2,
    LOCATION_REFMethod = 3,
};

struct ReturnFindMet {
    jMethodPoolPtr Met;
    FIND_METLOCATION Location = LOCATION_METNOTFOUND;
};

// The declarations a method body can hold (Dim, Const, Static) belong to the declaration generator
// of the compiler driver; the driver installs it in the translator.
class IDeclarationGenerator {
public:
    virtual ~IDeclarationGenerator() = default;
    // Declares the variables of the declaration at the cursor (behind Dim, Static or Const).
    virtual void createVariable(cSrcHandler& Handler, jAttributeTypes access, bool bStatic, bool bConst,
                                bool bParameter) = 0;
};

class jExpression;

// Operands, constants and loads.
class jExpression_Push {
public:
    explicit jExpression_Push(jExpression& ex) : ex_(ex) {}
    JVarType stepSimple(cSrcHandler& Handler, JVarType refVar, bool refPushed, bool bClipDuty,
                        bool bPushBeforeArrayDim = false);
    JVarType pushNum(cSrcHandler& Handler, double v);
    JVarType pushString(cSrcHandler& Handler, const std::string& s);
    // The operand compiled next follows a unary minus (-2147483648% is an Integer).
    void noteNegatedOperand(bool negated) { negatedOperand_ = negated; }
    // The dimensions an array variable was declared with when the operand compiled last by stepSimple
    // ends in that variable named whole (g, rec.g; Dim g(1, 1): 2); 0 for any other operand, a dynamic
    // array among them, whose dimensions are known only when the program runs.
    int16_t lastDeclaredDims() const { return lastDeclaredDims_; }
    void forgetDeclaredDims() { lastDeclaredDims_ = 0; }
    // The number the operand compiled last by stepSimple names when it is an untyped constant whose value
    // the build worked out (K, Sizes.WIDTH); false for any other operand.
    bool lastKnownConstant(double& value) const {
        if (!lastKnown_) return false;
        value = lastKnownValue_;
        return true;
    }
    void forgetKnownConstant() { lastKnown_ = false; }
    void pushNULL(cSrcHandler& Handler, const JVarType& type);
    JVarType pushFoundVar(cSrcHandler& Handler, const ReturnFindVar& retVar);
    // The value of a constant of each object, read again where its declaration writes it (for a Type of
    // the constant's class, which has no such object), in the constant's type.
    void pushConstantValue(cSrcHandler& Handler, const jVariablePtr& constant);
    void pushProperty(cSrcHandler& Handler, const ReturnProperty& prop, std::vector<MethodParam> params);
    void pushRefField(cSrcHandler& Handler, const jVariablePtr& var);
    void pushStaticVar(cSrcHandler& Handler, const jVariablePtr& var);
    void pushLocalVar(cSrcHandler& Handler, const jVariablePtr& var);
    JVarType pushClass(cSrcHandler& Handler, const jClassPtr& cls);
    JVarType pushDirectCast(cSrcHandler& Handler);
    std::vector<MethodParam> getParamsByMethod(cSrcHandler& Handler, jMethod& method, bool addHandler);

private:
    JVarType stepSimpleKey(cSrcHandler& Handler, const JVarType& refVar);
    // A new Variant that holds nothing: Empty (and Null, which is Empty).
    JVarType pushEmpty(cSrcHandler& Handler);
    JVarType pushIsClass(cSrcHandler& Handler);
    JVarType pushLiteral(cSrcHandler& Handler, const std::string& word, double v, bool negated);
    jExpression& ex_;
    bool negatedOperand_ = false;
    int16_t lastDeclaredDims_ = 0;
    bool lastKnown_ = false;
    double lastKnownValue_ = 0;
    std::pair<int32_t, int32_t> knownEnd_{-1, -1};  // where the constant's name ended in the source
};

// Expressions with operators.
class jExpression_CalcExp {
public:
    explicit jExpression_CalcExp(jExpression& ex) : ex_(ex) {}
    // Compiles one expression at the cursor into the current list; Typ 0 for an empty one.
    JVarType stepNext(cSrcHandler& Handler, bool& bHiddenLClipp);
    JVarType stepNext(cSrcHandler& Handler);
    // A constant's expression: the same code, and what the program's build can work out of it is
    // checked there (a division by zero is reported).
    JVarType stepConstant(cSrcHandler& Handler);
    bool inConstant() const { return constant_; }
    // The code of one operator on two values of typVar (which it may replace); emits into the
    // current list and answers the result type.
    JVarType pushOperatorToStack(cSrcHandler& Handler, int32_t op, JVarType& typVar, bool bCastedVars,
                                 const JVarType* left = nullptr, const JVarType* right = nullptr);
    // Joins the values on top of the stack (one type per value) into one text; sets the type each
    // value must have: Long for a whole number the join takes as a number, String for the rest.
    void pushJoin(cSrcHandler& Handler, std::vector<JVarType>& parts);
    // The smallest join that makes the same runtime calls as a join of `parts` values (see pushJoin).
    static size_t shortJoinFor(size_t parts);
    // Leaves an int that is non-zero exactly when the value of type t on the stack is.
    void pushConditionTest(cSrcHandler& Handler, const JVarType& t);
    // Whether the expression compiled last is a number computed of Variants (v + 1): a Double in the
    // code, a Variant in the language.
    bool lastIsNumberOfVariants() const { return numberOfVariants_; }
    void noteNumberOfVariants(bool ofVariants) { numberOfVariants_ = ofVariants; }
    // Whether the expression compiled last is a whole number computed by an operator (b + 1, n And 255)
    // whose value the build does not know: stored into a narrower whole-number type it wraps around.
    bool lastIsWholeArithmetic() const { return wholeArithmetic_; }
    void noteWholeArithmetic(bool arithmetic) { wholeArithmetic_ = arithmetic; }
    // The number a constant's expression compiled last gives when the build works it out (19, -K,
    // CByte(200), B * 7); false when it does not (a text, a call, a value beyond the exact range).
    bool lastKnownValue(double& value) const {
        if (!known_) return false;
        value = knownValue_;
        return true;
    }
    void noteKnownValue(bool known, double value) {
        known_ = known;
        knownValue_ = value;
    }

private:
    jExpression& ex_;
    bool constant_ = false;
    bool numberOfVariants_ = false;
    bool wholeArithmetic_ = false;
    bool known_ = false;
    double knownValue_ = 0;
};

// Type conversions of the value on top of the stack.
class jExpression_Convert {
public:
    explicit jExpression_Convert(jExpression& ex) : ex_(ex) {}
    // A whole number narrowed into a smaller whole-number type is error 6 beyond it, unless `narrowing`
    // says it wraps (the value of whole-number arithmetic, or one the code knows to fit).
    bool Convert(cSrcHandler& Handler, JVarType& fromType, const JVarType& toType,
                 tr::Narrowing narrowing = tr::Narrowing::Checked);
    bool ConvertSAI(cSrcHandler& Handler, JVarType fromType, const jVariablePtr& toVar,
                    tr::Narrowing narrowing = tr::Narrowing::Checked);
    bool ConvertIAS(cSrcHandler& Handler, const jVariablePtr& fromVar, const JVarType& toType);
    bool isEnumClass(int32_t classHash);
    JVarType convertToBoxed(const JVarType& v);
    // A control read as a value gives its default property (the Text of a TextBox): the property is read
    // from the control on the stack and `type` becomes the property's; false, emitting nothing, for any
    // other value. A control of a kind without a default property is refused, unless `refuse` is false: it
    // then stays the control.
    bool readDefaultValue(cSrcHandler& Handler, JVarType& type, bool refuse = true);
    // The same for a value whose code is `code`, not yet emitted: `code` then reads the property too; false,
    // both as they were, for any other value.
    bool readDefaultValue(cSrcHandler& Handler, AsmList& code, JVarType& type, bool refuse = true);

private:
    bool convertScalar(cSrcHandler& Handler, const JVarType& fromType, const JVarType& toType,
                       tr::Narrowing narrowing);
    bool convertObjectCast(cSrcHandler& Handler, const JVarType& fromType, const JVarType& toType);
    bool convertUnboxing(cSrcHandler& Handler, const JVarType& fromType, const JVarType& toType);
    bool convertBoxing(cSrcHandler& Handler, const JVarType& fromType, const JVarType& toType);
    bool convertVariantToObject(cSrcHandler& Handler, const JVarType& toType);
    // A Java number (an object of a Number class) read as a value of the language; false, emitting nothing,
    // for any other object and where the number's own value method reads it exactly.
    bool convertJavaNumber(cSrcHandler& Handler, const jClassPtr& cls, const JVarType& toType);
    std::string typeName(const JVarType& t);
    jExpression& ex_;
};

// Identifier resolution.
class jExpression_FindVar {
public:
    explicit jExpression_FindVar(jExpression& ex) : ex_(ex) {}
    // bSetStatement: the target of Set, which stores an object, never a control's default property.
    ReturnFindVar findVar(cSrcHandler& Handler, const JVarType& refVarTyp, bool refPushed,
                          bool bHandleArrayParam, bool bSearchForRealArray, bool bCallFromAssign,
                          bool bSetStatement = false);
    // Reports `member` named on a whole array ("Command1.Enabled" where Command1 is a control array),
    // naming the array and how one of its elements is named.
    void reportMemberOfWholeArray(cSrcHandler& Handler, const ReturnFindVar& found, const std::string& member);

private:
    ReturnFindVar searchScopes(cSrcHandler& Handler, const JVarType& refVarTyp, bool refPushed,
                               bool bSearchForRealArray, int32_t hash, bool& handled);
    bool keepCandidate(cSrcHandler& Handler, const jVariablePtr& var, bool bSearchForRealArray);
    // The record of a control's default property (Caption of a Label, ...), the control loaded; the record
    // unchanged when its class has none.
    ReturnFindVar defaultPropertyOf(cSrcHandler& Handler, const ReturnFindVar& found);
    void compileIndexList(cSrcHandler& Handler, ReturnFindVar& r);
    jExpression& ex_;
};

// The default property of a control's class (Caption of a Label, Text of a TextBox ...) and its name in
// `name`; bFound is false for a class that has none.
ReturnProperty controlDefaultProperty(cSrcHandler& Handler, jExpression& ex, const jClassPtr& cls, std::string& name);

// Whether code of the class `from` may use a member declared with `attribute` in `owner`, as the JVM
// decides: Public everywhere, Private only inside its own class, Friend (written as protected) in the
// owner's package and in classes derived from it (there only on a receiver of the using class's kind;
// `receiver` is null for the object itself, Base or a class name), no attribute in the package alone.
bool memberReachable(jAttributeTypes attribute, jClass* owner, jClass* from, jClass* receiver);
// Reports a member the current class may not use ("GLOBAL::PRIVATE_MEMBER" or
// "GLOBAL::HIDDEN_MEMBER"); false when it was reported.
bool checkMemberReachable(cSrcHandler& Handler, jAttributeTypes attribute, jClass* owner, const std::string& name,
                          jClass* receiver);

// Reports a member of each object (a field, property or procedure that is not static) reached through
// its class's name ("GLOBAL::EXPECTED_STATIC_METHOD"), with how an object of the class is made.
void reportInstanceMemberByClassName(cSrcHandler& Handler, int32_t classHash, const std::string& member);

// Method lookup, calls, overload choice and calls by name.
class jExpression_MetCall {
public:
    explicit jExpression_MetCall(jExpression& ex) : ex_(ex) {}
    // The call whose name stands at the cursor, with the receiver type refVar. `statement`: the name
    // begins a call statement, so a name that nothing declares is a procedure that was not found.
    JVarType stepNext(cSrcHandler& Handler, JVarType refVar, bool clipDuty, bool statement = false);
    ReturnFindMet findMetHash(cSrcHandler& Handler, int32_t hash, const JVarType& refVarTyp);
    // The lookup itself, without the editor's case correction.
    ReturnFindMet findPool(cSrcHandler& Handler, int32_t hash, const JVarType& refVarTyp);
    ReturnFindMet findMetAtCursor(cSrcHandler& Handler, const JVarType& refVarTyp);
    std::vector<MethodParam> getMethodParam(cSrcHandler& Handler, bool clipDuty);
    // After the argument list of a call: when the list held the watch position (and no inner call
    // claimed it), the editor's parameter tip shows this set at that argument. Every reader of an
    // argument list calls it, with nullptr when no tip belongs to the list, so that the argument
    // number never reaches a later call.
    void claimArgumentTip(cSrcHandler& Handler, const jMethodPoolPtr& pool);
    // Inside a With block, a "." set apart from the name before it starts the first argument.
    bool startsWithMemberArgument(cSrcHandler& Handler);
    jMethodPtr getMethodFromPool(cSrcHandler& Handler, const jMethodPoolPtr& pool,
                                 std::vector<MethodParam>& args, bool blockCasting = false);
    // A Property Set is declared as a Let, so a property may have several Let accessors told apart by their
    // parameter types (a Variant beside an Object): the one of the accessor's set that fits the arguments
    // (the stored value last) best. nullptr when the property has no other Let to choose from, or none fits.
    jMethodPtr chooseLetAccessor(cSrcHandler& Handler, const jMethod& let, std::vector<MethodParam>& args);
    // givenArrays: where to note the program's arrays handed to the method as Java arrays, so that
    // takeBackArrays can give them what the method did to them once it returns; nullptr: not noted.
    void pushParamToMethod(cSrcHandler& Handler, jMethod& method, std::vector<MethodParam>& args,
                           std::vector<ArrayGivenToJava>* givenArrays = nullptr);
    void takeBackArrays(cSrcHandler& Handler, const std::vector<ArrayGivenToJava>& givenArrays);
    void InvokeRefMethod(cSrcHandler& Handler, jMethod& method, bool bCallBaseClass = false);
    int32_t getParamCount(jMethod& method);
    // Arguments that are controls, given to one of the language's functions, read as their default property.
    // A function that asks what kind of value it is given (VarType, IsEmpty) takes a control of a kind
    // without a default property as the object it is.
    void readControlArguments(cSrcHandler& Handler, const jMethodPool& pool, std::vector<MethodParam>& args);
    bool isPossibleObject(cSrcHandler& Handler, JVarType& source, const JVarType& target);
    bool isClassCompatible(cSrcHandler& Handler, const JVarType& refVar, int32_t proofClassHash);
    // Whether the class is the class named proofClass ("VB#Label"), one of its super classes or interfaces.
    bool isClassCompatibleString(cSrcHandler& Handler, const jClassPtr& refClass, const std::string& proofClass);
    // By name: the class, the method name, arguments (pushed here when bPushParams).
    bool callMethod(cSrcHandler& Handler, const jClassPtr& cls, const std::string& name,
                    std::vector<MethodParam> args, bool bPushParams);
    bool callMethod2(cSrcHandler& Handler, const jMethodPoolPtr& pool, std::vector<MethodParam> args,
                     bool bPushParams);
    bool callMethod3(cSrcHandler& Handler, jMethod& method, std::vector<MethodParam> args, bool bPushParams,
                     bool bCallBaseClass);
    bool callMethod4(cSrcHandler& Handler, jMethod& method, bool bCallBaseClass);
    // A framework method taking the one value already on the stack, chosen for that value's type.
    bool callMethodSingleParam(cSrcHandler& Handler, const std::string& className, const std::string& name,
                               const JVarType& argType, JVarType* result = nullptr);
    // A framework method taking two values already on the stack.
    bool callMethodTwiceParam(cSrcHandler& Handler, const std::string& className, const std::string& name,
                              const JVarType& t1, const JVarType& t2, JVarType* result = nullptr);
    // A method without arguments called on the value on the stack.
    bool callMethodNoParam(cSrcHandler& Handler, const std::string& className, const std::string& name,
                           JVarType* result = nullptr);
    // new, dup and the constructor fitting the arguments.
    JVarType createInstance(cSrcHandler& Handler, std::vector<MethodParam> args, const jClassPtr& cls,
                            bool bPushParams);
    // New T(args...) at the cursor (the class name already consumed).
    bool stepConstructor(cSrcHandler& Handler, const JVarType& type);

private:
    // NEW, DUP, the arguments (when bPushParams) and the call of the constructor chosen for them.
    JVarType construct(cSrcHandler& Handler, std::vector<MethodParam>& args, const jClassPtr& cls, jMethod& ctor,
                       bool bPushParams);
    // asVariant: the argument is scored as a Variant (a number computed of Variants for a Java method).
    bool scoreFits(cSrcHandler& Handler, JVarType& arg, const JVarType& param, bool blockCasting, ArgFit& fit,
                   bool asVariant);
    // The overload choice itself, every candidate scored (getMethodFromPool may answer a kept choice).
    jMethodPtr chooseFromPool(cSrcHandler& Handler, const jMethodPoolPtr& pool, std::vector<MethodParam>& args,
                              bool blockCasting);
    // A Java method of a variable number of arguments that takes these, when no overload takes them as
    // written: its arguments become the fixed ones and a new Java array of the rest.
    jMethodPtr chooseVarargs(cSrcHandler& Handler, const jMethodPool& pool, std::vector<MethodParam>& args);
    jExpression& ex_;
};

// Assignment statements and stores.
// Whether the name at the cursor is the result of the function it stands in: "F" inside Function F, where
// F is no local or parameter of its own. Only a store into it ("F = …", Mid$(F, 1) = …) means the result.
bool namesOwnResult(cSrcHandler& Handler);

class jExpression_Assign {
public:
    explicit jExpression_Assign(jExpression& ex) : ex_(ex) {}
    // setStatement: the statement began with Set and stores an object.
    void stepNext(cSrcHandler& Handler, JVarType refVar, bool setStatement = false);
    void assignToVar(cSrcHandler& Handler, const ReturnFindVar& r);
    void assignToLocalVar(cSrcHandler& Handler, const jVariablePtr& var);
    void assignToOwnField(cSrcHandler& Handler, const jVariablePtr& var);
    void assignToRefField(cSrcHandler& Handler, const jVariablePtr& var);
    void assignToStaticField(cSrcHandler& Handler, const jVariablePtr& var);
    void assignToPropertyWithoutParam(cSrcHandler& Handler, const ReturnProperty& prop);
    void assignToProperty(cSrcHandler& Handler, const ReturnProperty& prop, std::vector<MethodParam> args,
                          const MethodParam& value);
    // Stores a value made beforehand into the target at the reader, which ends at a comma, as a store
    // after "=" would (Mid$(rec.Code, 4, 2) = "42" stores its new text into rec.Code).
    void storeGiven(cSrcHandler& Handler, MethodParam value);

private:
    bool stepMember(cSrcHandler& Handler, JVarType& refVar, bool setStatement);
    JVarType classNamedForMember(cSrcHandler& Handler);
    jExpression& ex_;
    MethodParam* given_ = nullptr;  // the value storeGiven stores, while it does
};

// If and Select Case.
class jExpression_Case {
public:
    explicit jExpression_Case(jExpression& ex) : ex_(ex) {}
    void stepIfCase(cSrcHandler& Handler);
    void stepSelectCase(cSrcHandler& Handler);

private:
    jExpression& ex_;
};

// Do, While, For, For Each.
class jExpression_Loop {
public:
    explicit jExpression_Loop(jExpression& ex) : ex_(ex) {}
    void stepDoLoop(cSrcHandler& Handler);
    void stepForNext(cSrcHandler& Handler);
    void stepForEach(cSrcHandler& Handler);
    void stepSyncLoop(cSrcHandler& Handler);

private:
    ReturnFindVar findLoopVariable(cSrcHandler& Handler);
    // The source of a For Each: a variable, a field (also of an object or record reached through
    // fields) or one element of an array. Its load goes into `load`; its type is the answer, JUndefined
    // after a reported error: anything else (a call, a property of an object, an expression) is refused.
    JVarType compileCollection(cSrcHandler& Handler, AsmList& load);
    jExpression& ex_;
};

// Constructors the source does not spell out, and the fixed parts of those it does.
class jExpression_Constructor {
public:
    explicit jExpression_Constructor(jExpression& ex) : ex_(ex) {}
    // meWithBody: the constructor's "Me" is made when its body is compiled (a build that declares
    // every class first and ends the process: see jMethod::deferThisVariable).
    void init(cSrcHandler& Handler, bool meWithBody = false);
    void invokeSuperContructor(jMethod& RefMethod, cSrcHandler& Handler);
    void initWithAllSuperConstructors(cSrcHandler& Handler);
    void initConstructorInitMet(cSrcHandler& Handler);

private:
    jExpression& ex_;
};

class jExpression {
public:
    jExpression();

    jExpression_Constructor myConstructor;
    jExpression_Case myCase;
    jExpression_Assign myAssign;
    jExpression_MetCall myMetCall;
    jExpression_Loop myLoop;
    jExpression_Convert myConvert;
    jExpression_Push myPush;
    jExpression_CalcExp myCalcExp;
    jExpression_FindVar myFindVar;
    // Installed by the compiler driver; Dim, Const and Static statements go to it.
    IDeclarationGenerator* myCreator = nullptr;

    // The body pass of one class: every method of the context's class.
    void stepAllMethods(cSrcHandler& Handler);
    // The body of one method (the method's own context).
    void initMethod(cSrcHandler& Handler, bool bDebugMode = false);
    // Compiles lines until the method's end line, a block end or a diagnostic; true at end of file.
    bool loopMethod(cSrcHandler& Handler, bool bDebugMode = false);
    // The end of a method: end label, return sequence and default error handler.
    void AddReturnCodeToMethod(cSrcHandler& Handler, jMethod& method);
    // One statement at the cursor; false when the line starts with a block end of the enclosing block.
    // setStatement: the statement followed Set.
    bool stepMethod(cSrcHandler& Handler, bool setStatement = false);
    // Whether the word at the cursor names something the program declares (a variable, field,
    // property or, before a dot, a class); the cursor stays where it is.
    bool declaresNameAtCursor(cSrcHandler& Handler);
    // Places a label that begins the line.
    bool stepLabel(cSrcHandler& Handler);

private:
    bool stepBlockEnd(cSrcHandler& Handler, int32_t kw);
    void reportStrayBlockEnd(cSrcHandler& Handler, int32_t code);
    void stepExit(cSrcHandler& Handler);
    bool isMidStatement(cSrcHandler& Handler);
    void stepMidStatement(cSrcHandler& Handler);
    void stepWith(cSrcHandler& Handler);
    void stepEndWith(cSrcHandler& Handler);
    void stepThrow(cSrcHandler& Handler);
    void stepGoto(cSrcHandler& Handler);
    void stepOnError(cSrcHandler& Handler);
    void stepOptionStackCount(cSrcHandler& Handler);
    void addStartFailureDefaults(cSrcHandler& Handler, jMethod& method);
    void stepDeclaration(cSrcHandler& Handler, bool bStatic, bool bConst);
    void addPrologue(jMethod& m);
    bool copyArrayGivenByValue(cSrcHandler& h, const jVariablePtr& param);
};

// The editor's member list: when the reader stands at the watch position, the members of this class
// are the ones listed after the "." that follows (the class of a call's result, of New, of a cast, of a
// class literal). A class hash of 0 records nothing.
void recordMemberListClass(cSrcHandler& Handler, int32_t classHash);

// Registers the translator's services with the class model (initialisers of helper locals).
void installTranslatorHooks(jExpression& ex);

}  // namespace zantro
