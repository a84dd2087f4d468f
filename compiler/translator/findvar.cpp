// Identifier resolution: what the name at the cursor denotes and how its value is loaded.
#include <cctype>

#include "classfile/registry.h"
#include "compiler/context/keywords.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/casecorrection.h"
#include "compiler/context/vartypes.h"
#include "foundation/controls.h"
#include "foundation/strings.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/instantiate.h"
#include "compiler/translator/memberorder.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/with_state.h"

namespace zantro {

namespace {

bool isPropertyLocation(FIND_LOCATION l) {
    return l == LOCATION_STATICPROPERTY || l == LOCATION_OWNPROPERTY || l == LOCATION_REFPROPERTY;
}

bool usable(const jVariablePtr& v) { return v && !v->bCreateInProcess; }

// A member field the build can write a reference to: one of the project, or one read from a class file
// whose declaring class the build knows (a reference through the using class would not exist at run
// time; a field the using class inherits is found through it, and needs no such care).
bool referable(const jVariablePtr& field) { return usable(field) && (!field->isByBinary() || field->OwnerClass()); }

// Whether a Java class's static fields may be meant by a name alone: those of the framework's modules
// (vbRed, vbCrLf: the language's own constants) and of a class an Import line of the program names.
// Every other class the build reads (Integer's MAX_VALUE, Math's PI, the constants of the Java
// interfaces the framework's classes carry) is reached through its name only.
bool staticsNamedAlone(const jClassPtr& owner, jClassRegistry& reg) {
    if (!owner) return false;
    if (!owner->bInterface && frameworkModule(owner->CPNameSimple()) == owner) return true;
    const int32_t hash = owner->hash();
    for (const jClassPtr& cls : reg.getProjectClasses().items()) {
        if (!cls) continue;
        for (int32_t imported : cls->importedByName) {
            if (imported == hash) return true;
        }
    }
    return false;
}

// The static field a name alone means among the project's and the class path's: one of the project, or
// one of a class whose statics are named alone (above).
jVariablePtr staticFieldNamedAlone(jClassRegistry& reg, int32_t hash) {
    jVariablePtr field = reg.getStaticFieldByHash(hash);
    if (!usable(field)) return nullptr;
    if (!field->isByBinary()) return field;
    if (staticsNamedAlone(field->OwnerClass(), reg)) return field;
    // Another class of the same field name may be one the program imported by name.
    for (const jClassPtr& cls : reg.getProjectClasses().items()) {
        if (!cls) continue;
        for (int32_t imported : cls->importedByName) {
            jClassPtr importedClass = classByHash(imported);
            jVariablePtr own = importedClass ? importedClass->getFieldByHash(hash) : nullptr;
            if (usable(own) && own->bStatic && own->myAttribute == JPublic && own->OwnerClass()) return own;
        }
    }
    return nullptr;
}

// Whether the class that reads a name, or a module of the program, declares a procedure of that name.
bool programProcedureNamed(jClass* cls, jClassRegistry& reg, int32_t hash) {
    if (cls && nearestMethods(*cls, hash, Standing::Own, true)) return true;
    // Another module's procedure counts where the reader may call it.
    jMethodPoolPtr module = reg.getStaticMethods().byHash(hash);
    for (int32_t i = 1; module && i <= module->Count(); ++i) {
        jMethodPtr m = module->Item(i);
        if (m && !m->isImported && m->myAttribute != JPrivate) return true;
    }
    return false;
}

// Err, the error the procedure's handler caught, and Base, the parent class's view of the object, where
// the program names no procedure so; nullptr for any other name.
jVariablePtr hiddenOfTheProcedure(jMethod* m, jClass* cls, jClassRegistry* reg, int32_t hash) {
    static const int32_t kErrHash = getHash("Err");
    static const int32_t kBaseHash = getHash("Base");
    if (!m || (hash != kErrHash && hash != kBaseHash) || (reg && programProcedureNamed(cls, *reg, hash))) return nullptr;
    jVariablePtr hidden = hash == kErrHash ? m->exceptionVar() : m->getBaseVarByHash(hash);
    return usable(hidden) ? hidden : nullptr;
}

std::string packageOf(jClass& cls) {
    const std::string& name = cls.CPName();
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Whether `cls` is `base` or derives from it (a chain longer than any the declaration pass accepts
// counts as no).
bool derivesFrom(jClass* cls, jClass* base) {
    constexpr int kMaxLevels = 1000;
    jClassPtr keep;
    for (int level = 0; cls && level < kMaxLevels; ++level) {
        if (cls == base || cls->hash() == base->hash()) return true;
        keep = cls->SuperClass();
        cls = keep.get();
    }
    return false;
}

// Whether `record` is a Type declared in the source of `owner`: its members may use what the declaring
// class keeps to itself (the bounds of a member array may be its Private constants).
bool isRecordOf(const jClass& record, const jClass& owner) {
    return record.bTypeClass && !owner.bTypeClass && record.Owner && record.Owner == owner.Owner;
}

// The member a found name uses: the accessor a property is read or written through, else the variable.
struct UsedMember {
    jAttributeTypes attribute = JPublic;
    jClassPtr owner;
    std::string name;
};

UsedMember usedMember(const ReturnFindVar& r, bool written) {
    UsedMember used;
    if (isPropertyLocation(r.Location)) {
        jMethodPtr accessor = written ? r.Param.PropLet : r.Param.PropGet;
        if (!accessor) accessor = written ? r.Param.PropGet : r.Param.PropLet;
        if (!accessor) return used;
        used.attribute = accessor->myAttribute;
        used.owner = accessor->OwnerClass();
        used.name = std::string(accessor->PoolName());
    } else if (r.var && r.Location != LOCATION_LOCALVAR) {
        used.attribute = r.var->myAttribute;
        used.owner = r.var->OwnerClass();
        used.name = r.var->CPName();
    }
    return used;
}

// Reports a found member the JVM would refuse this class (not written as code that fails at run
// time); `written`: the name is the target of an assignment, so a property is used through its Let.
bool reachable(cSrcHandler& Handler, const JVarType& refVarTyp, const ReturnFindVar& r, bool written) {
    const UsedMember used = usedMember(r, written);
    const bool objectReceiver = refVarTyp.Typ != JUndefined && refVarTyp.iInternType != StaticClassMember &&
                                refVarTyp.iInternType != BaseClassVar;
    jClassPtr receiver = objectReceiver ? classByHash(refVarTyp.objRefClass) : nullptr;
    return checkMemberReachable(Handler, used.attribute, used.owner.get(), used.name, receiver.get());
}

}  // namespace

bool memberReachable(jAttributeTypes attribute, jClass* owner, jClass* from, jClass* receiver) {
    if (attribute == JPublic || !owner || !from) return true;
    if (owner == from || owner->hash() == from->hash()) return true;
    if (isRecordOf(*from, *owner)) return true;
    // An Enum block is a class of its own, kept with the source that declares it.
    if (owner->bEnumClass && owner->Owner && owner->Owner == from->Owner) return true;
    if (attribute == JPrivate) return false;
    if (packageOf(*owner) == packageOf(*from)) return true;
    if (attribute != JFriend || !derivesFrom(from, owner)) return false;
    return !receiver || derivesFrom(receiver, from);
}

bool checkMemberReachable(cSrcHandler& Handler, jAttributeTypes attribute, jClass* owner, const std::string& name,
                          jClass* receiver) {
    jClass* from = CLASSREF(Handler);
    if (memberReachable(attribute, owner, from, receiver)) return true;
    std::string ownerName = owner->CPName();
    // A Private Enum's member is the declaring class's: the message names that class.
    if (owner->bEnumClass && owner->Owner) {
        if (jClassRegistry* reg = currentRegistry()) {
            for (const jClassPtr& cls : reg->getProjectClasses().items()) {
                if (cls && cls->Owner == owner->Owner && !cls->bEnumClass && !cls->bTypeClass) {
                    ownerName = cls->CPName();
                    break;
                }
            }
        }
    }
    report(Handler, attribute == JPrivate ? "GLOBAL::PRIVATE_MEMBER" : "GLOBAL::HIDDEN_MEMBER", name,
           classDisplayName(ownerName));
    return false;
}

void reportInstanceMemberByClassName(cSrcHandler& Handler, int32_t classHash, const std::string& member) {
    jClassPtr cls = classByHash(classHash);
    const std::string name = cls ? cls->CPNameSimple() : std::string();
    // The object in the example is named after the class: "Dim f As New Form2 ... f.Show".
    const char letter = name.empty() ? 'x' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    const std::string object(1, letter);
    report(Handler, "GLOBAL::EXPECTED_STATIC_METHOD", name, member, object);
}

// Whether a variable found by name stays the candidate when the name is followed by "(".
bool jExpression_FindVar::keepCandidate(cSrcHandler& Handler, const jVariablePtr& var, bool bSearchForRealArray) {
    cSrc& src = SRC(Handler);
    if (var->iAryDim() != -1 || src.getKeyWordByOffset(1) != BK_V_CLIP_L) return true;
    // A Variant may hold an array: a Variant followed by "(" is indexed, unless a procedure of that
    // name is what the "(" belongs to.
    if (var->Typ() == JVariant) {
        if (bSearchForRealArray) return false;
        jClass* cls = CLASSREF(Handler);
        jMethodPoolPtr pool = cls ? cls->getMetPoolByHashChecked(src.getHashKey()) : nullptr;
        return !(pool && pool->isMethodWithParamAvail());
    }
    return false;  // a scalar followed by "(" is no use of this variable: a call, or an error
}

void jExpression_FindVar::compileIndexList(cSrcHandler& Handler, ReturnFindVar& r) {
    cSrc& src = SRC(Handler);
    while (true) {
        MethodParam p;
        openAside(Handler);
        p.VarTyp = ex_.myCalcExp.stepNext(Handler);
        p.Asm = closeAside(Handler);
        r.AryParamAsm.push_back(std::move(p));
        r.iAryParamCount = static_cast<int32_t>(r.AryParamAsm.size());
        if (src.isWatchPoint(false, true, 0)) {
            if (jClassSource* source = Handler.SourceFile.get()) {
                source->codeAssist().FoundArrayIndex = r.iAryParamCount;
                if (r.var) source->codeAssist().FoundArrayName = r.var->CPName();
                else if (r.Param.PropGet) source->codeAssist().FoundArrayName = r.Param.PropGet->CPName();
                else if (r.Param.PropLet) source->codeAssist().FoundArrayName = r.Param.PropLet->CPName();
            }
        }
        if (src.getKeyWord() != BK_V_COMMA) break;
        src.reduceWord(1);
    }
}

ReturnFindVar jExpression_FindVar::searchScopes(cSrcHandler& Handler, const JVarType& refVarTyp, bool refPushed,
                                                bool bSearchForRealArray, int32_t hash, bool& handled) {
    cSrc& src = SRC(Handler);
    ReturnFindVar r;
    handled = false;
    if (refVarTyp.Typ != JUndefined) {
        if (refVarTyp.objRefClass == 0) {
            if (refVarTyp.Typ == JObject) report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
            else if (refVarTyp.Typ != JVariant) report(Handler, "GLOBAL::EXPECTED_CLASS");
            handled = true;
            return r;
        }
        // An array's class is that of its elements, but the array itself would receive the member: that is
        // no member of it (the caller reports the array).
        if (refVarTyp.iAryDim >= 0 && refVarTyp.iInternType != StaticClassMember) return r;
        // A Variant's fields and properties are those of the value it holds, read when the program runs.
        if (refVarTyp.Typ == JVariant && byname::isLateBoundReceiver(refVarTyp)) return r;
        jClassPtr cls = classByHash(refVarTyp.objRefClass);
        if (!cls) {
            report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
            handled = true;
            return r;
        }
        // A CommandButton's Value is only read where the button is read as a value: named, it is classic's
        // way to click the button, which the caller refuses with advice.
        if (hash == getHash("value") && ex_.myMetCall.isClassCompatibleString(Handler, cls, "VB#CommandButton")) return r;
        ReturnProperty prop = cls->getPropertyByHash(hash);
        if (prop.bFound) {
            r.Param = prop;
            r.Location = LOCATION_REFPROPERTY;
            // A module's property, named through the module's name: a module has no objects.
            const jMethodPtr& accessor = prop.PropGet ? prop.PropGet : prop.PropLet;
            if (refVarTyp.iInternType == StaticClassMember && accessor && accessor->bStatic)
                r.Location = LOCATION_STATICPROPERTY;
        } else {
            jVariablePtr field = cls->getFieldByHash(hash);
            if (!usable(field)) field = cls->getInterfaceConstantByHash(hash);
            if (!referable(field)) return r;
            // A field the class has from Java steps aside for a procedure the class declares or classic's
            // member of that name (Me.dEFAULT_CURSOR(1) of a form's own Sub is no read of the window's
            // DEFAULT_CURSOR).
            if (standingOf(*field) == Standing::Java && nearestMethods(*cls, hash, Standing::Classic, true)) return r;
            r.var = field;
            if (field->bStatic) {
                r.Location = LOCATION_STATICFIELD;
                if (refPushed && refVarTyp.iInternType != StaticClassMember) emit(Handler, POP);
            } else {
                r.Location = LOCATION_REFFIELD;
            }
        }
        r.Param.PropRefBase = refVarTyp.iInternType == BaseClassVar;
        return r;
    }
    // "set = x" in Function set: the result of a procedure named by a keyword is given by that name.
    if (!src.isPossibleVar() && !(isProcedureNameKeyword(src.getKeyWord()) && src.getKeyWordByOffset(1) == BK_V_EQUAL)) {
        return r;
    }
    jMethod* m = METHOD(Handler);
    jClass* cls = CLASSREF(Handler);
    const bool inStaticMethod = m && m->bStatic;
    if (m) {
        jVariablePtr local = m->getVarByHash(hash);
        if (usable(local) && keepCandidate(Handler, local, bSearchForRealArray)) {
            r.var = local;
            r.Location = LOCATION_LOCALVAR;
            return r;
        }
        jVariablePtr staticLocal = m->getStaticVarByHash(hash);
        if (usable(staticLocal) && keepCandidate(Handler, staticLocal, bSearchForRealArray)) {
            r.var = staticLocal;
            r.Location = inStaticMethod ? LOCATION_STATICFIELD : LOCATION_OWNFIELD;
            return r;
        }
    }
    jVariablePtr inheritedFromJava;
    if (cls) {
        ReturnProperty prop = cls->getPropertyByHash(hash);
        if (prop.bFound) {
            // A property with only a Let is given values by its name alone; reading it is refused once
            // its arguments are read (findVar).
            const jMethodPtr& accessor = prop.PropGet ? prop.PropGet : prop.PropLet;
            if (!accessor) {
                handled = true;
                return r;
            }
            if (prop.PropGet) r.var = prop.PropGet->myReturnValue();
            r.Param = prop;
            r.Location = accessor->bStatic ? LOCATION_STATICPROPERTY : LOCATION_OWNPROPERTY;
            return r;
        }
        jVariablePtr field = cls->getFieldByHash(hash);
        // A field the class inherits from Java comes after the modules' Public names (below).
        if (usable(field) && standingOf(*field) == Standing::Java) {
            inheritedFromJava = field;
            field = nullptr;
        }
        if (usable(field) && keepCandidate(Handler, field, bSearchForRealArray)) {
            if (field->bStatic) {
                r.var = field;
                r.Location = LOCATION_STATICFIELD;
                return r;
            }
            if (inStaticMethod) {
                handled = true;
                return r;
            }
            r.var = field;
            r.Location = LOCATION_OWNFIELD;
            return r;
        }
    }
    jClassRegistry* reg = currentRegistry();
    // A Type's members may use the static fields of the class that declares it, its Private constants
    // too (the bounds of a member array).
    if (cls && cls->bTypeClass && cls->Owner && reg) {
        for (const jClassPtr& declaring : reg->getProjectClasses().items()) {
            if (!declaring || !isRecordOf(*cls, *declaring) || declaring->bEnumClass) continue;
            jVariablePtr field = declaring->getFieldByHash(hash);
            if (!usable(field) || !keepCandidate(Handler, field, bSearchForRealArray)) continue;
            std::pair<int32_t, int32_t> valueAt;
            const bool constantOfEachObject = !field->bStatic && field->bConst && field->valueCursor(valueAt);
            if (!field->bStatic && !constantOfEachObject) continue;
            r.var = field;
            r.Location = LOCATION_STATICFIELD;
            r.valueReadAgain = constantOfEachObject;
            return r;
        }
    }
    if (reg) {
        jVariablePtr field = staticFieldNamedAlone(*reg, hash);
        // A class named before a dot wins over a Java constant of an imported class that is only spelt
        // alike: Short.MAX_VALUE is not Calendar's SHORT.
        if (field && field->isByBinary() && src.getKeyWordByOffset(1) == BK_V_DOT &&
            (findClassByName(src.getWordView()) || frameworkModule(src.getWordView()))) {
            field = nullptr;
        }
        // Err and Base come after the program's own names but before a constant of an imported class
        // spelt alike (System.err, once System is imported).
        if (!field || field->isByBinary()) {
            if (jVariablePtr hidden = hiddenOfTheProcedure(m, cls, reg, hash)) {
                r.var = hidden;
                r.Location = LOCATION_LOCALVAR;
                return r;
            }
        }
        // A procedure the program names so is its own, before any constant of the framework or of an
        // imported class that is spelt alike (Function vbCenter).
        if (field && field->isByBinary() && programProcedureNamed(cls, *reg, hash)) field = nullptr;
        if (field && keepCandidate(Handler, field, bSearchForRealArray)) {
            r.var = field;
            r.Location = LOCATION_STATICFIELD;
            return r;
        }
        ReturnProperty prop = reg->getStaticPropertyByHash(hash);
        if (prop.bFound) {
            r.Param = prop;
            r.Location = LOCATION_STATICPROPERTY;
            return r;
        }
    }
    // What the class inherits from Java, where no module's procedure has the name either.
    if (inheritedFromJava && !(reg && programProcedureNamed(cls, *reg, hash)) &&
        keepCandidate(Handler, inheritedFromJava, bSearchForRealArray)) {
        if (!inheritedFromJava->bStatic && inStaticMethod) {
            handled = true;
            return r;
        }
        r.var = inheritedFromJava;
        r.Location = inheritedFromJava->bStatic ? LOCATION_STATICFIELD : LOCATION_OWNFIELD;
        return r;
    }
    if (jVariablePtr hidden = hiddenOfTheProcedure(m, cls, reg, hash)) {
        r.var = hidden;
        r.Location = LOCATION_LOCALVAR;
    }
    return r;
}

ReturnFindVar jExpression_FindVar::findVar(cSrcHandler& Handler, const JVarType& refVarTyp, bool refPushed,
                                           bool bHandleArrayParam, bool bSearchForRealArray, bool bCallFromAssign,
                                           bool bSetStatement) {
    cSrc& src = SRC(Handler);
    if (src.getKeyWord() == BK_V_DOT) {
        if (refVarTyp.Typ != JUndefined) return {};
        jMethod* m = METHOD(Handler);
        const WithState* with = m ? currentWith(*m) : nullptr;
        return with ? withTargetOnLine(*with, src.RealLineIndex() + 1) : ReturnFindVar{};
    }
    bool handled = false;
    ReturnFindVar r = searchScopes(Handler, refVarTyp, refPushed, bSearchForRealArray, src.getHashKey(), handled);
    // "n&" names the variable n declared as a Long ("Dim n&" or "Dim n As Long"); a suffix that
    // contradicts the declared type names no variable.
    const std::string_view word = src.getWordView();
    const JVariableTypes suffixType = typeOfNameSuffix(word);
    if (r.Location == LOCATION_NOTFOUND && !handled && suffixType != JUndefined) {
        r = searchScopes(Handler, refVarTyp, refPushed, bSearchForRealArray,
                         getHash(word.substr(0, word.size() - 1)), handled);
        if (r.var && r.var->Typ() != suffixType) r = ReturnFindVar{};
    }
    // A Variant followed by "(" is indexed only when no real array of that name lies in a later scope.
    if (!bSearchForRealArray && r.var && r.var->iAryDim() == -1 && r.var->Typ() == JVariant &&
        src.getKeyWordByOffset(1) == BK_V_CLIP_L) {
        bool realHandled = false;
        ReturnFindVar real = searchScopes(Handler, refVarTyp, refPushed, true, src.getHashKey(), realHandled);
        if (real.Location != LOCATION_NOTFOUND) r = real;
    }
    if (r.Location == LOCATION_NOTFOUND) return {};
    // Whether an indexed property is read or written shows only after its arguments: it is checked there.
    const bool property = isPropertyLocation(r.Location);
    if (!property && !reachable(Handler, refVarTyp, r, false)) return {};
    // A Private field a record of its class reads is written without "private": the JVM lets only the
    // class itself read a private field.
    if (!property && r.var && r.var->myAttribute == JPrivate && r.Location == LOCATION_STATICFIELD &&
        !r.valueReadAgain) {
        jClass* from = CLASSREF(Handler);
        jClassPtr owner = r.var->OwnerClass();
        if (from && owner && isRecordOf(*from, *owner)) r.var->bReadByRecord = true;
    }
    if (refVarTyp.iInternType == StaticClassMember &&
        (r.Location == LOCATION_REFFIELD || r.Location == LOCATION_REFPROPERTY)) {
        reportInstanceMemberByClassName(Handler, refVarTyp.objRefClass, usedMember(r, false).name);
    }
    const bool followedByParen = src.getKeyWordByOffset(1) == BK_V_CLIP_L;
    // c.Ten() reads a property without parameters as c.Ten does; c.Ten(1) is no read of it.
    const bool emptyBrackets = followedByParen && src.getKeyWordByOffset(2) == BK_V_CLIP_R;
    if (followedByParen && isPropertyLocation(r.Location) && !r.Param.PropParam && !emptyBrackets) return {};
    // A Variant may hold an array and is indexed like one; other scalars are no arrays.
    if (followedByParen && r.var && !isPropertyLocation(r.Location) && r.var->iAryDim() == -1 &&
        r.var->Typ() != JVariant) {
        return {};
    }
    // Go to definition: what the name at the position denotes, before the name is consumed.
    if (src.isWatchPoint(false, true, 0)) {
        if (jClassSource* source = Handler.SourceFile.get()) {
            source->codeAssist().FindVariable = r.var;
            source->codeAssist().FindPropertyLet = r.Param.PropLet;
            source->codeAssist().FindPropertyGet = r.Param.PropGet;
        }
    }
    src.reduceWord(1);
    // The written name, for the case correction once the record is complete.
    const int32_t nameOffset = src.getWordOffset(-1);
    bool indexHandled = false;
    if (property) {
        if (src.getKeyWord() == BK_V_CLIP_L) {
            r.AryParamAsm = ex_.myMetCall.getMethodParam(Handler, true);
            ex_.myMetCall.claimArgumentTip(Handler, nullptr);
        }
        // The arguments are compiled: an error stands reported, and the record goes on as found.
        const bool written = bCallFromAssign && src.getKeyWord() == BK_V_EQUAL;
        reachable(Handler, refVarTyp, r, written);
        if (!written && !r.Param.PropGet) {
            report(Handler, "GLOBAL::PROTECTED_PROPERTY_GET", usedMember(r, true).name);
            return {};
        }
    } else if (bHandleArrayParam && src.getKeyWord() == BK_V_CLIP_L) {
        src.reduceWord(1);
        if (src.getKeyWord() == BK_V_CLIP_R) {
            src.reduceWord(1);
        } else {
            compileIndexList(Handler, r);
            if (src.getKeyWord() == BK_V_CLIP_R) src.reduceWord(1);
            else report(Handler, "GLOBAL::EXPECTED", ")");
        }
        indexHandled = true;
    }
    // The editor's member list after "x." and value list after "x = ": the class of what was found.
    if (src.getKeyWord() != BK_V_COMMA && src.isWatchPoint(false, true, 0)) {
        const JVarType type = getObjectVarType(isPropertyLocation(r.Location) ? r.Param.PropVar
                                               : r.var ? r.var->getVarStruct() : JVarType{});
        if (type.Typ != JUndefined && Handler.SourceFile) Handler.SourceFile->codeAssist().PropertyListClass = type.objRefClass;
    }
    const bool assignTarget = bCallFromAssign && src.getKeyWord() == BK_V_EQUAL;
    if (!assignTarget || indexHandled) {
        openAside(Handler);
        ex_.myPush.pushFoundVar(Handler, r);
        r.VarPushAsm = closeAside(Handler);
    }
    if (r.var && !isPropertyLocation(r.Location) && r.var->Typ() == JObject) r.var->dissolveParam();
    // Label1 = "hello": a value assigned to a control goes to its default property ("Set Label1 = ..."
    // stores the control itself).
    if (bCallFromAssign && !bSetStatement && src.getKeyWord() == BK_V_EQUAL && r.var && r.var->bWithEvents &&
        !isPropertyLocation(r.Location)) {
        return defaultPropertyOf(Handler, r);
    }
    correctNameCase(Handler, declaredNameOf(r), nameOffset);
    return r;
}

void jExpression_FindVar::reportMemberOfWholeArray(cSrcHandler& Handler, const ReturnFindVar& found,
                                                   const std::string& member) {
    const std::string name = declaredNameOf(found);
    if (name.empty() || member.empty()) {
        report(Handler, "GLOBAL::UNEXPECTED_ARRAY");
        return;
    }
    // The controls of a control array are its elements, each named by its Index.
    const bool controlArray = found.var && found.var->iWithEventsIndex >= 0;
    report(Handler, controlArray ? "GLOBAL::CONTROL_ARRAY_WITHOUT_INDEX" : "GLOBAL::ARRAY_WITHOUT_INDEX", name, member);
}

ReturnProperty controlDefaultProperty(cSrcHandler& Handler, jExpression& ex, const jClassPtr& cls,
                                      std::string& name) {
    if (!cls) return {};
    for (const ControlDefaultProperty& d : kControlDefaultProperties) {
        if (!ex.myMetCall.isClassCompatibleString(Handler, cls, "VB#" + std::string(d.kind))) continue;
        name = d.property;
        return cls->getPropertyByHash(getHash(name));
    }
    return {};
}

ReturnFindVar jExpression_FindVar::defaultPropertyOf(cSrcHandler& Handler, const ReturnFindVar& found) {
    std::string name;
    const ReturnProperty prop = controlDefaultProperty(Handler, ex_, found.var->objRefClass(), name);
    if (!prop.bFound) return found;
    // The whole control array has no default property: each of its controls has.
    if (found.var->iAryDim() >= 0 && found.iAryParamCount < 1) {
        reportMemberOfWholeArray(Handler, found, name);
        return {};
    }
    // The control is loaded now; the record then names its property on the object on the stack.
    ReturnFindVar r = found;
    r.defaultOf = found.var;
    ex_.myPush.pushFoundVar(Handler, r);
    if (r.iAryParamCount > 0) arrays::pushToArrayVar(ex_, Handler, r);
    r.var.reset();
    r.AryParamAsm.clear();
    r.iAryParamCount = 0;
    r.Param = prop;
    r.Location = LOCATION_REFPROPERTY;
    return r;
}

}  // namespace zantro
