#pragma once
// jVariable: a field, parameter, local, Static local, helper or result variable of the class model.
// A variable read from a class file keeps its JVM descriptor and works out its type on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "classfile/code.h"
#include "foundation/types.h"

namespace zantro {

class jClass;
class jConstantpool;

enum jAttributeTypes : int32_t {
    JNothing = 0,
    JPublic = 1,
    JPrivate = 2,
    JFriend = 3,  // protected
    JFinal = 4,
    JNative = 5,
};

class jVariable {
public:
    jVariable() = default;

    // (Numbers first, then the flags: the model holds tens of thousands of variables.)
    int32_t iWithEventsIndex = -1;
    int32_t iWithEventsID = 0;
    jAttributeTypes myAttribute = JNothing;
    int32_t StartSrcLine = 0;
    int32_t SourceOffset = 0;
    int32_t Index = -1;  // local slot of a method variable
    bool bWithEvents = false;
    bool bStatic = false;
    bool bConst = false;
    // A Private field that a Type of its class reads: written with package access, as the JVM lets only
    // the class itself read a private field (the compiler still keeps it to the class and its Types).
    bool bReadByRecord = false;
    bool bParamArray = false;
    bool bCreateInProcess = false;
    bool isNestedAmbit = false;
    bool bDissolved = false;
    bool bByOptionalInitAsm = false;
    bool bInitAsm = false;
    bool bHilfsVariable = false;
    bool bHilfsVariable_InUse = false;
    bool bByOptional = false;
    // A parameter declared ByVal: an array it is given (in a Variant too) is the procedure's own copy.
    bool bByVal = false;
    // An array declared with its bounds: its elements exist from the moment the variable does.
    bool bFixedBounds = false;
    // The number of dimensions such an array is declared with (Dim g(1, 1): 2); 0 for any other variable.
    int16_t iDeclaredDims = 0;
    // The default text of an Optional parameter as written ("" for none).
    const std::string& byOptionalValue() const;
    void setByOptionalValue(std::string text);

    // Copy for the overloads generated for Optional parameters: type, name and flags, but no slot, no
    // owner, no attribute, no instruction lists, no default text, not in use.
    std::shared_ptr<jVariable> clone() const;

    // Initialiser and Optional-default instruction lists; an empty list is not kept.
    void setInitAsm(std::shared_ptr<jInstructionList> list);
    void setByOptionalInitAsm(std::shared_ptr<jInstructionList> list);
    std::shared_ptr<jInstructionList> getInitAsm() const { return lists_ ? lists_->init : nullptr; }
    std::shared_ptr<jInstructionList> getByOptionalInitAsm() const { return lists_ ? lists_->optional : nullptr; }
    // Where a constant of a class writes its value (the reader's line and word after "="): a Type of the
    // class has no object to read the field of, and reads the value there again for its bounds. For an
    // Optional parameter, where its default is written (at its "=", or behind the parameter when none is).
    void setValueCursor(std::pair<int32_t, int32_t> at);
    // False for a variable whose value was never read that way.
    bool valueCursor(std::pair<int32_t, int32_t>& at) const;
    // The number an untyped constant names when the build works it out (Const K = 19, Const B = K * 7):
    // the operators take it as they take that number written out. False for any other variable.
    void setKnownValue(bool known, double value);
    bool knownValue(double& value) const;

    // Field access flags (public/private/protected, static, final).
    int32_t getCPAccess() const;
    bool equalsVar(int32_t nameHash) const;

    // Works out the type of an imported variable from its descriptor (once). The type is asked for
    // throughout the translator: the test that it is known already is inline.
    void dissolveParam() {
        if (imported_ && !bDissolved) dissolveImported();
    }
    JVarType getVarStruct() {
        dissolveParam();
        return type_;
    }
    void setVarStruct(const JVarType& type);

    std::shared_ptr<jClass> OwnerClass() const;
    int32_t OwnerClassHash() const { return ownerHash_; }
    void setOwner(int32_t ownerHash) { ownerHash_ = ownerHash; }
    // Fieldref of (name, descriptor, owner class name) in the pool.
    int32_t CPIndex(jConstantpool& pool);

    JVariableTypes Typ() {
        dissolveParam();
        return type_.Typ;
    }
    void setTyp(JVariableTypes typ);
    bool bByJava();
    void setByJava(bool value);
    bool bByJavaMem() const { return byJavaMem_; }
    int16_t iAryDim() {
        dissolveParam();
        return type_.iAryDim;
    }
    void setAryDim(int16_t dims) { type_.iAryDim = dims; }
    EnumInternType iInternType();
    void setInternType(EnumInternType t) { type_.iInternType = t; }
    std::shared_ptr<jClass> objRefClass();
    int32_t objRefClassHash();
    void setRefClass(int32_t classHash) { type_.objRefClass = classHash; }

    const std::string& CPName() const { return name_; }
    void setCPName(std::string_view name) { name_ = std::string(name); }
    // The JVM field descriptor: the one read from a class file, else computed from the type (kept).
    const std::string& CPDesc();
    // Whether a descriptor is kept (read or worked out); CPDesc works one out from the type otherwise.
    bool keepsCPDesc() const { return !desc_.empty(); }
    // Keeps the descriptor CPDesc would work out from the type now, worked out once for many variables
    // of that type by the caller.
    void keepCPDesc(std::string_view desc) { desc_ = std::string(desc); }
    // An imported variable: name and descriptor, worked out when first needed.
    void setByBinary(std::string_view name, std::string_view descriptor);
    bool isByBinary() const { return imported_; }

private:
    void dissolveImported();
    // What only the few variables with an initialiser or an Optional default carry.
    struct InstructionLists {
        std::shared_ptr<jInstructionList> init;
        std::shared_ptr<jInstructionList> optional;
        std::string byOptionalValue;
        std::pair<int32_t, int32_t> valueCursor{-1, -1};
        bool valueKnown = false;
        double knownValue = 0;
    };

    JVarType type_ = makeVarType(JVariant);
    int32_t ownerHash_ = 0;
    bool imported_ = false;
    bool byJavaMem_ = false;
    std::string name_;
    std::string desc_;
    std::unique_ptr<InstructionLists> lists_;
};

using jVariablePtr = std::shared_ptr<jVariable>;

}  // namespace zantro
