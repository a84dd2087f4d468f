// Type conversion of the value on top of the operand stack, with boxing, unboxing and object casts.
#include "compiler/context/compileerror.h"
#include "compiler/translator/conversion.h"
#include "compiler/translator/arrays.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/operatorcode.h"
#include "compiler/translator/translator.h"
#include "compiler/translator/variantinference.h"
#include "compiler/translator/typerules.h"

namespace zantro {

namespace {

jClassPtr classOfType(const JVarType& t) {
    switch (t.Typ) {
    case JString: return frameworkClass(kClassString);
    case JObject: return classByHash(t.objRefClass);
    case JDate: return frameworkClass(kClassDate);
    case JVariant: return frameworkClass(kClassVariant);
    default: return nullptr;
    }
}

bool hasAncestor(const jClassPtr& cls, int32_t hash) {
    if (!cls) return false;
    if (cls->hash() == hash) return true;
    return cls->getClassInterfaces().byHash(hash) != nullptr;
}

}  // namespace

std::string jExpression_Convert::typeName(const JVarType& t) {
    return typeDisplayName(t);
}

bool jExpression_Convert::isEnumClass(int32_t classHash) {
    jClassPtr cls = classByHash(classHash);
    return cls && cls->bEnumClass;
}

JVarType jExpression_Convert::convertToBoxed(const JVarType& v) {
    JVarType out;
    out.iAryDim = v.iAryDim;
    const std::string boxed = tr::boxedClassName(v.Typ);
    if (boxed.empty()) return out;
    out.Typ = JObject;
    out.objRefClass = frameworkClassHash(boxed);
    return out;
}

bool jExpression_Convert::ConvertSAI(cSrcHandler& Handler, JVarType fromType, const jVariablePtr& toVar,
                                     tr::Narrowing narrowing) {
    if (!toVar) return false;
    return Convert(Handler, fromType, toVar->getVarStruct(), narrowing);
}

bool jExpression_Convert::ConvertIAS(cSrcHandler& Handler, const jVariablePtr& fromVar, const JVarType& toType) {
    if (!fromVar) return false;
    JVarType from = fromVar->getVarStruct();
    return Convert(Handler, from, toType);
}

bool jExpression_Convert::convertObjectCast(cSrcHandler& Handler, const JVarType& fromType,
                                            const JVarType& toType) {
    jClassPtr from = classOfType(fromType);
    jClassPtr to = classOfType(toType);
    if (!from || !to) return false;
    if (from->hash() == to->hash()) return true;
    if (!hasAncestor(from, to->hash())) return false;
    emit(Handler, CHECKCAST, POOL(Handler).addItemClass(to->CPName()));
    return true;
}

bool jExpression_Convert::convertUnboxing(cSrcHandler& Handler, const JVarType& fromType,
                                          const JVarType& toType) {
    jClassPtr cls;
    if (fromType.Typ == JVariant) cls = frameworkClass(kClassVariant);
    if (fromType.Typ == JObject) cls = classByHash(fromType.objRefClass);
    if (!cls) return false;
    if (fromType.Typ == JVariant) {
        // The Variant's own readers, when the framework offers them.
        const std::string accessor = tr::variantAccessor(toType.Typ);
        jMethodPtr reader = accessor.empty() ? nullptr : cls->getMethodByHash(getHash(accessor));
        if (reader) {
            ex_.myMetCall.callMethod4(Handler, *reader, false);
            JVarType got = reader->returnVarStruct();
            return Convert(Handler, got, toType);
        }
    }
    // An Object (what a Java collection hands out) is read as a Variant holding it reads: a Java Byte as
    // 0 to 255, a Short as an Integer, a Date as the Date. Its text stays the object's own, but for a Byte's.
    if (fromType.Typ == JObject && cls->CPName() == kClassObject && toType.Typ == JString) {
        emit(Handler, INVOKESTATIC,
             POOL(Handler).addItemMethod("textOf", "(Ljava/lang/Object;)Ljava/lang/String;", tr::kRuntimeErrorClass));
        return true;
    }
    if (fromType.Typ == JObject && cls->CPName() == kClassObject) {
        JVarType held = fromType;
        JVarType variant = makeVarType(JVariant);
        if (!Convert(Handler, held, variant)) return false;
        return Convert(Handler, variant, toType);
    }
    if (fromType.Typ == JObject && convertJavaNumber(Handler, cls, toType)) return true;
    const std::string wanted = tr::unboxingMethod(toType.Typ);
    if (wanted.empty()) return false;
    jMethodPtr method = cls->getMethodByHash(getHash(wanted));
    bool exact = method != nullptr;
    if (!method) {
        if (toType.Typ == JString) return false;
        for (const char* name : {"doubleValue", "longValue", "floatValue", "intValue", "byteValue", "toString"}) {
            method = cls->getMethodByHash(getHash(name));
            if (method) break;
        }
    }
    if (!method) return false;
    // An object of the program's own classes has no text, nor a number read from one: Object's toString
    // would give its Java name, which a Type mismatch would show.
    if (fromType.Typ == JObject && !cls->isImported) {
        jClassPtr owner = method->OwnerClass();
        if (owner && owner->CPName() == kClassObject) {
            emit(Handler, INVOKESTATIC,
                 POOL(Handler).addItemMethod("objectAsText", "(Ljava/lang/Object;)Ljava/lang/String;", tr::kRuntimeErrorClass));
            if (toType.Typ == JString) return true;
            JVarType text = makeVarType(JString);
            return Convert(Handler, text, toType);
        }
    }
    // Any other object read as a number (or a truth, a date) is read from its text; one whose text is no such
    // value is a Type mismatch that names the object's class, not its text (a window's description of itself).
    if (fromType.Typ == JObject && toType.Typ != JString && method->CPName() == "toString") {
        emit(Handler, INVOKESTATIC,
             POOL(Handler).addItemMethod("valueTextOf", "(Ljava/lang/Object;)Ljava/lang/String;", tr::kRuntimeErrorClass));
        JVarType text = makeVarType(JString);
        return Convert(Handler, text, toType);
    }
    // An object of a class that is no subtype of the method's owner needs its cast first.
    jClassPtr owner = method->OwnerClass();
    if (owner && fromType.Typ == JObject && owner->hash() != cls->hash() && !hasAncestor(cls, owner->hash())) {
        emit(Handler, CHECKCAST, POOL(Handler).addItemClass(owner->CPName()));
    }
    ex_.myMetCall.callMethod4(Handler, *method, false);
    if (exact) return true;
    JVarType got = method->returnVarStruct();
    return Convert(Handler, got, toType);
}

namespace {

// The kind of a control as the language names it (PictureBox): its first class of the framework's controls.
std::string controlKindName(jClassPtr cls) {
    for (int depth = 0; cls && depth < 32; ++depth, cls = cls->SuperClass()) {
        const std::string& name = cls->CPName();
        if (name.starts_with("VB/") && name.find('/', 3) == std::string::npos) return name.substr(3);
    }
    return "control";
}

// The conversion function that makes a Java number a value of the target type as the language's own
// values become one; "" where the number's own value method reads it exactly.
const char* javaNumberConversion(const std::string& numberClass, int to) {
    const bool ints = numberClass == "java/lang/Integer" || numberClass == "java/lang/Short";
    const bool longs = ints || numberClass == "java/lang/Long";
    const bool doubles = longs || numberClass == "java/lang/Double" || numberClass == "java/lang/Float";
    switch (to) {
    case JInteger: return ints ? "" : "CInt";
    case JLong: return longs ? "" : "CLng";
    case JDouble: return doubles ? "" : "CDbl";
    // A Double beyond a Single's range is Overflow, not Infinity.
    case JSingle: return longs || numberClass == "java/lang/Float" ? "" : "CSng";
    case JByte: return "CByte";
    case JBoolean: return "CBool";
    case JString: return "CStr";
    default: return "";
    }
}

}  // namespace

bool jExpression_Convert::convertJavaNumber(cSrcHandler& Handler, const jClassPtr& cls, const JVarType& toType) {
    // Java's value methods wrap (intValue of 3000000000), cut (longValue of 2.7), read a Byte as signed
    // and overflow to Infinity, and a Double's text is "2.0": the language's conversion functions round
    // half to even, raise Overflow beyond the type and write the language's text.
    if (!hasAncestor(cls, frameworkClassHash(kClassNumber))) return false;
    const std::string function = javaNumberConversion(cls->CPName(), toType.Typ);
    if (function.empty()) return false;
    return ex_.myMetCall.callMethodSingleParam(Handler, "VBA/Conversion", function,
                                               makeVarType(JObject, frameworkClassHash(kClassObject)));
}

bool jExpression_Convert::readDefaultValue(cSrcHandler& Handler, JVarType& type, bool refuse) {
    if (type.Typ != JObject || type.iAryDim >= 0 || type.objRefClass == 0) return false;
    jClassPtr cls = classByHash(type.objRefClass);
    if (!cls || !ex_.myMetCall.isClassCompatibleString(Handler, cls, "VB#IZantroControl")) return false;
    std::string name;
    const ReturnProperty prop = controlDefaultProperty(Handler, ex_, cls, name);
    if (!prop.bFound || !prop.PropGet) {
        // A control of a kind without a default property would give Java's description of itself; a user
        // control of the program is its own class and left as it is.
        if (refuse && !ex_.myMetCall.isClassCompatibleString(Handler, cls, "VB#Usercontrol"))
            report(Handler, "GLOBAL::CONTROL_WITHOUT_DEFAULT_PROPERTY", controlKindName(cls));
        return false;
    }
    ex_.myMetCall.callMethod3(Handler, *prop.PropGet, {}, false, prop.PropRefBase);
    type = prop.PropVar;
    return true;
}

bool jExpression_Convert::readDefaultValue(cSrcHandler& Handler, AsmList& code, JVarType& type, bool refuse) {
    if (type.Typ != JObject || type.iAryDim >= 0) return false;
    openAside(Handler);
    emitList(Handler, code);
    JVarType read = type;
    const bool control = readDefaultValue(Handler, read, refuse);
    AsmList withRead = closeAside(Handler);
    if (!control) return false;
    code = std::move(withRead);
    type = read;
    return true;
}

bool jExpression_Convert::convertBoxing(cSrcHandler& Handler, const JVarType& fromType, const JVarType& toType) {
    // An Enum variable holds a whole number: any other number given to it (a Long, Val's Double, a
    // Currency) becomes the Integer its members are made of, as CInt makes it (error 6 beyond the
    // range), where the constructor of a text would take the number's text and no number.
    if (toType.Typ == JObject && fromType.iAryDim < 0 && isEnumClass(toType.objRefClass)) {
        switch (fromType.Typ) {
        case JChar: case JBoolean: case JSingle: case JLong: case JByte: case JDouble: case JCurrency: {
            JVarType from = fromType;
            const JVarType whole = makeVarType(JInteger);
            if (!Convert(Handler, from, whole)) return false;
            return convertBoxing(Handler, whole, toType);
        }
        default: break;
        }
    }
    jClassPtr target;
    if (toType.Typ == JVariant) target = frameworkClass(kClassVariant);
    else if (toType.Typ == JObject) target = classByHash(toType.objRefClass);
    else return false;
    if (!target) {
        report(Handler, "CONVERSION::BOXING_CLASSNOTFOUND");
        return false;
    }
    if (target->hash() == frameworkClassHash(kClassObject)) {
        JVarType boxed = convertToBoxed(fromType);
        if (boxed.Typ != JUndefined) {
            target = frameworkClass(tr::boxedClassName(fromType.Typ));
            if (!target) {
                report(Handler, "CONVERSION::BOXING_CLASSNOTFOUND");
                return false;
            }
        }
    }
    jMethodPoolPtr ctors = target->getConstructorMethods();
    if (!ctors) {
        report(Handler, "CONVERSION::BOXING_CLASSNOTFOUND");
        return false;
    }
    jMethodPtr ctor = ctors->getHighestBoxingConstructor(true, fromType.Typ);
    if (!ctor) return false;
    emit(Handler, NEW, target->CPIndex(POOL(Handler)));
    emit(Handler, DUP);
    if (tr::getVarCategory(fromType.Typ) == 2) {
        emit(Handler, DUP2_X2);
    } else {
        emit(Handler, DUP2_X1);
    }
    emit(Handler, POP2);
    std::vector<JVarType> params = ctor->getParamAsVarType();
    if (!params.empty()) {
        JVarType from = fromType;
        Convert(Handler, from, params[0]);
    }
    ex_.myMetCall.callMethod4(Handler, *ctor, false);
    return true;
}

bool jExpression_Convert::convertVariantToObject(cSrcHandler& Handler, const JVarType& toType) {
    if (isEnumClass(toType.objRefClass)) {
        JVarType variant = makeVarType(JVariant);
        if (!convertUnboxing(Handler, variant, makeVarType(JLong))) return true;
        return convertBoxing(Handler, makeVarType(JLong), toType);
    }
    if (!ex_.myMetCall.callMethodNoParam(Handler, kClassVariant, "toObject")) return false;
    if (toType.objRefClass == 0) return false;
    jClassPtr cls = classByHash(toType.objRefClass);
    if (!cls) {
        report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
        return true;
    }
    if (cls->hash() != frameworkClassHash(kClassObject)) {
        emit(Handler, CHECKCAST, POOL(Handler).addItemClass(cls->CPName()));
    }
    return true;
}

bool jExpression_Convert::convertScalar(cSrcHandler& Handler, const JVarType& fromType, const JVarType& toType,
                                        tr::Narrowing narrowing) {
    using Step = tr::ConversionStep;
    bool result = true;
    for (const Step& step : tr::plannedConversion(fromType.Typ, toType.Typ, narrowing)) {
        switch (step.kind) {
        case Step::Instr: emit(Handler, step.code); break;
        case Step::CallWithValue: {
            JVarType arg = step.argTyp == fromType.Typ ? fromType : makeVarType(static_cast<JVariableTypes>(step.argTyp));
            if (!ex_.myMetCall.callMethodSingleParam(Handler, step.cls, step.method, arg)) result = false;
            break;
        }
        case Step::CallOnValue:
            if (!ex_.myMetCall.callMethodNoParam(Handler, step.cls, step.method)) result = false;
            break;
        case Step::Boxing: result = convertBoxing(Handler, fromType, toType); break;
        case Step::Unboxing: result = convertUnboxing(Handler, fromType, toType); break;
        case Step::ObjectCast: result = convertObjectCast(Handler, fromType, toType); break;
        case Step::ObjectCastElseBoxing:
            result = convertObjectCast(Handler, fromType, toType) || convertBoxing(Handler, fromType, toType);
            break;
        case Step::ObjectCastElseUnboxing:
            result = convertObjectCast(Handler, fromType, toType) || convertUnboxing(Handler, fromType, toType);
            break;
        case Step::VariantToObject: result = convertVariantToObject(Handler, toType); break;
        case Step::NotSupported:
            report(Handler, "CONVERSION::NOT_SUPPORTED", typeName(fromType), typeName(toType));
            return true;
        case Step::Fails: result = false; break;
        }
        if (!result) break;
    }
    return result;
}

bool jExpression_Convert::Convert(cSrcHandler& Handler, JVarType& fromType, const JVarType& toType,
                                  tr::Narrowing narrowing) {
    if (fromType.iAryDim != toType.iAryDim ||
        (fromType.iAryDim == 0 && toType.iAryDim == 0 && fromType.bByJava != toType.bByJava)) {
        return arrays::convertArray(ex_, Handler, fromType, toType);
    }
    if (fromType.iAryDim != toType.iAryDim) {
        report(Handler, toType.iAryDim >= 0 ? "GLOBAL::EXPECTED_ARRAY" : "GLOBAL::UNEXPECTED_ARRAY");
        return false;
    }
    if (fromType.iAryDim >= 0) {
        // A runtime array becomes a Variant array, or an Object array, of the same bounds: a copy whose
        // elements are the same values (an Integer array cannot stand where a Variant array is read).
        const bool runtimeArrays = !fromType.bByJava && !toType.bByJava && fromType.Typ != toType.Typ;
        const bool toObjects = toType.Typ == JObject && isObjectArrayClass(toType.objRefClass);
        if (runtimeArrays && (toType.Typ == JVariant || toObjects)) {
            if (!ex_.myMetCall.callMethodSingleParam(Handler, kClassVBArray,
                                                     toObjects ? "toObjectArray" : "toVariantArray", fromType)) {
                return false;
            }
            fromType.Typ = toType.Typ;
            fromType.objRefClass = toType.objRefClass;
            return true;
        }
        if (fromType.Typ != toType.Typ || fromType.bByJava != toType.bByJava) {
            report(Handler, "CONVERSION::NOT_SUPPORTED", typeName(fromType), typeName(toType));
            return false;
        }
        return true;
    }
    if (fromType.Typ == toType.Typ) {
        if (fromType.Typ != JObject || fromType.objRefClass == toType.objRefClass || toType.objRefClass == 0) {
            return true;
        }
        jClassPtr target = classByHash(toType.objRefClass);
        if (!target) {
            report(Handler, "GLOBAL::MISSING_CLASS_UNKNOWN");
            return true;
        }
        // A value from Java (an Object, as a collection hands it out) given to an Enum variable is the
        // member of its number, as a Variant holding it gives (a member it holds is read as its number).
        if (isEnumClass(toType.objRefClass) && fromType.objRefClass == frameworkClassHash(kClassObject)) {
            if (!ex_.myMetCall.callMethodSingleParam(Handler, kClassVariant, "valueOf", fromType)) return false;
            return convertVariantToObject(Handler, toType);
        }
        JVarType source = fromType;
        // A value of a super class (Object, as collections hand them out) is narrowed by a cast
        // that the JVM checks when it runs.
        const bool narrowing = fromType.objRefClass != 0 && hasAncestor(target, fromType.objRefClass);
        if (!narrowing && !ex_.myMetCall.isPossibleObject(Handler, source, toType)) {
            jClassPtr from = classByHash(fromType.objRefClass);
            std::string fromName = from ? classDisplayName(from->CPName()) : "";
            std::string toName = classDisplayName(target->CPName());
            report(Handler, "CONVERSION::NOT_POSSIBLE", fromName.empty() ? "unknown" : fromName,
                   toName.empty() ? "unknown" : toName);
            return true;
        }
        emit(Handler, CHECKCAST, POOL(Handler).addItemClass(target->CPName()));
        return true;
    }
    if (fromType.Typ == JUndefined) {
        report(Handler, "GLOBAL::UNEXPECTED_ERROR", "UNSUPPORTED SOURCETYPE");
        return true;
    }
    if (bCompileError) return true;
    jClass* cls = CLASSREF(Handler);
    if (cls && cls->bOptionStrict && SRC(Handler).LineIndex() > 0 && toType.Typ != JVariant) {
        const bool allowed = (fromType.Typ == JBoolean && toType.Typ == JInteger) ||
                             (fromType.Typ == JNull && toType.Typ == JObject) ||
                             (fromType.Typ == JObject && toType.Typ == JNull);
        if (!allowed) report(Handler, "CONVERSION::FAILED");
        return allowed;
    }
    if (unboxed::convertRead(Handler, fromType, toType)) return true;
    // A control where a value is wanted (s = Label2, "Name: " & Text1) is its default property.
    if (fromType.Typ == JObject && toType.Typ != JNull && toType.Typ != JVariant) {
        JVarType value = fromType;
        if (readDefaultValue(Handler, value)) return Convert(Handler, value, toType, narrowing);
    }
    if (!convertScalar(Handler, fromType, toType, narrowing)) {
        // Java's day is no Date of the language: say how to make one of it.
        if (fromType.Typ == JObject && toType.Typ == JDate && fromType.objRefClass == getHash("java/time/LocalDate")) {
            report(Handler, "CONVERSION::LOCALDATE_TO_DATE");
            return false;
        }
        report(Handler, "CONVERSION::NOT_SUPPORTED", typeName(fromType), typeName(toType));
        return false;
    }
    return true;
}

}  // namespace zantro
