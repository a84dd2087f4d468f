// Method lookup, call compilation, overload choice and calls by name.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "foundation/strings.h"
#include "compiler/translator/classicstatements.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/operatorcode.h"
#include "compiler/translator/instantiate.h"
#include "compiler/translator/locals.h"
#include "compiler/translator/memberorder.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/with_state.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/casecorrection.h"
#include "compiler/translator/typerules.h"

namespace zantro {

namespace {

constexpr int32_t kNoFit = -1;

int32_t priority(int typ) { return tr::getPriorityFromDatatyp(typ); }

bool isArray(const JVarType& t) { return t.iAryDim >= 0; }

std::vector<JVarType> paramTypes(jMethod& m) { return m.getParamAsVarType(); }

// The runtime's functions whose long result is a Currency, its value times 10,000.
constexpr std::pair<std::string_view, std::string_view> kCurrencyResults[] = {{"VBA/Conversion", "CCur"}};

JVarType returnType(jMethod& m) {
    if (!m.hasReturnValue()) return makeVarType(JVOID);
    JVarType t = m.returnVarStruct();
    if (t.Typ == JLong && t.iAryDim < 0 && m.isImported) {
        const jClassPtr owner = m.OwnerClass();
        for (const auto& [cls, name] : kCurrencyResults) {
            if (owner && owner->CPName() == cls && m.CPName() == name) t.Typ = JCurrency;
        }
    }
    return t;
}

// The class of the one overload of a set that returns an object (not an array of them); 0 when none
// or several do.
int32_t soleObjectResultClass(const jMethodPool& pool) {
    int32_t found = 0;
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        if (!m) continue;
        const JVarType t = returnType(*m);
        if (t.Typ != JObject || t.objRefClass == 0 || isArray(t)) continue;
        if (found != 0) return 0;
        found = t.objRefClass;
    }
    return found;
}

// No overload fits, and one with as many parameters has a scalar Variant where an array was given: the
// overload rules give an array no scalar parameter, so say so and what to write instead (a Variant that
// holds the array fits). Answers whether it reported.
bool reportArrayForVariant(cSrcHandler& Handler, const jMethodPool& pool, const std::vector<MethodParam>& args) {
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        if (!m || m->isProperty) continue;
        const std::vector<JVarType>& params = m->getParamAsVarType();
        if (params.size() != args.size()) continue;
        for (size_t k = 0; k < args.size(); ++k) {
            if (!isArray(args[k].VarTyp) || isArray(params[k]) || params[k].Typ != JVariant) continue;
            report(Handler, "INVOKE::ARRAY_FOR_VARIANT", m->getParamName(static_cast<int32_t>(k)), m->CPName());
            return true;
        }
    }
    return false;
}

// No overload of one of the runtime's functions takes as many arguments as the call gives: say how many
// the function takes (the overloads are its classic forms, the optional arguments left out from the end;
// a ParamArray takes any number more), not that no procedure of that name exists. Answers whether it
// reported.
bool reportArgumentCount(cSrcHandler& Handler, const jMethodPool& pool, size_t given) {
    size_t least = SIZE_MAX;
    size_t most = 0;
    bool unbounded = false;
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        if (!m) continue;
        jClassPtr owner = m->OwnerClass();
        if (!owner || owner->bInterface || frameworkModule(owner->CPNameSimple()) != owner) return false;
        size_t count = m->getParamAsVarType().size();
        if (byname::hasParamArray(*m)) {
            unbounded = true;
            --count;
            if (given >= count) return false;
        }
        if (count == given) return false;
        least = std::min(least, count);
        most = std::max(most, count);
    }
    if (least > most) return false;
    const std::string name(pool.Name());
    if (unbounded) {
        report(Handler, "INVOKE::ARGUMENT_COUNT_AT_LEAST", name, std::to_string(least));
    } else if (most == 0) {
        report(Handler, "INVOKE::ARGUMENT_COUNT_NONE", name);
    } else if (least == most) {
        report(Handler, most == 1 ? "INVOKE::ARGUMENT_COUNT_ONE" : "INVOKE::ARGUMENT_COUNT", name,
               std::to_string(most));
    } else if (least == 0) {
        report(Handler, most == 1 ? "INVOKE::ARGUMENT_COUNT_AT_MOST_ONE" : "INVOKE::ARGUMENT_COUNT_AT_MOST", name,
               std::to_string(most));
    } else {
        report(Handler, "INVOKE::ARGUMENT_COUNT_RANGE", name, std::to_string(least), std::to_string(most));
    }
    return true;
}

// The runtime's own functions win an unqualified name over same-named static methods of imported
// Java classes: Round(2.5) is the runtime's Round (halves to even), Math.round stays reachable through
// its class name.
// Whether the set holds a procedure of the program's modules that another module may call.
bool hasProgramProcedure(const jMethodPoolPtr& pool) {
    for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (m && !m->isImported && m->myAttribute != JPrivate) return true;
    }
    return false;
}

jMethodPoolPtr preferRuntimeFunctions(const jMethodPoolPtr& pool) {
    if (!pool) return pool;
    std::vector<jMethodPtr> runtime;
    bool others = false;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m) continue;
        jClassPtr owner = m->OwnerClass();
        if (owner && owner->CPName().rfind("VBA/", 0) == 0) {
            runtime.push_back(m);
        } else {
            others = true;
        }
    }
    if (runtime.empty() || !others) return pool;
    auto filtered = std::make_shared<jMethodPool>();
    filtered->setName(pool->Name());
    for (const jMethodPtr& m : runtime) filtered->addMethod(m);
    return filtered;
}

// Whether the overload set is one of the language's own functions that read their arguments as values
// (Val, Len, CStr ...); TypeName, IsObject and IsArray ask about an object itself, and CallByName calls it.
// The functions of the language, and Debug.Print, which read a control given to them as its value.
bool isLanguageFunction(const jMethodPool& pool) {
    static constexpr std::string_view kAskingAboutObjects[] = {"TypeName", "IsObject", "IsArray", "CallByName"};
    for (std::string_view name : kAskingAboutObjects) {
        if (equalsNoCase(pool.Name(), name)) return false;
    }
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        jClassPtr owner = m ? m->OwnerClass() : nullptr;
        if (!m || !m->bStatic || !owner) return false;
        if (owner->CPName().rfind("VBA/", 0) != 0 && owner->CPName() != "VB/Debug") return false;
    }
    return pool.Count() > 0;
}

// The functions that take any value and tell what it is: classic gives them a control's default property,
// and a control of a kind without one as the object (VarType 9, IsEmpty False).
bool asksWhatAValueIs(const jMethodPool& pool) {
    static constexpr std::string_view kAsking[] = {"VarType", "IsEmpty", "IsNumeric", "IsDate"};
    for (std::string_view name : kAsking) {
        if (equalsNoCase(pool.Name(), name)) return true;
    }
    return false;
}

// Java library methods are named in lower case; the dialect's statements and the names of the framework
// and of the project are written capitalised. A word the user wrote capitalised keeps its case when all it
// matched are library methods: "Print" in a form is the user's word, not the window's print(Graphics).
bool keepsWrittenCase(std::string_view written, const jMethodPool& pool) {
    const std::string_view declared = pool.Name();
    if (written.empty() || declared.empty()) return false;
    if (!std::isupper(static_cast<unsigned char>(written.front())) ||
        !std::islower(static_cast<unsigned char>(declared.front())))
        return false;
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        jClassPtr owner = m ? m->OwnerClass() : nullptr;
        if (!owner || !owner->isImported) return false;
        const std::string& name = owner->CPName();
        if (name.rfind("VB/", 0) == 0 || name.rfind("VBA/", 0) == 0) return false;
    }
    return true;
}

// The same overloads are chosen among for the same argument types again and again (every method's error
// handler shows its error through MsgBox, Variant operators call the runtime). Among methods read from
// class files, none private and none taking a ParamArray, the choice and what it notes in the argument
// types depend only on the overloads, the argument types and the registry's classes: they are kept with
// the registry's stamp and the pool's size, and used again while both are as they were. Choosing afresh
// would import nothing then, so nothing is skipped.
constexpr size_t kKeptArgs = 3;

struct KeptChoice {
    std::weak_ptr<jMethodPool> pool;
    uint64_t stamp = 0;
    int32_t count = 0;
    int32_t position = 0;  // of the chosen overload in the pool
    bool blockCasting = false;
    size_t argCount = 0;
    std::array<JVarType, kKeptArgs> before;  // the argument types asked with
    std::array<JVarType, kKeptArgs> after;   // as the choice left them
};

// The place of a choice, by the argument types asked with (the choice may change them).
KeptChoice& keptChoiceSlot(const jMethodPool* pool, const JVarType* types, size_t count, bool blockCasting) {
    static thread_local std::array<KeptChoice, 64> kept;
    const auto address = reinterpret_cast<uintptr_t>(pool);
    size_t key = (address >> 4) ^ (address >> 10) ^ (blockCasting ? 0x55 : 0);
    for (size_t i = 0; i < count; ++i) {
        key = key * 31 + static_cast<size_t>(types[i].Typ) * 7 +
              static_cast<size_t>(static_cast<uint32_t>(types[i].objRefClass)) +
              static_cast<size_t>(types[i].iAryDim + 1) * 13;
    }
    return kept[(key ^ (key >> 7)) & 63];
}

// The kept choice for these argument types, their types set as the choice left them; nullptr when none is
// kept.
jMethodPtr keptChoice(const jClassRegistry& reg, const jMethodPoolPtr& pool, std::vector<MethodParam>& args,
                      bool blockCasting) {
    std::array<JVarType, kKeptArgs> asked;
    for (size_t i = 0; i < args.size(); ++i) asked[i] = args[i].VarTyp;
    KeptChoice& k = keptChoiceSlot(pool.get(), asked.data(), args.size(), blockCasting);
    if (k.position == 0 || k.stamp != reg.classListStamp() || k.count != pool->Count() ||
        k.blockCasting != blockCasting || k.argCount != args.size()) {
        return nullptr;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!(k.before[i] == asked[i])) return nullptr;
    }
    if (k.pool.lock() != pool) return nullptr;
    jMethodPtr m = pool->Item(k.position);
    if (!m) return nullptr;
    for (size_t i = 0; i < args.size(); ++i) args[i].VarTyp = k.after[i];
    return m;
}

bool choiceDependsOnTypesOnly(const jMethodPool& pool) {
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        if (!m) continue;
        if (!m->isImported || m->myAttribute == JPrivate || m->bVarargs || byname::hasParamArray(*m)) return false;
    }
    return true;
}

void keepChoice(const jClassRegistry& reg, uint64_t stampBefore, const jMethodPoolPtr& pool,
                const std::array<JVarType, kKeptArgs>& before, const std::vector<MethodParam>& args,
                bool blockCasting, const jMethodPtr& chosen) {
    if (!chosen || reg.classListStamp() != stampBefore || !choiceDependsOnTypesOnly(*pool)) return;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        if (pool->Item(i) != chosen) continue;
        KeptChoice& k = keptChoiceSlot(pool.get(), before.data(), args.size(), blockCasting);
        k.pool = pool;
        k.stamp = stampBefore;
        k.count = pool->Count();
        k.position = i;
        k.blockCasting = blockCasting;
        k.argCount = args.size();
        k.before = before;
        for (size_t a = 0; a < args.size(); ++a) k.after[a] = args[a].VarTyp;
        return;
    }
}

// A method of a Java class read from a class file (not the runtime's, not the program's own).
bool isJavaMethod(const jMethod& m) {
    if (!m.isImported) return false;
    const jClassPtr owner = m.OwnerClass();
    if (!owner) return false;
    const std::string& name = owner->CPName();
    return name.rfind("VBA/", 0) != 0 && name.rfind("VB/", 0) != 0;
}

// A program's array of a type that has no Java array form (Variant, Date, Currency) given where an overload
// of a Java method takes a Java array (Arrays.sort, Arrays.toString): say which arrays Java takes.
bool reportArrayWithoutJavaForm(cSrcHandler& Handler, const jMethodPool& pool, const std::vector<MethodParam>& args) {
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        if (!m || m->isProperty || !isJavaMethod(*m)) continue;
        const std::vector<JVarType>& params = m->getParamAsVarType();
        if (params.size() != args.size()) continue;
        for (size_t k = 0; k < args.size(); ++k) {
            const JVarType& given = args[k].VarTyp;
            if (given.iAryDim != 0 || given.bByJava || params[k].iAryDim != 0 || !params[k].bByJava) continue;
            if (given.Typ != JVariant && given.Typ != JDate && given.Typ != JCurrency) continue;
            JVarType element = given;
            element.iAryDim = -1;
            report(Handler, "INVOKE::ARRAY_WITHOUT_JAVA_FORM", m->CPName(), typeDisplayName(element));
            return true;
        }
    }
    return false;
}

// Whether the parameter at this place is a Java char (the type code of a Java short is the same).
bool takesJavaChar(const jMethod& m, size_t place) {
    const std::string& desc = m.CPDesc();
    size_t at = desc.find('(');
    if (at == std::string::npos) return false;
    ++at;
    for (size_t k = 0; at < desc.size() && desc[at] != ')'; ++k) {
        const size_t begin = at;
        while (at < desc.size() && desc[at] == '[') ++at;
        if (at < desc.size() && desc[at] == 'L') at = desc.find(';', at);
        if (at == std::string::npos) return false;
        ++at;
        if (k == place) return at - begin == 1 && desc[begin] == 'C';
    }
    return false;
}

// The fit of one overload: the fewest of the language's own conversions first, then the closest of those,
// then the closest of Java's. Java's own choice is so kept (a widening before a narrowing, the nearest
// wider type first), and a Variant goes where its value stays whole.
struct OverloadFit {
    bool fits = true;
    int32_t converted = 0;
    int32_t convertedGrade = 0;
    int32_t javaGrade = 0;
    bool packed = false;  // its last parameter takes the remaining arguments
    // An argument that fits: as Java takes it, or through one of the language's conversions.
    void add(const ArgFit& one) {
        if (one.java) {
            javaGrade += one.grade;
        } else {
            ++converted;
            convertedGrade += one.grade;
        }
    }
    bool betterThan(const OverloadFit& o) const {
        if (converted != o.converted) return converted < o.converted;
        if (convertedGrade != o.convertedGrade) return convertedGrade > o.convertedGrade;
        if (javaGrade != o.javaGrade) return javaGrade > o.javaGrade;
        // As in Java, a list of parameters that the arguments fill one by one wins over one that packs them.
        return !packed && o.packed;
    }
};

// An overload as the user reads it: its name and parameter types.
std::string overloadText(jMethod& m) {
    std::string text = m.CPName() + "(";
    const std::vector<JVarType>& params = m.getParamAsVarType();
    for (size_t k = 0; k < params.size(); ++k) {
        if (k > 0) text += ", ";
        const JVarType& t = params[k];
        if (t.Typ != JObject) {
            text += typeDisplayName(t);
            continue;
        }
        // A class by its simple name, as an Import lets the program write it (Map.Entry, not Map$Entry).
        const jClassPtr cls = classByHash(t.objRefClass);
        const std::string name = cls ? cls->CPName() : "Object";
        std::string simple = name.substr(name.rfind('/') + 1);
        std::replace(simple.begin(), simple.end(), '$', '.');
        text += simple;
        if (isArray(t)) text += "()";
    }
    return text + ")";
}

// A static method of a Java interface (List.of, Comparator.naturalOrder) is called through the interface
// itself, which the JVM takes only from class files newer than the program's: the JVM would refuse the
// whole class, also where the call never runs.
bool reportInterfaceStaticMethod(cSrcHandler& Handler, const jMethod& method) {
    const jClassPtr owner = method.OwnerClass();
    if (!owner || !owner->bInterface || !method.isImported) return false;
    const std::string& name = owner->CPName();
    report(Handler, "INVOKE::INTERFACE_STATIC_METHOD", name.substr(name.rfind('/') + 1) + "." + method.CPName());
    return true;
}

// Two overloads fit the arguments equally well: the call is refused, naming both, rather than taking
// whichever the class lists first.
void reportTie(cSrcHandler& Handler, jMethod& one, jMethod& other) {
    report(Handler, "INVOKE::AMBIGUOUS", overloadText(one), overloadText(other));
}

// A number computed of Variants given to an Object parameter of a Java method that takes a number in
// the same place elsewhere (String.valueOf) is the text the program prints (1, not 1.0); where the method
// takes only objects (a list's add) it stays the number.
void noteArgumentsAsText(const jMethodPool& pool, jMethod& chosen, std::vector<MethodParam>& args) {
    const std::vector<JVarType>& params = chosen.getParamAsVarType();
    if (params.size() != args.size() || !isJavaMethod(chosen)) return;
    for (size_t k = 0; k < args.size(); ++k) {
        args[k].asText = false;
        if (!args[k].numberOfVariants || isArray(params[k]) || params[k].Typ != JObject ||
            params[k].objRefClass != frameworkClassHash(kClassObject))
            continue;
        for (int32_t i = 1; i <= pool.Count() && !args[k].asText; ++i) {
            const jMethodPtr m = pool.Item(i);
            if (!m || m->myAttribute == JPrivate) continue;
            const std::vector<JVarType>& other = m->getParamAsVarType();
            args[k].asText = other.size() == params.size() && !isArray(other[k]) &&
                             (other[k].Typ == JDouble || other[k].Typ == JSingle);
        }
    }
}

}  // namespace

// --- the runtime's functions that depend on where they are called -----------------------------

// Whether the method is the runtime's text function of that name (VBA.Strings).
bool isRuntimeTextFunction(const jMethod& m, std::string_view name) {
    if (!m.bStatic || !equalsNoCase(m.CPName(), name)) return false;
    jClassPtr owner = m.OwnerClass();
    return owner && owner->hash() == frameworkClassHash(kClassStrings);
}

// Under Option Compare Text, InStr and StrComp given no compare argument ignore letter case, as = and
// Like do there: the overload of the same parameters that compares so.
jMethodPtr textCompareForm(jMethod& m) {
    const bool inStr = isRuntimeTextFunction(m, "InStr");
    if (!inStr && !isRuntimeTextFunction(m, "StrComp")) return nullptr;
    const std::vector<JVarType> params = m.getParamAsVarType();
    // the forms with a compare argument keep it
    if (params.size() == (inStr ? 4u : 3u)) return nullptr;
    jClassPtr owner = m.OwnerClass();
    jMethodPoolPtr pool = owner->getMetPoolByHash(getHash(inStr ? "InStrText" : "StrCompText"));
    for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
        jMethodPtr text = pool->Item(i);
        if (!text || !text->bStatic) continue;
        const std::vector<JVarType> taken = text->getParamAsVarType();
        bool same = taken.size() == params.size();
        for (size_t k = 0; same && k < taken.size(); ++k) same = taken[k].Typ == params[k].Typ;
        if (same) return text;
    }
    return nullptr;
}

// The bytes a value of the type takes, as Len gives them for a variable that is no text; 0 for a text,
// a Variant, an object or an array, whose Len is that of its text.
int32_t sizeOfVariable(const JVarType& t) {
    if (t.iAryDim >= 0) return 0;
    switch (t.Typ) {
    case JByte: return 1;
    case JBoolean: return 2;
    case JInteger: case JSingle: return 4;
    case JLong: case JDouble: case JCurrency: case JDate: return 8;
    default: return 0;
    }
}

// Whether the argument list at the cursor is "(" and one variable: a name, with members after dots and
// subscripts in parentheses, and nothing else before its ")".
bool argumentIsOneVariable(const cSrc& src) {
    if (src.getKeyWordByOffset(0) != BK_V_CLIP_L) return false;
    int depth = 0;
    bool wantName = true;
    for (int32_t k = 1; !src.getWordEOWByOffset(k); ++k) {
        const int32_t kw = src.getKeyWordByOffset(k);
        if (depth > 0) {
            if (kw == BK_V_CLIP_L) ++depth;
            if (kw == BK_V_CLIP_R) --depth;
            continue;
        }
        if (wantName) {
            const tSrcWord w = src.getToken(k);
            if (w.Name.empty() || w.isNummeric || w.isString ||
                !(std::isalpha(static_cast<unsigned char>(w.Name[0])) || w.Name[0] == '_'))
                return false;
            wantName = false;
            continue;
        }
        if (kw == BK_V_DOT) wantName = true;
        else if (kw == BK_V_CLIP_L) ++depth;
        else return kw == BK_V_CLIP_R;
    }
    return false;
}

// --- method lookup -----------------------------------------------------------------------------

ReturnFindMet jExpression_MetCall::findMetHash(cSrcHandler& Handler, int32_t hash, const JVarType& refVarTyp) {
    ReturnFindMet r = findPool(Handler, hash, refVarTyp);
    // The editor writes the name as the method declares it.
    if (r.Met && SRC(Handler).isWatchModeActive() && !keepsWrittenCase(SRC(Handler).getWordView(), *r.Met))
        correctNameCase(Handler, std::string(r.Met->Name()), SRC(Handler).getOffset());
    return r;
}

ReturnFindMet jExpression_MetCall::findPool(cSrcHandler& Handler, int32_t hash, const JVarType& refVarTyp) {
    ReturnFindMet r;
    if (refVarTyp.Typ == JUndefined) {
        jClassPtr cls = CLASS(Handler);
        jClassRegistry* reg = currentRegistry();
        // A name alone: the class's own procedures and classic's members of its window, then the modules'
        // Public procedures and the language's functions, and only then what the class inherits from Java.
        if (cls) r.Met = nearestMethods(*cls, hash, Standing::Classic, false);
        if (r.Met) {
            r.Location = LOCATION_OWNMethod;
            return r;
        }
        jMethodPoolPtr modules = reg ? reg->getMetPoolByHash(hash) : nullptr;
        if (modules && (hasProgramProcedure(modules) || isLanguageFunction(*modules))) {
            r.Met = preferRuntimeFunctions(modules);
            r.Location = LOCATION_STATICMethod;
            return r;
        }
        if (cls) r.Met = nearestMethods(*cls, hash, Standing::Java, false);
        if (r.Met) {
            r.Location = LOCATION_OWNMethod;
            return r;
        }
        if (modules) r.Met = preferRuntimeFunctions(modules);
        if (r.Met) r.Location = LOCATION_STATICMethod;
        return r;
    }
    if (refVarTyp.objRefClass == 0) return r;
    // A Variant's members are those of the value it holds, found when the call runs: never the methods of
    // the framework's class that carries the value (a list's isEmpty, an entry's getValue).
    if (refVarTyp.Typ == JVariant && byname::isLateBoundReceiver(refVarTyp)) return r;
    jClassPtr cls = classByHash(refVarTyp.objRefClass);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
        return r;
    }
    r.Met = nearestMethods(*cls, hash, Standing::Java, true);
    // On a plain Object every member is found when the call runs, the object's own before Java's of the
    // name: toString, equals, also a final one (wait, getClass), which the object's class may declare in
    // another letter case, with other parameters or kept apart from Java's.
    // Base names the parent's own method, which runs as it is written.
    if (r.Met && refVarTyp.Typ == JObject && refVarTyp.iInternType != BaseClassVar && byname::isLateBoundReceiver(refVarTyp))
        return {};
    if (r.Met) r.Location = LOCATION_REFMethod;
    return r;
}

ReturnFindMet jExpression_MetCall::findMetAtCursor(cSrcHandler& Handler, const JVarType& refVarTyp) {
    cSrc& src = SRC(Handler);
    if (refVarTyp.Typ == JUndefined && !src.isClass()) return {};
    ReturnFindMet r = findMetHash(Handler, src.getHashKey(), refVarTyp);
    if (r.Met && r.Met->isProperty()) return {};
    if (r.Met) src.reduceWord(1);
    return r;
}

// --- argument lists ---------------------------------------------------------------------------

bool jExpression_MetCall::startsWithMemberArgument(cSrcHandler& Handler) {
    cSrc& src = SRC(Handler);
    jMethod* m = METHOD(Handler);
    if (!m || !currentWith(*m)) return false;
    const tSrcWord name = src.getToken(-1);
    const tSrcWord dot = src.getToken(0);
    return dot.offset > name.offset + name.length;
}

std::vector<MethodParam> jExpression_MetCall::getMethodParam(cSrcHandler& Handler, bool clipDuty) {
    cSrc& src = SRC(Handler);
    std::vector<MethodParam> list;
    if (src.getWordEOW()) return list;
    // The editor's parameter tip: the number of the argument the watch position stands in.
    const int32_t watch = src.WatchPosition();
    const int32_t listStart = src.getOffset();
    // The called name stands right before its list (a view into the line's words, which stay).
    const std::string_view callee = src.getWordView(-1);
    int32_t commasBeforeWatch = 0;
    int32_t kw = src.getKeyWord();
    // In a single-line If the Else after a call ends it (If a Then Bump Else Other): no argument
    // begins with Else.
    if (kw == BK_ELSE) return list;
    if (clipDuty && kw >= BK_V_COMMA && kw <= BK_V_PWROF) return list;
    bool parenthesised = false;
    if (kw == BK_V_CLIP_L) {
        src.reduceWord(1);
        if (src.getKeyWord() == BK_V_CLIP_R) {
            src.reduceWord(1);
            return list;
        }
        parenthesised = true;
    } else if (clipDuty) {
        return list;
    }
    // A "." right behind the name ends the call (Foo.Bar); right after "(", or set apart from the name
    // by a blank inside a With block, it starts a With member as the first argument: Len(.Name),
    // Show .Name.
    if (!parenthesised && src.getKeyWord() == BK_V_DOT && !startsWithMemberArgument(Handler)) return list;
    // In a statement the "(" may belong to the first argument's expression: Foo (a + 1) * 2, b.
    bool hidden = parenthesised && !clipDuty;
    bool first = true;
    while (true) {
        if (src.getWordEOW()) break;
        // An argument left out (MsgBox "a", , "t"): the overload is the one of the number of arguments
        // written, so there is no parameter the gap could stand for. The list ends as at any argument
        // that compiles to nothing, so that the editor's tip still finds the argument being typed.
        const int32_t at = src.getKeyWord();
        if (at == BK_V_COMMA || (!first && at == BK_V_CLIP_R)) {
            report(Handler, "INVOKE::ARGUMENT_LEFT_OUT", std::string(callee));
            break;
        }
        MethodParam p;
        openAside(Handler);
        ex_.myPush.forgetDeclaredDims();
        if (first && hidden) {
            p.VarTyp = ex_.myCalcExp.stepNext(Handler, hidden);
            parenthesised = hidden;
        } else {
            bool noHidden = false;
            p.VarTyp = ex_.myCalcExp.stepNext(Handler, noHidden);
        }
        p.numberOfVariants = ex_.myCalcExp.lastIsNumberOfVariants();
        p.wholeArithmetic = ex_.myCalcExp.lastIsWholeArithmetic();
        p.declaredDims = isArray(p.VarTyp) ? ex_.myPush.lastDeclaredDims() : 0;
        first = false;
        p.Asm = closeAside(Handler);
        if (p.VarTyp.Typ == JUndefined) break;
        list.push_back(std::move(p));
        if (src.getKeyWord() != BK_V_COMMA) break;
        if (watch > src.getOffset()) ++commasBeforeWatch;
        src.reduceWord(1);
    }
    if (watch > listStart && Handler.SourceFile) {
        // The list holds the watch position up to its ")"; a list still being typed up to one blank
        // after the end of the line.
        const bool atLineEnd = src.getWordEOW();
        const int32_t end = src.getOffset() + (atLineEnd ? 1 : 0);
        if (watch <= end) Handler.SourceFile->codeAssist().MethodPoolClassParamID = commasBeforeWatch + 1;
    }
    if (parenthesised) {
        const int32_t end = src.getKeyWord();
        if (end != BK_V_CLIP_R && end != BK_V_DOT) {
            report(Handler, "GLOBAL::EXPECTED", ")");
            return {};
        }
        if (end == BK_V_CLIP_R) src.reduceWord(1);
    }
    return list;
}

// --- overload choice ----------------------------------------------------------------------------

namespace {

// Java's widening of one number to another (byte to int, int to long, long to double ...); a Currency
// parameter takes the whole numbers as a long would.
bool widensTo(int a, int p) {
    switch (a) {
    case JByte: return p == JInteger || p == JLong || p == JCurrency || p == JSingle || p == JDouble;
    case JChar: return p == JInteger || p == JLong || p == JCurrency || p == JSingle || p == JDouble;
    case JInteger: return p == JLong || p == JCurrency || p == JSingle || p == JDouble;
    case JLong: return p == JSingle || p == JDouble;
    case JSingle: return p == JDouble;
    default: return false;
    }
}

// How close a Variant's value stays when handed to a parameter of this type: its text as the program
// prints it first, then an object (the value itself), then the numbers from the widest down, so that no
// value is cut where a wider overload would take it whole.
int32_t variantGrade(const JVarType& p) {
    switch (p.Typ) {
    case JString: return 99;
    case JObject: return 98;
    case JDate: return 95;
    case JDouble: return 90;
    case JSingle: return 85;
    case JCurrency: return 82;
    case JLong: return 80;
    // A Java char before an int: a text of one letter is that letter, and a number the same code either way
    // (Character.isDigit(v)).
    case JChar: return 75;
    case JInteger: return 70;
    case JByte: return 50;
    case JBoolean: return 40;
    default: return 1;
    }
}

}  // namespace

bool jExpression_MetCall::scoreFits(cSrcHandler& Handler, JVarType& a, const JVarType& p, bool blockCasting,
                                    ArgFit& fit, bool asVariant) {
    fit = ArgFit{};
    int32_t& score = fit.grade;
    if (a.iAryDim != p.iAryDim) {
        // A String for a Byte array and back (converted), any runtime array of one dimension for the
        // framework's array interface.
        const bool scalarString = a.Typ == JString && a.iAryDim < 0;
        const bool byteVector = a.Typ == JByte && a.iAryDim == 0;
        if (!a.bByJava && a.iAryDim >= 0 && p.iAryDim < 0 && p.Typ == JObject &&
            p.objRefClass == frameworkClassHash(kClassObject)) {
            score = 90;  // any runtime array goes as the object it is where Java takes any object
        } else if (!blockCasting && scalarString && p.Typ == JByte && p.iAryDim == 0) {
            score = 100;
            fit.java = false;
        } else if (!blockCasting && a.Typ == JByte && a.iAryDim != 0) {
            score = kNoFit;
        } else if (!blockCasting && byteVector && p.Typ == JString && p.iAryDim < 0) {
            score = 100;
            fit.java = false;
        } else if (a.iAryDim != 0) {
            score = kNoFit;
        } else if (p.Typ == JObject && p.objRefClass == frameworkClassHash(kClassIVBArray) && !a.bByJava) {
            score = 100;
        } else {
            score = kNoFit;
        }
        return score != kNoFit;
    }
    if (isArray(a) && a.Typ != p.Typ) {
        // A String array where an array of objects is expected.
        const bool objectArray = p.Typ == JObject && isObjectArrayClass(p.objRefClass);
        score = a.Typ == JString && objectArray ? 5 : kNoFit;
        return score != kNoFit;
    }
    const int pa = priority(a.Typ);
    const int pp = priority(p.Typ);
    const bool objectParam = p.Typ == JObject && !isArray(p);
    const bool plainObjectParam = objectParam && p.objRefClass == frameworkClassHash(kClassObject);
    if (blockCasting) {
        // The values are on the stack already: only what needs no conversion, or an int read as wider.
        if (a.Typ == p.Typ) {
            score = 200;
        } else {
            score = ((pa == 20 || pa == 30 || pa == 35) && pa <= pp && pp <= 40) ? 1 : kNoFit;
        }
    } else if (asVariant && p.Typ != JVariant && !isArray(p)) {
        // A Variant, or a number computed of Variants handed to a Java method: the language converts its
        // value, to the type that keeps it best.
        fit.java = false;
        score = variantGrade(p);
    } else if (a.Typ == p.Typ) {
        // Objects: their own class first, then an interface or super class, then Object; each before a
        // Variant.
        score = !objectParam || a.objRefClass == p.objRefClass || p.objRefClass == 0 ? 200
                : plainObjectParam                                                 ? 195
                                                                                   : 197;
    } else if (a.Typ == JCurrency && p.Typ == JVariant) {
        // The runtime's functions read a Currency in a Variant with every digit (CStr, Str, Format).
        score = 200;
    } else if (a.Typ == JCurrency && p.Typ == JDouble) {
        // A double takes a Currency as the Double of its value, fraction and all (just after a Currency
        // parameter of the program's own).
        score = 199;
    } else if (p.Typ == JVariant) {
        score = 190;
    } else if (widensTo(a.Typ, p.Typ)) {
        // The nearest wider type first, as Java chooses: an int goes to a long before a double.
        score = 200 - pp;
    } else if (objectParam && (a.Typ == JString || a.Typ == JDate || a.Typ == JNull)) {
        // A reference Java passes as it is (a String for a CharSequence, a Date for an Object).
        score = plainObjectParam ? 150 : 180;
    } else if (objectParam && ((a.Typ >= JChar && a.Typ <= JDouble) || a.Typ == JCurrency)) {
        score = 120;  // boxed
    } else if (a.Typ == JNull && (p.Typ == JString || p.Typ == JDate)) {
        score = 180;
    } else {
        // The language's own conversions: a narrowing, a text read as a number, a number as text.
        fit.java = false;
        if (a.Typ == JString && p.Typ == JChar) {
            score = 96;  // a text of one letter is that letter
        } else if (a.Typ == JObject && !isArray(p) && holdsValue(a)) {
            // An object holding a value (a list's element) where no overload takes the object: its value
            // goes where it stays whole, as a Variant's does.
            score = variantGrade(p);
        } else if (pp == 50 && pa < 50) {
            score = pa;
        } else if ((pp == 60 || pp == 70) && pa < 60) {
            score = pa;
        } else if (p.Typ > JDouble && a.Typ <= JDouble) {
            score = 1;
        } else {
            score = pp;
        }
    }
    if (score == kNoFit) return false;
    if (p.Typ == JObject && !isPossibleObject(Handler, a, p)) {
        score = kNoFit;
        return false;
    }
    return true;
}

jMethodPtr jExpression_MetCall::getMethodFromPool(cSrcHandler& Handler, const jMethodPoolPtr& pool,
                                                  std::vector<MethodParam>& args, bool blockCasting) {
    if (!pool) return nullptr;
    const jClassRegistry* reg = currentRegistry();
    // A number computed of Variants is scored as a Variant for a Java method and may go as text: chosen
    // afresh (the kept choices know the argument types only).
    const bool keepable = reg && !reg->journalling() && !args.empty() && args.size() <= kKeptArgs &&
                          std::none_of(args.begin(), args.end(), [](const MethodParam& a) { return a.numberOfVariants; });
    if (!keepable) return chooseFromPool(Handler, pool, args, blockCasting);
    if (jMethodPtr kept = keptChoice(*reg, pool, args, blockCasting)) return kept;
    const uint64_t stamp = reg->classListStamp();
    std::array<JVarType, kKeptArgs> before;
    for (size_t i = 0; i < args.size(); ++i) before[i] = args[i].VarTyp;
    jMethodPtr chosen = chooseFromPool(Handler, pool, args, blockCasting);
    keepChoice(*reg, stamp, pool, before, args, blockCasting, chosen);
    return chosen;
}

jMethodPtr jExpression_MetCall::chooseFromPool(cSrcHandler& Handler, const jMethodPoolPtr& pool,
                                               std::vector<MethodParam>& args, bool blockCasting) {
    jMethodPtr best;
    OverloadFit bestFit;
    jMethodPtr tied;  // an overload of other parameters that fits exactly as well as the best
    std::vector<MethodParam> bestArgs;
    bool bestPacked = false;
    jMethod* current = METHOD(Handler);
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m) continue;
        if (m->myAttribute == JPrivate) {
            if (!current) break;
            if (m->OwnerClassHash() != current->OwnerClassHash()) continue;
        }
        // The method keeps its parameter list (it is replaced only when a reset changes it).
        const std::vector<JVarType>& params = m->getParamAsVarType();
        // A ParamArray parameter takes the remaining arguments packed into one array.
        std::vector<MethodParam> packed;
        // Arguments already packed into the runtime's argument array (a call by name) are passed as they are.
        const bool alreadyPacked = !args.empty() && args.size() == params.size() &&
                                   args.back().VarTyp.Typ == JObject && args.back().VarTyp.iAryDim < 0 &&
                                   args.back().VarTyp.objRefClass == params.back().objRefClass;
        const bool takesRest = !blockCasting && !alreadyPacked && args.size() + 1 >= params.size() &&
                               byname::hasParamArray(*m);
        if (takesRest) packed = byname::packParamArrayArguments(ex_, Handler, *m, args, params.size() - 1);
        std::vector<MethodParam>& candidate = takesRest ? packed : args;
        if (params.size() != candidate.size()) continue;
        if (candidate.empty()) return m;
        const bool javaMethod = isJavaMethod(*m);
        OverloadFit fit;
        fit.packed = takesRest;
        for (size_t k = 0; k < candidate.size() && fit.fits; ++k) {
            const bool asVariant = candidate[k].VarTyp.Typ == JVariant || (javaMethod && candidate[k].numberOfVariants);
            ArgFit one;
            if (!scoreFits(Handler, candidate[k].VarTyp, params[k], blockCasting, one, asVariant)) fit.fits = false;
            else fit.add(one);
        }
        if (!fit.fits) continue;
        if (!best || fit.betterThan(bestFit)) {
            bestFit = fit;
            best = m;
            tied = nullptr;
            bestArgs = takesRest ? packed : std::vector<MethodParam>{};
            bestPacked = takesRest;
        } else if (!tied && !bestFit.betterThan(fit) && params != best->getParamAsVarType()) {
            tied = m;
        }
    }
    if (!best) return blockCasting ? nullptr : chooseVarargs(Handler, *pool, args);
    if (tied) reportTie(Handler, *best, *tied);
    if (bestPacked) args = std::move(bestArgs);
    noteArgumentsAsText(*pool, *best, args);
    return best;
}

namespace {

// How a Java array of a variable number of arguments is made and filled: the element's descriptor after
// the "[" of the method's last parameter ("Ljava/lang/Object;", "I").
struct VarargsArray {
    std::string elementClass;  // of an array of objects; "" for one of a primitive type
    int32_t primitiveCode = 0;  // newarray's code of the primitive type
    int32_t store = 0;         // the store instruction of an element
};

// The array of the method's last parameter; false where the language gives no element of its kind (an
// array of arrays, Java's short, which the language's Char would not keep).
bool varargsArrayOf(const jMethod& m, VarargsArray& out) {
    const std::string& desc = m.CPDesc();
    const size_t close = desc.rfind(')');
    if (close == std::string::npos) return false;
    size_t at = desc.find('(');
    size_t last = std::string::npos;
    while (at != std::string::npos && ++at < close) {
        last = at;
        while (at < close && desc[at] == '[') ++at;
        if (at < close && desc[at] == 'L') at = desc.find(';', at);
        if (at == std::string::npos || at >= close) return false;
        if (at + 1 == close) break;
    }
    if (last == std::string::npos || desc[last] != '[' || last + 1 >= close) return false;
    const char element = desc[last + 1];
    switch (element) {
    case 'L': out.elementClass = desc.substr(last + 2, close - last - 3); out.store = AASTORE; return true;
    case 'Z': out.primitiveCode = 4; out.store = BASTORE; return true;
    case 'C': out.primitiveCode = 5; out.store = CASTORE; return true;
    case 'F': out.primitiveCode = 6; out.store = FASTORE; return true;
    case 'D': out.primitiveCode = 7; out.store = DASTORE; return true;
    case 'B': out.primitiveCode = 8; out.store = BASTORE; return true;
    case 'I': out.primitiveCode = 10; out.store = IASTORE; return true;
    case 'J': out.primitiveCode = 11; out.store = LASTORE; return true;
    default: return false;
    }
}

}  // namespace

jMethodPtr jExpression_MetCall::chooseVarargs(cSrcHandler& Handler, const jMethodPool& pool,
                                              std::vector<MethodParam>& args) {
    // As Java calls them (String.format("%d", n), Arrays.asList("a", "b")): the arguments from the last
    // parameter's place on, also none, go into a new array of its element type; only where no overload
    // took the arguments as written, as Java tries this last.
    jMethodPtr best;
    OverloadFit bestFit;
    jMethodPtr tied;
    VarargsArray bestArray;
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jMethodPtr m = pool.Item(i);
        VarargsArray array;
        if (!m || !m->bVarargs || !isJavaMethod(*m) || m->myAttribute == JPrivate || !varargsArrayOf(*m, array)) {
            continue;
        }
        const std::vector<JVarType>& params = m->getParamAsVarType();
        if (params.empty() || args.size() + 1 < params.size() || !isArray(params.back())) continue;
        JVarType element = params.back();
        element.iAryDim = -1;
        element.bByJava = false;
        OverloadFit fit;
        fit.packed = true;
        for (size_t k = 0; k < args.size() && fit.fits; ++k) {
            JVarType given = args[k].VarTyp;
            const JVarType& param = k + 1 < params.size() ? params[k] : element;
            ArgFit one;
            if (!scoreFits(Handler, given, param, false, one, given.Typ == JVariant || args[k].numberOfVariants))
                fit.fits = false;
            else fit.add(one);
        }
        if (!fit.fits) continue;
        if (!best || fit.betterThan(bestFit)) {
            best = m;
            bestFit = fit;
            bestArray = array;
            tied = nullptr;
        } else if (!tied && !bestFit.betterThan(fit) && params != best->getParamAsVarType()) {
            tied = m;
        }
    }
    if (!best) return nullptr;
    if (tied) reportTie(Handler, *best, *tied);
    const std::vector<JVarType>& params = best->getParamAsVarType();
    JVarType element = params.back();
    element.iAryDim = -1;
    element.bByJava = false;
    const size_t fixed = params.size() - 1;
    MethodParam packed;
    openAside(Handler);
    ex_.myPush.pushNum(Handler, static_cast<double>(args.size() - fixed));
    if (bestArray.elementClass.empty()) {
        emit(Handler, NEWARRAY, bestArray.primitiveCode);
    } else {
        emit(Handler, ANEWARRAY, POOL(Handler).addItemClass(bestArray.elementClass));
    }
    for (size_t k = fixed; k < args.size(); ++k) {
        emit(Handler, DUP);
        ex_.myPush.pushNum(Handler, static_cast<double>(k - fixed));
        emitList(Handler, args[k].Asm);
        JVarType from = args[k].VarTyp;
        ex_.myConvert.Convert(Handler, from, element, args[k].narrowing());
        emit(Handler, bestArray.store);
    }
    packed.Asm = closeAside(Handler);
    packed.VarTyp = params.back();
    args.resize(fixed);
    args.push_back(std::move(packed));
    return best;
}

jMethodPtr jExpression_MetCall::chooseLetAccessor(cSrcHandler& Handler, const jMethod& let,
                                                  std::vector<MethodParam>& args) {
    jClassPtr owner = let.OwnerClass();
    jMethodPoolPtr pool = owner ? owner->getMetPoolByHash(getHash(std::string(let.PoolName()))) : nullptr;
    if (!pool) return nullptr;
    auto lets = std::make_shared<jMethodPool>();
    lets->setName(pool->Name());
    int32_t count = 0;
    for (int32_t i = 1; i <= pool->Count(); ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m || !m->isProperty || m->returnTyp() != JVOID) continue;
        if (m->getParamAsVarType().size() != args.size()) continue;
        if (lets->addMethod(m)) ++count;
    }
    if (count == 0) return nullptr;
    if (count == 1) return lets->Item(1);
    // Scored afresh: the choices kept for reuse are filed by their set, and this one is made for the store.
    return chooseFromPool(Handler, lets, args, false);
}

void jExpression_MetCall::readControlArguments(cSrcHandler& Handler, const jMethodPool& pool,
                                               std::vector<MethodParam>& args) {
    const bool refuse = !asksWhatAValueIs(pool);
    for (MethodParam& arg : args) ex_.myConvert.readDefaultValue(Handler, arg.Asm, arg.VarTyp, refuse);
}

bool jExpression_MetCall::isPossibleObject(cSrcHandler& Handler, JVarType& source, const JVarType& target) {
    if (source.Typ == JString && source.iAryDim < 0) source.objRefClass = frameworkClassHash(kClassString);
    if (source.objRefClass == target.objRefClass) return true;
    if (source.Typ == JVariant || source.Typ == JNull) return true;
    if (target.objRefClass == 0) return false;
    if (target.objRefClass == frameworkClassHash(kClassObject) && source.Typ >= JString &&
        source.Typ != JVOID) {
        return true;  // every reference is an Object
    }
    if (source.iAryDim == 0) {
        if (target.iAryDim == 0 && !source.bByJava && !target.bByJava) return true;
        if (target.objRefClass == frameworkClassHash(kClassIVBArray) && !source.bByJava) return true;
    }
    if (source.objRefClass != 0) {
        jClassPtr cls = classByHash(source.objRefClass);
        if (!cls) return false;
        return cls->hash() == target.objRefClass || cls->getClassInterfaces().byHash(target.objRefClass) != nullptr;
    }
    JVarType boxed = ex_.myConvert.convertToBoxed(source);
    if (boxed.Typ == JUndefined) return false;
    jClassPtr targetClass = classByHash(target.objRefClass);
    if (!targetClass) return false;
    if (targetClass->hash() == frameworkClassHash(kClassObject)) return true;
    jMethodPoolPtr ctors = targetClass->getConstructorMethods();
    return ctors && ctors->getHighestBoxingConstructor(true, source.Typ) != nullptr;
}

bool jExpression_MetCall::isClassCompatible(cSrcHandler& Handler, const JVarType& refVar, int32_t proofClassHash) {
    jClassPtr cls = classByHash(refVar.objRefClass);
    if (!cls) return false;
    return cls->hash() == proofClassHash || cls->getClassInterfaces().byHash(proofClassHash) != nullptr;
}

bool jExpression_MetCall::isClassCompatibleString(cSrcHandler& Handler, const jClassPtr& refClass,
                                                  const std::string& proofClass) {
    jClassPtr proof = findClassByName(proofClass);
    if (!refClass || !proof) return false;
    return refClass->hash() == proof->hash() || refClass->getClassInterfaces().byHash(proof->hash()) != nullptr;
}

void jExpression_MetCall::pushParamToMethod(cSrcHandler& Handler, jMethod& method, std::vector<MethodParam>& args,
                                            std::vector<ArrayGivenToJava>* givenArrays) {
    std::vector<JVarType> params = paramTypes(method);
    if (params.size() != args.size()) {
        report(Handler, "INVOKE::SIGNATURE_ERROR", std::string(method.PoolName()));
        return;
    }
    for (size_t k = 0; k < args.size(); ++k) {
        emitList(Handler, args[k].Asm);
        JVarType from = args[k].VarTyp;
        if (args[k].asText) {
            ex_.myConvert.Convert(Handler, from, makeVarType(JString));
            from = makeVarType(JString);
        }
        // A text handed to a Java char is its one letter (a number's text would be read as a number).
        if (from.Typ == JString && !isArray(from) && isJavaMethod(method) && takesJavaChar(method, k)) {
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("letterOf", "(Ljava/lang/String;)C", tr::kRuntimeErrorClass));
            continue;
        }
        // A Java array has one dimension: an array declared with more is refused here, not when it runs.
        if (args[k].declaredDims > 1 && from.iAryDim == 0 && !from.bByJava && params[k].iAryDim == 0 &&
            params[k].bByJava) {
            JVarType element = from;
            element.iAryDim = -1;
            report(Handler, "CONVERSION::JAVA_ARRAY_OF_ONE_DIMENSION", typeDisplayName(element),
                   std::to_string(args[k].declaredDims));
            return;
        }
        // A Java method that takes an array may change it (Arrays.sort): it gets a Java copy of the program's
        // array, and both are kept aside to give the changes back when it returns.
        jMethod* current = METHOD(Handler);
        const bool handedAsCopy = givenArrays && current && from.iAryDim == 0 && !from.bByJava &&
                                  params[k].iAryDim == 0 && params[k].bByJava;
        if (!handedAsCopy) {
            ex_.myConvert.Convert(Handler, from, params[k], args[k].narrowing());
            continue;
        }
        // Kept for the method's whole length: a call among the later arguments may hand over arrays too.
        ArrayGivenToJava given{declareHelperLocal(*current, from), declareHelperLocal(*current, params[k]), {}};
        // What the method put into an array of a class's objects must be of that class when it comes back.
        if (from.Typ == JObject && from.objRefClass != frameworkClassHash(kClassObject)) {
            if (const jClassPtr element = classByHash(from.objRefClass)) {
                given.elementClass = element->CPName();
                std::replace(given.elementClass.begin(), given.elementClass.end(), '/', '.');
            }
        }
        if (!given.array || !given.copy) {
            report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
            return;
        }
        emit(Handler, DUP);
        ex_.myAssign.assignToLocalVar(Handler, given.array);
        if (!ex_.myConvert.Convert(Handler, from, params[k])) return;
        emit(Handler, DUP);
        ex_.myAssign.assignToLocalVar(Handler, given.copy);
        givenArrays->push_back(std::move(given));
    }
}

void jExpression_MetCall::takeBackArrays(cSrcHandler& Handler, const std::vector<ArrayGivenToJava>& givenArrays) {
    for (const ArrayGivenToJava& given : givenArrays) {
        ex_.myPush.pushLocalVar(Handler, given.array);
        ex_.myPush.pushLocalVar(Handler, given.copy);
        if (!given.elementClass.empty()) {
            // (Class.forName of its name: a class constant is no ldc operand in the oldest class files.)
            emit(Handler, LDC_W, POOL(Handler).addItemStringString(given.elementClass));
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("forName", "(Ljava/lang/String;)Ljava/lang/Class;", "java/lang/Class"));
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("takeBack", "(LVBA/IVBArray;Ljava/lang/Object;Ljava/lang/Class;)V",
                                             kClassVBArray));
            continue;
        }
        emit(Handler, INVOKESTATIC,
             POOL(Handler).addItemMethod("takeBack", "(LVBA/IVBArray;Ljava/lang/Object;)V", kClassVBArray));
    }
}

// --- invocation -------------------------------------------------------------------------------

int32_t jExpression_MetCall::getParamCount(jMethod& method) {
    int32_t count = 1;
    for (const JVarType& t : method.getParamAsVarType()) count += tr::slotSize(t.Typ, t.iAryDim);
    return count;
}

namespace {

void invokeStatic(cSrcHandler& Handler, jMethod& method) {
    // System.arraycopy takes the program's arrays in their Java form and gives them back changed, as any
    // Java method that takes an array does: the runtime's procedure of the same parameters does so.
    if (method.isImported && method.CPName() == "arraycopy" && method.OwnerClassHash() == getHash("java/lang/System")) {
        emit(Handler, INVOKESTATIC, POOL(Handler).addItemMethod("arraycopy", method.CPDesc(), kClassVBArray));
        return;
    }
    emit(Handler, INVOKESTATIC, method.CPIndex(POOL(Handler)));
}

}  // namespace

void jExpression_MetCall::InvokeRefMethod(cSrcHandler& Handler, jMethod& method, bool bCallBaseClass) {
    if (bCallBaseClass || method.isConstructor) {
        emit(Handler, INVOKESPECIAL, method.CPIndex(POOL(Handler)));
        return;
    }
    if (method.bStatic) {
        if (reportInterfaceStaticMethod(Handler, method)) return;
        invokeStatic(Handler, method);
        return;
    }
    jClassPtr owner = method.OwnerClass();
    if (!owner) {
        report(Handler, "GLOBAL::UNEXPECTED_ERROR", "Missing class (" + method.CPName() + method.CPDesc() + ")");
        return;
    }
    if (owner->bInterface) {
        emit(Handler, INVOKEINTERFACE, method.CPIndex(POOL(Handler)), getParamCount(method));
        return;
    }
    // A private method of the class itself is reached directly; everything else, Friend methods of
    // other objects included, goes through the object's own class.
    jClassPtr current = CLASS(Handler);
    if (method.myAttribute == JPrivate && current && owner->hash() == current->hash()) {
        emit(Handler, INVOKESPECIAL, method.CPIndex(POOL(Handler)));
        return;
    }
    emit(Handler, INVOKEVIRTUAL, method.CPIndex(POOL(Handler)));
}

namespace {

// The runtime procedures the translator calls for the program (an element's store, a conversion) take
// the values their statement gives; one that takes none of them is the value's fault, told in the
// language's words: the procedure is none the program wrote.
void reportUnfitValue(cSrcHandler& Handler) { report(Handler, "CONVERSION::FAILED"); }

}  // namespace

bool jExpression_MetCall::callMethod4(cSrcHandler& Handler, jMethod& method, bool bCallBaseClass) {
    InvokeRefMethod(Handler, method, bCallBaseClass);
    return true;
}

bool jExpression_MetCall::callMethod3(cSrcHandler& Handler, jMethod& method, std::vector<MethodParam> args,
                                      bool bPushParams, bool bCallBaseClass) {
    if (bPushParams) pushParamToMethod(Handler, method, args);
    InvokeRefMethod(Handler, method, bCallBaseClass);
    return true;
}

bool jExpression_MetCall::callMethod2(cSrcHandler& Handler, const jMethodPoolPtr& pool, std::vector<MethodParam> args,
                                      bool bPushParams) {
    jMethodPtr m = getMethodFromPool(Handler, pool, args, !bPushParams);
    if (!m) {
        report(Handler, "INVOKE::MISSING_METHOD", pool ? std::string(pool->Name()) : std::string());
        return false;
    }
    return callMethod3(Handler, *m, std::move(args), bPushParams, false);
}

bool jExpression_MetCall::callMethod(cSrcHandler& Handler, const jClassPtr& cls, const std::string& name,
                                     std::vector<MethodParam> args, bool bPushParams) {
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
        return false;
    }
    jMethodPoolPtr pool = cls->getMetPoolByHash(getHash(name));
    jMethodPtr m = getMethodFromPool(Handler, pool, args, !bPushParams);
    if (!m) {
        reportUnfitValue(Handler);
        return false;
    }
    return callMethod3(Handler, *m, std::move(args), bPushParams, false);
}

bool jExpression_MetCall::callMethodSingleParam(cSrcHandler& Handler, const std::string& className,
                                                const std::string& name, const JVarType& argType,
                                                JVarType* result) {
    jClassPtr cls = frameworkClass(className);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS", className);
        return false;
    }
    std::vector<MethodParam> args(1);
    args[0].VarTyp = argType;
    jMethodPtr m = getMethodFromPool(Handler, cls->getMetPoolByHash(getHash(name)), args, false);
    if (!m) {
        reportUnfitValue(Handler);
        return false;
    }
    // The one value is on top of the stack: its conversion can still be placed before the call.
    const std::vector<JVarType>& params = m->getParamAsVarType();
    JVarType from = argType;
    if (!params.empty()) {
        const JVarType to = params[0];
        ex_.myConvert.Convert(Handler, from, to);
    }
    InvokeRefMethod(Handler, *m, false);
    if (result) *result = returnType(*m);
    return true;
}

bool jExpression_MetCall::callMethodTwiceParam(cSrcHandler& Handler, const std::string& className,
                                               const std::string& name, const JVarType& t1, const JVarType& t2,
                                               JVarType* result) {
    jClassPtr cls = frameworkClass(className);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS", className);
        return false;
    }
    jMethodPoolPtr pool = cls->getMetPoolByHash(getHash(name));
    // A static method of the two values, or an instance method of the first taking the second.
    std::vector<MethodParam> both(2);
    both[0].VarTyp = t1;
    both[1].VarTyp = t2;
    jMethodPtr m = getMethodFromPool(Handler, pool, both, true);
    if (m && !m->bStatic) m = nullptr;
    if (!m) {
        std::vector<MethodParam> one(1);
        one[0].VarTyp = t2;
        m = getMethodFromPool(Handler, pool, one, true);
        if (m && m->bStatic) m = nullptr;
    }
    if (!m) {
        reportUnfitValue(Handler);
        return false;
    }
    InvokeRefMethod(Handler, *m, false);
    if (result) *result = returnType(*m);
    return true;
}

bool jExpression_MetCall::callMethodNoParam(cSrcHandler& Handler, const std::string& className,
                                            const std::string& name, JVarType* result) {
    jClassPtr cls = frameworkClass(className);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS", className);
        return false;
    }
    jMethodPtr m = cls->getMethodByHash(getHash(name));
    if (!m) {
        reportUnfitValue(Handler);
        return false;
    }
    InvokeRefMethod(Handler, *m, false);
    if (result) *result = returnType(*m);
    return true;
}

JVarType jExpression_MetCall::createInstance(cSrcHandler& Handler, std::vector<MethodParam> args,
                                             const jClassPtr& cls, bool bPushParams) {
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
        return JVarType{};
    }
    jMethodPtr ctor = getMethodFromPool(Handler, cls->getConstructorMethods(), args, !bPushParams);
    if (!ctor) {
        report(Handler, "GLOBAL::MISSING_CONSTRUCTOR", classDisplayName(cls->CPName()));
        return JVarType{};
    }
    return construct(Handler, args, cls, *ctor, bPushParams);
}

JVarType jExpression_MetCall::construct(cSrcHandler& Handler, std::vector<MethodParam>& args, const jClassPtr& cls,
                                        jMethod& ctor, bool bPushParams) {
    emit(Handler, NEW, cls->CPIndex(POOL(Handler)));
    emit(Handler, DUP);
    if (bPushParams) pushParamToMethod(Handler, ctor, args);
    emit(Handler, INVOKESPECIAL, ctor.CPIndex(POOL(Handler)));
    return makeVarType(JObject, cls->hash());
}

bool jExpression_MetCall::stepConstructor(cSrcHandler& Handler, const JVarType& type) {
    jClassPtr cls = classByHash(type.objRefClass);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CONSTRUCTOR_UNKNOWN");
        return false;
    }
    if (cls->bInterface) {
        report(Handler, "GLOBAL::NEW_OF_INTERFACE", classDisplayName(cls->CPName()));
        return false;
    }
    // The editor's parameter tip right after the class name ("New D(" or "New D "): its constructors.
    cSrc& src = SRC(Handler);
    jMethodPoolPtr ctors = cls->getConstructorMethods();
    if (ctors && src.isWatchPoint(false, true, 1) && Handler.SourceFile &&
        !Handler.SourceFile->codeAssist().MethodPoolClass) {
        Handler.SourceFile->codeAssist().MethodPoolClass = ctors;
        ctors->ParamID = 0;
    }
    std::vector<MethodParam> args = getMethodParam(Handler, true);
    claimArgumentTip(Handler, ctors);
    jMethodPtr ctor = getMethodFromPool(Handler, ctors, args, false);
    if (!ctor) {
        report(Handler, "GLOBAL::MISSING_CONSTRUCTOR", classDisplayName(cls->CPName()));
        return false;
    }
    // The new object is the receiver of its constructor: a protected one is out of reach outside its
    // package even for a subclass (the JVM refuses such code when it runs).
    if (!checkMemberReachable(Handler, ctor->myAttribute, cls.get(), "New", cls.get())) return false;
    return construct(Handler, args, cls, *ctor, true).Typ == JObject;
}

void recordMemberListClass(cSrcHandler& Handler, int32_t classHash) {
    if (classHash == 0 || !Handler.SourceFile) return;
    if (SRC(Handler).isWatchPoint(false, true, 0)) Handler.SourceFile->codeAssist().PropertyListClass = classHash;
}

void jExpression_MetCall::claimArgumentTip(cSrcHandler& Handler, const jMethodPoolPtr& pool) {
    if (!Handler.SourceFile) return;
    // The innermost call whose arguments hold the watch position claims it first.
    CodeAssistFindings& assist = Handler.SourceFile->codeAssist();
    if (assist.MethodPoolClassParamID > 0 && !assist.MethodPoolClass && pool) {
        assist.MethodPoolClass = pool;
        pool->ParamID = assist.MethodPoolClassParamID - 1;
    }
    assist.MethodPoolClassParamID = 0;
}

// --- a call written in the source ---------------------------------------------------------------

JVarType jExpression_MetCall::stepNext(cSrcHandler& Handler, JVarType refVar, bool clipDuty, bool statement) {
    cSrc& src = SRC(Handler);
    if (refVar.Typ != JUndefined && isArray(refVar) && refVar.iInternType != StaticClassMember) {
        report(Handler, "GLOBAL::UNEXPECTED_ARRAY");
        return JVarType{};
    }
    if (refVar.Typ == JUndefined && !src.isClass()) return JVarType{};
    const std::string word = src.getWord();
    // A class name before a dot wins over a static method of an imported class of the same name
    // (java/time/Clock.system must not hide System.out).
    if (refVar.Typ == JUndefined && src.getKeyWordByOffset(1) == BK_V_DOT) {
        ReturnFindMet peek = findMetHash(Handler, src.getHashKey(), refVar);
        if (!peek.Met || (peek.Location == LOCATION_STATICMethod && peek.Met->isImported())) {
            jClassPtr cls = findClassByName(word);
            if (!cls) cls = frameworkModule(word);
            // "VBA." names the framework's library: VBA.Len or VBA.Strings.Len is Len, VBA.Math.Sqr is Sqr.
            if (!cls && equalsNoCase(word, "VBA")) {
                src.reduceWord(2);
                if (src.getKeyWordByOffset(1) == BK_V_DOT) cls = frameworkModuleQualified(src.getWord());
                if (!cls) return ex_.myPush.stepSimple(Handler, JVarType{}, false, clipDuty);
            }
            if (cls) {
                // The member list after "String." or "C.": the members of the class named before the dot.
                src.reduceWord(1);
                recordMemberListClass(Handler, cls->hash());
                src.reduceWord(1);
                JVarType receiver = makeVarType(JObject, cls->hash());
                receiver.iInternType = StaticClassMember;
                receiver.iAryDim = 0;
                return ex_.myPush.stepSimple(Handler, receiver, false, clipDuty);
            }
        }
    }
    // A classic statement that only a static method of a Java class matches by name ("Load Form2" and
    // java.lang.System.load) is named as the statement; a procedure of the program's own is called.
    if (statement && refVar.Typ == JUndefined) {
        if (const std::string classicStatement = classic::statementOfUndeclaredName(src); !classicStatement.empty()) {
            const ReturnFindMet peek = findPool(Handler, src.getHashKey(), refVar);
            if (peek.Met && peek.Location == LOCATION_STATICMethod && peek.Met->isImported()) {
                report(Handler, "GLOBAL::UNSUPPORTED_STATEMENT", classicStatement);
                return JVarType{};
            }
        }
    }
    ReturnFindMet found = findMetAtCursor(Handler, refVar);
    if (!found.Met) {
        if (refVar.Typ == JUndefined && src.getHashKey() == getHash("stop")) {
            emit(Handler, OWNCODE_STOP);
            src.reduceWord(1);
            return makeVarType(JVOID);
        }
        // A member its class does not declare, on a Variant or a plain Object: found when it runs.
        if (byname::isLateBoundReceiver(refVar)) return byname::stepNextByVariant(ex_, Handler, refVar, clipDuty);
        // java.lang.Math.max(1, 2): no new Variant named java, whose member would be error 91.
        if (refVar.Typ == JUndefined && src.getKeyWordByOffset(1) == BK_V_DOT && reportJavaClassNamedWithPackage(src))
            return JVarType{};
        jMethod* m = METHOD(Handler);
        jClassPtr cls = CLASS(Handler);
        if (!m || refVar.objRefClass != 0 || refVar.Typ != JUndefined) {
            // A CommandButton's Value, which classic Visual Basic sets to True to click the button.
            if (equalsNoCase(word, "Value") && refVar.Typ == JObject &&
                isClassCompatibleString(Handler, classByHash(refVar.objRefClass), "VB#CommandButton")) {
                const classic::ButtonClick click = classic::buttonClickAt(src);
                if (!click.button.empty()) {
                    report(Handler, "GLOBAL::UNSUPPORTED_BUTTON_VALUE", click.button, click.click);
                    return JVarType{};
                }
            }
            report(Handler, "INVOKE::MISSING_METHOD", word);
            return JVarType{};
        }
        // Classic's command line, line number and text of an error and constants of what the language lacks
        // (Command$, Erl, Error$, vbHourglass): what to write instead, where an undeclared name would be an empty Variant (or not
        // declared).
        if (const std::string refusal = classic::classicFunctionRefusalAt(src); !refusal.empty()) {
            report(Handler, refusal, std::string(src.getWrittenWord()));
            return JVarType{};
        }
        // A name that begins a call statement or takes an argument list is called: nothing declares a
        // procedure of that name (a Variant made of it could not be called, and the "(" would be
        // misread as the end of the list around it).
        if (statement || src.getKeyWordByOffset(1) == BK_V_CLIP_L) {
            // A classic statement the program does not declare a procedure for ("Open", "GoSub" ...).
            if (const std::string classicStatement = classic::statementOfUndeclaredName(src);
                statement && !classicStatement.empty()) {
                report(Handler, "GLOBAL::UNSUPPORTED_STATEMENT", classicStatement);
                return JVarType{};
            }
            report(Handler, "INVOKE::MISSING_METHOD", word);
            return JVarType{};
        }
        // Classic's App object (App.Title, App.Path): nothing here holds what it names, and an undeclared
        // Variant of that name would fail only when the program runs.
        if (equalsNoCase(word, "App") && src.getKeyWordByOffset(1) == BK_V_DOT) {
            report(Handler, "GLOBAL::UNSUPPORTED_APP_OBJECT");
            return JVarType{};
        }
        // The constant whose value is being made is no value yet: Const A = A + 1 (declared, also under
        // Option Explicit).
        if (const jVariablePtr made = m->getVarByName(word); made && made->bConst && made->bCreateInProcess) {
            report(Handler, "GLOBAL::CONSTANT_OF_ITSELF", made->CPName());
            return JVarType{};
        }
        // The user wrote a name that nothing declares: say which, as every other undeclared use does.
        if (cls && cls->bOptionExplicit) {
            report(Handler, "GLOBAL::MISSING_VAR", word);
            return JVarType{};
        }
        // An undeclared name is a Variant local of that name.
        jVariablePtr var = declareNamedLocal(*m, makeVarType(JVariant, frameworkClassHash(kClassVariant)), word);
        if (!var) {
            report(Handler, "GLOBAL::UNEXPECTED_INSTRUCTION");
            return JVarType{};
        }
        src.reduceWord(1);
        ex_.myPush.pushLocalVar(Handler, var);
        return var->getVarStruct();
    }
    // The editor's parameter tip: the overload set whose name the caret follows.
    const bool watchAtName = src.isWatchPoint(false, true, 1);
    if (watchAtName && Handler.SourceFile && !Handler.SourceFile->codeAssist().MethodPoolClass) {
        Handler.SourceFile->codeAssist().MethodPoolClass = found.Met;
        found.Met->ParamID = 0;
    }
    const bool oneVariable = argumentIsOneVariable(src);
    const std::string unloadCall =
        statement && refVar.Typ == JUndefined && equalsNoCase(word, "Unload") ? classic::unloadCallAt(src) : std::string();
    std::vector<MethodParam> args = getMethodParam(Handler, clipDuty);
    claimArgumentTip(Handler, found.Met);
    if (isLanguageFunction(*found.Met)) readControlArguments(Handler, *found.Met, args);
    jMethodPtr method = getMethodFromPool(Handler, found.Met, args, false);
    if (method && oneVariable && args.size() == 1 && isRuntimeTextFunction(*method, "Len")) {
        // Len of a variable that is no text is the size of its type, not the length of its text.
        if (const int32_t size = sizeOfVariable(args[0].VarTyp); size > 0) {
            emit(Handler, BIPUSH, size);
            return makeVarType(JInteger);
        }
    }
    if (jClass* own = CLASSREF(Handler); method && own && own->bOptionTextCompare) {
        if (jMethodPtr text = textCompareForm(*method)) method = text;
    }
    if (!method || method->isProperty) {
        // The member list after a call whose arguments fit no overload: when only one overload returns
        // an object, what the user meant is plain enough to list its class.
        if (!method) {
            const int32_t meant = soleObjectResultClass(*found.Met);
            if (meant != 0 && src.getKeyWord() != BK_V_COMMA) recordMemberListClass(Handler, meant);
        }
        // The overload choice passes over Private procedures of other classes: name the one meant.
        jClass* from = CLASSREF(Handler);
        for (int32_t i = 1; !method && i <= found.Met->Count(); ++i) {
            jMethodPtr m = found.Met->Item(i);
            jClassPtr owner = m ? m->OwnerClass() : nullptr;
            if (!m || m->isProperty || m->myAttribute != JPrivate || !owner || !from || owner->hash() == from->hash() ||
                m->getParamAsVarType().size() != args.size())
                continue;
            report(Handler, "GLOBAL::PRIVATE_MEMBER", m->CPName(), owner->CPName());
            return JVarType{};
        }
        if (!method && reportArrayForVariant(Handler, *found.Met, args)) return JVarType{};
        if (!method && reportArgumentCount(Handler, *found.Met, args.size())) return JVarType{};
        if (!method && reportArrayWithoutJavaForm(Handler, *found.Met, args)) return JVarType{};
        // "Unload Me" in a form, whose own Unload takes no form: classic Visual Basic's statement.
        if (!method && !unloadCall.empty() && args.size() == 1) {
            report(Handler, "GLOBAL::UNSUPPORTED_UNLOAD", unloadCall);
            return JVarType{};
        }
        report(Handler, "INVOKE::MISSING_METHOD", std::string(found.Met->Name()));
        return JVarType{};
    }
    {
        const bool objectReceiver = found.Location == LOCATION_REFMethod && refVar.iInternType != StaticClassMember &&
                                    refVar.iInternType != BaseClassVar;
        jClassPtr receiver = objectReceiver ? classByHash(refVar.objRefClass) : nullptr;
        jClassPtr owner = method->OwnerClass();
        if (!checkMemberReachable(Handler, method->myAttribute, owner.get(), method->CPName(), receiver.get()))
            return JVarType{};
    }
    FIND_METLOCATION location = found.Location;
    if (method->bStatic) {
        location = LOCATION_STATICMethod;
        if (reportInterfaceStaticMethod(Handler, *method)) return JVarType{};
        if (refVar.Typ != JUndefined && refVar.iInternType != StaticClassMember) {
            jClassPtr rc = classByHash(refVar.objRefClass);
            report(Handler, "INVOKE::STATICMETHOD_USE_CLASSNAME",
                   (rc ? rc->CPName() : std::string()) + "." + method->CPName());
            return JVarType{};
        }
    }
    if (location == LOCATION_REFMethod && refVar.iInternType == StaticClassMember) {
        reportInstanceMemberByClassName(Handler, refVar.objRefClass, method->CPName());
        return returnType(*method);
    }
    if (location == LOCATION_OWNMethod) emit(Handler, ALOAD_0);
    std::vector<ArrayGivenToJava> givenArrays;
    pushParamToMethod(Handler, *method, args, isJavaMethod(*method) ? &givenArrays : nullptr);
    JVarType result = returnType(*method);
    // The member list after "x.GetSelf().": the class of what the call returns.
    if (src.getKeyWord() != BK_V_COMMA) {
        const JVarType object = getObjectVarType(result);
        if (object.Typ != JUndefined) recordMemberListClass(Handler, object.objRefClass);
    }
    switch (location) {
    case LOCATION_STATICMethod: invokeStatic(Handler, *method); break;
    case LOCATION_OWNMethod: InvokeRefMethod(Handler, *method, false); break;
    case LOCATION_REFMethod: InvokeRefMethod(Handler, *method, refVar.iInternType == BaseClassVar); break;
    default: break;
    }
    takeBackArrays(Handler, givenArrays);
    return result;
}

}  // namespace zantro
