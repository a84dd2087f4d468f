/*
 * Keeps the methods that share one name as a set: its own methods come first, followed by those
 * reached through a link to another class's set. Positions start at 1 and run from the own methods
 * on into the chain, and the searches here walk them through Item(). Own methods are compared by
 * descriptor when added, while linked sets are shared and stay untouched. Some searches remember
 * the position they found, where 0 means not searched yet and -1 means nothing found.
 */
#include "classfile/methodpool.h"

#include "classfile/class.h"
#include "classfile/registry.h"
#include "platform/namehash.h"

namespace zantro {

// Ranks parameter types for getHighestBoxingConstructor, the wider ones higher. Types without a
// rank give 0, which never wins there because a candidate must be above the starting value of 0.
int32_t boxingPriorityOf(JVariableTypes type) {
    switch (type) {
    case JBoolean: return 1;
    case JByte: return 2;
    case JChar: return 3;
    case JInteger: return 4;
    case JLong:
    case JCurrency: return 5;
    case JSingle: return 6;
    case JDouble: return 7;
    case JDate: return 8;
    case JString: return 9;
    case JVariant: return 10;
    default: return 0;
    }
}

// Without a name of its own the set answers with the first own method's PoolName(). That is a view
// into the method's string, so it must not be held across a change of that name.
std::string_view jMethodPool::Name() const {
    if (name_) return *name_;
    const jMethod* first = single_ ? single_.get() : own_.empty() ? nullptr : own_.item(1).get();
    return first ? first->PoolName() : std::string_view();
}

bool jMethodPool::addMethod(const jMethodPtr& method) {
    if (!method) return false;
    // Descriptors name Java classes, whose names are case-sensitive: the list compares them exactly.
    if (!single_ && own_.empty()) {
        // A lone method is held directly, with its descriptor beside it, and the list is filled
        // only when a second one comes.
        single_ = method;
        singleKey_ = method->CPDesc();
        return true;
    }
    if (single_) {
        // An empty descriptor is no key: such a method is always added.
        if (!singleKey_.empty() && singleKey_ == method->CPDesc()) return false;
        // The lone method enters the list before the new one, so it keeps position 1.
        own_.add(singleKey_, std::move(single_));
        // Cleared explicitly, so that the set stops counting as a single one however add() takes
        // its argument.
        single_.reset();
        std::string().swap(singleKey_);
    }
    return own_.add(method->CPDesc(), method);
}

void jMethodPool::addMethodPool(const std::shared_ptr<jMethodPool>& pool) {
    if (!pool || pool.get() == this || pool == linked_) return;
    // The sets along a chain are other classes' sets, shared by every class that inherits them: they are
    // never changed here. A set whose chain holds this one already would close a ring.
    for (const jMethodPool* p = pool->linked_.get(); p; p = p->linked_.get())
        if (p == this) return;
    if (!linked_) {
        linked_ = pool;
        LinkedCount += pool->CountInternal();
        return;
    }
    // A second inherited set (an interface's, after Object's): a set of this one's own holds what the
    // chain so far gave it and links the new set.
    auto joint = std::make_shared<jMethodPool>();
    // Copies the inherited methods only: with two own methods and a Count() of 5, positions 3 to 5
    // become 1 to 3 of the joint set, less any repeated descriptor.
    for (int32_t i = CountInternal() + 1; i <= Count(); ++i) joint->addMethod(Item(i));
    joint->linked_ = pool;
    joint->LinkedCount = pool->CountInternal();
    // The old link has to stay until the copying is done, because Item() reads through it.
    linked_ = std::move(joint);
    LinkedCount = linked_->Count();
}

// The copy shares the method objects and the linked set with this one. Remembered search positions
// are not carried over.
std::shared_ptr<jMethodPool> jMethodPool::copy() const {
    auto made = std::make_shared<jMethodPool>();
    if (name_) made->setName(*name_);
    for (int32_t i = 1; i <= CountInternal(); ++i) made->addMethod(ownItem(static_cast<size_t>(i)));
    made->linked_ = linked_;
    made->LinkedCount = LinkedCount;
    made->ParamID = ParamID;
    return made;
}

// Positions past the own methods are passed down the chain: with three own methods, position 4 is
// the linked set's position 1. Outside the range the answer is nullptr.
jMethodPtr jMethodPool::Item(int32_t position) const {
    if (position < 1) return nullptr;
    if (position <= CountInternal()) return ownItem(static_cast<size_t>(position));
    if (!linked_) return nullptr;
    return linked_->Item(position - CountInternal());
}

// These answers come from the first own method alone; a set that only inherits says false to each
// of them.
bool jMethodPool::isImported() const { return CountInternal() > 0 && ownItem(1)->isImported; }
bool jMethodPool::isAccessibleForEditor() const { return CountInternal() > 0 && ownItem(1)->myAttribute == JPublic; }
bool jMethodPool::isEvent() const { return CountInternal() > 0 && ownItem(1)->isEvent; }
bool jMethodPool::isProperty() const { return CountInternal() > 0 && ownItem(1)->isProperty; }
bool jMethodPool::isConstructor() const { return CountInternal() > 0 && ownItem(1)->isConstructor; }

bool jMethodPool::isOwner(const jClass& cls) const {
    int32_t h = const_cast<jClass&>(cls).hash();
    for (int32_t i = 1; i <= CountInternal(); ++i)
        if (ownItem(static_cast<size_t>(i))->OwnerClassHash() == h) return true;
    return false;
}

bool jMethodPool::isMethodWithParamAvail() const {
    for (int32_t i = 1; i <= Count(); ++i)
        if (auto m = Item(i); m && !m->getParamAsVarType().empty()) return true;
    return false;
}

jMethodPtr jMethodPool::getMethodWithOutParam() {
    if (withoutParam_ == 0) {
        withoutParam_ = -1;
        for (int32_t i = 1; i <= Count(); ++i) {
            auto m = Item(i);
            if (m && m->getParamAsVarType().empty()) {
                withoutParam_ = i;
                break;
            }
        }
    }
    return withoutParam_ > 0 ? Item(withoutParam_) : nullptr;
}

jMethodPtr jMethodPool::getMethodWithJustObjectParam() {
    if (justObject_ == 0) {
        justObject_ = -1;
        // Descriptors of classes are compared by hash, worked out once for all sets.
        static const int32_t kObjectHash = platform::hashCode("java/lang/Object");
        for (int32_t i = 1; i <= Count(); ++i) {
            auto m = Item(i);
            if (!m) continue;
            const std::vector<JVarType>& params = m->getParamAsVarType();
            if (params.size() != 1) continue;
            if (params[0].Typ == JVariant) {
                justObject_ = i;
                break;
            }
            // No break here, since a Variant parameter further on is preferred: with Object at 1
            // and Variant at 3 the answer is 3. Among several Object methods the last one stands.
            if (params[0].Typ == JObject && params[0].objRefClass == kObjectHash) justObject_ = i;
        }
    }
    return justObject_ > 0 ? Item(justObject_) : nullptr;
}

jMethodPtr jMethodPool::getHighestBoxingConstructor(bool forceSearch, JVariableTypes bestType) {
    if (!forceSearch && boxing_ != 0) return boxing_ > 0 ? Item(boxing_) : nullptr;
    int32_t best = 0, bestPriority = 0;
    for (int32_t i = 1; i <= Count(); ++i) {
        auto m = Item(i);
        if (!m) continue;
        const std::vector<JVarType>& params = m->getParamAsVarType();
        if (params.size() != 1) continue;
        // An exact match outranks the whole table: for JInteger, a constructor taking JInteger
        // scores 99 and beats one taking JString with 9. On equal scores the earlier one stays.
        int32_t priority = params[0].Typ == bestType ? 99 : boxingPriorityOf(params[0].Typ);
        if (priority > bestPriority) best = i, bestPriority = priority;
    }
    if (best > 0) boxing_ = best;
    else if (boxing_ == 0) boxing_ = -1;
    return best > 0 ? Item(best) : nullptr;
}

jMethodPtr jMethodPool::getMethodByDesc(std::string_view readableSignature) const {
    std::string wanted = normalizeSignatureText(readableSignature);
    for (int32_t i = 1; i <= Count(); ++i) {
        auto m = Item(i);
        // Only methods with a source line can match; testing that first spares building the
        // signature text for the others.
        if (m && m->StartRealSrcLine >= 1 && normalizeSignatureText(m->getMetDescAsString()) == wanted) return m;
    }
    return nullptr;
}

std::vector<std::string> jMethodPool::getMetDescAsString() const {
    std::vector<std::string> out;
    if (CountInternal() == 0) return out;
    for (int32_t i = 1; i <= Count(); ++i) {
        auto m = Item(i);
        if (!m || m->isOptionalChild) continue;
        if (m->isProperty) {
            JVariableTypes t = m->returnTyp();
            // Leaves out property accessors that return nothing, so a property is listed by those
            // that give a value.
            if (t == JUndefined || t == JVOID) continue;
        }
        out.push_back(m->getMetDescAsString());
    }
    return out;
}

// Finds the first method whose parameter at paramID (from 0) has an enum class. returnID receives
// that method's position, counted from 1, and is left alone when nothing is found; -1 stands for
// the set's current ParamID.
std::shared_ptr<jClass> jMethodPool::getEnumClassByParamIDWithReturn(int32_t& returnID, int32_t paramID) {
    if (paramID == -1) paramID = ParamID;
    jClassRegistry* reg = currentRegistry();
    if (!reg || paramID < 0) return nullptr;
    static const int32_t kResourceHash = platform::hashCode("VBA/IResource");
    for (int32_t i = 1; i <= Count(); ++i) {
        auto m = Item(i);
        if (!m) continue;
        const std::vector<JVarType>& params = m->getParamAsVarType();
        if (static_cast<size_t>(paramID) >= params.size()) continue;
        auto cls = reg->getClassByHash(params[paramID].objRefClass, false, true, true);
        if (!cls) continue;
        if (cls->bEnumClass) {
            returnID = i;
            return cls;
        }
        // A parameter of this class is answered with the enum class the registry names; if that
        // cannot be found, the search goes on with the next method.
        if (cls->hash() == kResourceHash && reg->resourceEnumName) {
            auto resource = reg->getClassByName(reg->resourceEnumName(), false, true, true, true);
            if (resource) {
                returnID = i;
                return resource;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<jClass> jMethodPool::getEnumClassByParamID(int32_t paramID) {
    int32_t ignored = 0;
    return getEnumClassByParamIDWithReturn(ignored, paramID);
}

int32_t jMethodPool::getMethodIDWithMinParam(int32_t paramID) {
    if (paramID == -1) paramID = ParamID;
    int32_t enumID = 0;
    if (getEnumClassByParamIDWithReturn(enumID, ParamID)) return enumID - 1;
    // An exact fit comes before a longer parameter list: for paramID 1, a method with two
    // parameters is taken even if one with three stands earlier. Results count from 0, unlike
    // positions, and -1 means none.
    for (int32_t i = 1; i <= Count(); ++i) {
        auto m = Item(i);
        if (m && static_cast<int32_t>(m->getParamAsVarType().size()) == paramID + 1) return i - 1;
    }
    for (int32_t i = 1; i <= CountInternal(); ++i) {
        auto m = Item(i);
        if (m && static_cast<int32_t>(m->getParamAsVarType().size()) > paramID + 1) return i - 1;
    }
    return -1;
}

}  // namespace zantro
