#pragma once
// jMethodPool: every overload of one method name that a class offers — its own, then through a chain
// of linked pools the ones it inherits. Positions count from 1 along the chain.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classfile/method.h"
#include "classfile/namedlist.h"

namespace zantro {

class jClass;

class jMethodPool {
public:
    int32_t ParamID = 0;
    int32_t LinkedCount = 0;

    // The name the set is filed under: its first own method's (a set is made for the method that first
    // has the name), unless the set was named otherwise. It is the name as the program writes it: the
    // "$" a property accessor of a class file carries is not part of it (jMethod::PoolName). Not kept as text of its own: a build of many
    // sources holds a set for every name of every class, and another for each static one.
    std::string_view Name() const;
    // Names a set made apart from the lists (a selection of another set's methods).
    void setName(std::string_view name) { name_ = std::make_unique<std::string>(name); }

    // Adds an own method under its descriptor; false when the descriptor is present (or no method).
    bool addMethod(const jMethodPtr& method);
    // Links another pool after those linked before (not itself, not twice in a row, none whose chain holds
    // this one). The linked pools are left as they are: they belong to other classes.
    void addMethodPool(const std::shared_ptr<jMethodPool>& pool);
    // A pool of the same own methods and links, for a class that adds to a pool it has shared so far.
    std::shared_ptr<jMethodPool> copy() const;
    int32_t CountInternal() const { return static_cast<int32_t>(single_ ? 1 : own_.size()); }
    int32_t Count() const { return CountInternal() + LinkedCount; }
    // The overload at a chain position; nullptr outside the chain.
    jMethodPtr Item(int32_t position) const;

    bool isImported() const;
    bool isAccessibleForEditor() const;
    bool isEvent() const;
    bool isProperty() const;
    bool isConstructor() const;
    bool isOwner(const jClass& cls) const;
    bool isMethodWithParamAvail() const;

    jMethodPtr getMethodWithOutParam();
    jMethodPtr getMethodWithJustObjectParam();
    jMethodPtr getHighestBoxingConstructor(bool forceSearch = false, JVariableTypes bestType = JUndefined);
    jMethodPtr getMethodByDesc(std::string_view readableSignature) const;
    std::vector<std::string> getMetDescAsString() const;
    // The enumeration class expected at a parameter position (and the overload that expects it).
    std::shared_ptr<jClass> getEnumClassByParamIDWithReturn(int32_t& returnID, int32_t paramID = -1);
    std::shared_ptr<jClass> getEnumClassByParamID(int32_t paramID = -1);
    int32_t getMethodIDWithMinParam(int32_t paramID = -1);

private:
    // The own methods at positions 1.. (nullptr outside).
    jMethodPtr ownItem(size_t position) const {
        if (single_) return position == 1 ? single_ : nullptr;
        return own_.item(position);
    }

    std::unique_ptr<std::string> name_;  // see setName
    // Most sets hold one method: it is kept here with its key, and the list is made for a second one.
    jMethodPtr single_;
    std::string singleKey_;
    NamedList<jMethod, true> own_;  // keyed by descriptor, compared exactly
    std::shared_ptr<jMethodPool> linked_;
    int32_t withoutParam_ = 0;   // 0: not searched, -1: none, else position
    int32_t justObject_ = 0;
    int32_t boxing_ = 0;
};

using jMethodPoolPtr = std::shared_ptr<jMethodPool>;

// The boxing priority of a primitive type (Boolean 1 ... Variant 10, others 0).
int32_t boxingPriorityOf(JVariableTypes type);

}  // namespace zantro
