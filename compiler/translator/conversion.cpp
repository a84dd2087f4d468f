#include "compiler/translator/conversion.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "compiler/translator/jvmcodes.h"

namespace zantro::tr {

namespace {

using Step = ConversionStep;

constexpr const char* kConversion = "VBA/Conversion";
constexpr const char* kVariant = "VBA/VBVariant";
constexpr const char* kString = "java/lang/String";
constexpr const char* kRuntimeError = "VBA/VBRuntimeError";

Step op(int code) { return {Step::Instr, code, "", "", 0}; }
Step callWith(const char* cls, const char* method, int argTyp) {
    return {Step::CallWithValue, 0, cls, method, argTyp};
}
Step callOn(const char* cls, const char* method) { return {Step::CallOnValue, 0, cls, method, 0}; }
Step kind(Step::Kind k) { return {k, 0, "", "", 0}; }

// A number or text stored into an Integer, Long or Byte is that type's conversion function of it (CInt,
// CLng, CByte): rounded half to even, and an Overflow error beyond the type (NaN too), where the JVM's
// own conversions would cut toward zero and clamp.
std::vector<Step> roundedInto(int from, int to) {
    const char* function = to == JLong ? "CLng" : (to == JByte ? "CByte" : "CInt");
    return {callWith(kConversion, function, from)};
}

// A number stored into a Boolean is True when it is not 0, as CBool makes it: the Boolean holds 1 or 0,
// never the number itself (2 would be neither True nor False) nor its cut whole part (0.4 is True).
Step nonZero(int from) { return callWith(kConversion, "CBool", from); }

std::vector<Step> fromInt(int from, int to, Narrowing narrowing) {
    // from is JChar, JInteger or JBoolean (an int on the stack)
    switch (to) {
    case JChar: return from == JInteger ? std::vector<Step>{op(I2C)} : std::vector<Step>{};
    case JInteger: return {};
    case JBoolean: return from == JInteger ? std::vector<Step>{nonZero(JInteger)} : std::vector<Step>{};
    case JByte:
        if (from != JInteger) return {};
        if (narrowing == Narrowing::Wraps) return {op(I2B)};
        return {callWith(kConversion, "CByte", JInteger)};
    case JSingle: return {op(I2F)};
    case JLong: return {op(I2L)};
    case JDouble: return {op(I2D)};
    case JString:
        // Char and Boolean have texts of the language's own ("True", not "true").
        if (from == JChar || from == JBoolean) return {callWith(kConversion, "CStr", from)};
        return {callWith(kString, "valueOf", from)};
    case JObject: return {kind(Step::Boxing)};
    case JVariant: return {callWith(kVariant, "valueOf", from)};
    default: return {kind(Step::NotSupported)};
    }
}

std::vector<Step> fromSingle(int to) {
    switch (to) {
    case JInteger: case JLong: case JByte: return roundedInto(JSingle, to);
    case JBoolean: return {op(F2D), nonZero(JDouble)};
    case JChar: return {op(F2I), op(I2C)};
    case JDouble: return {op(F2D)};
    case JString: return {callWith(kConversion, "CStr", JSingle)};  // 2 not 2.0
    case JObject: return {kind(Step::Boxing)};
    case JVariant: return {callWith(kVariant, "valueOf", JSingle)};
    default: return {kind(Step::NotSupported)};
    }
}

std::vector<Step> fromLong(int to, Narrowing narrowing) {
    const bool wraps = narrowing == Narrowing::Wraps;
    switch (to) {
    case JInteger: return wraps ? std::vector<Step>{op(L2I)} : std::vector<Step>{callWith(kConversion, "CInt", JLong)};
    case JByte: return wraps ? std::vector<Step>{op(L2I), op(I2B)} : std::vector<Step>{callWith(kConversion, "CByte", JLong)};
    case JBoolean: return {nonZero(JLong)};
    case JChar: return {op(L2I), op(I2C)};
    case JSingle: return {op(L2F)};
    case JDouble: return {op(L2D)};
    case JString: return {callWith(kString, "valueOf", JLong)};
    case JObject: return {kind(Step::Boxing)};
    case JVariant: return {callWith(kVariant, "valueOf", JLong)};
    default: return {kind(Step::NotSupported)};
    }
}

std::vector<Step> fromDouble(int to) {
    switch (to) {
    case JInteger: case JLong: case JByte: return roundedInto(JDouble, to);
    case JBoolean: return {nonZero(JDouble)};
    case JChar: return {op(D2I), op(I2C)};
    // Beyond a Single's range is Overflow, as CSng makes it (the JVM's d2f gives Infinity).
    case JSingle: return {callWith(kConversion, "CSng", JDouble)};
    case JDouble: return {};
    case JString: return {callWith(kConversion, "CStr", JDouble)};  // 13 not 13.0
    case JObject: return {kind(Step::Boxing)};
    case JVariant: return {callWith(kVariant, "valueOf", JDouble)};
    default: return {kind(Step::NotSupported)};
    }
}

std::vector<Step> fromByte(int to) {
    // A Variant given a Byte holds a Byte: its kind's name and number are its own.
    if (to == JVariant) return {callWith(kVariant, "valueOf", JByte)};
    std::vector<Step> steps{callWith(kConversion, "CInt", JByte)};
    switch (to) {
    case JChar: steps.push_back(op(I2C)); break;
    case JInteger: break;
    case JBoolean: steps.push_back(nonZero(JInteger)); break;
    case JSingle: steps.push_back(op(I2F)); break;
    case JLong: steps.push_back(op(I2L)); break;
    case JDouble: steps.push_back(op(I2D)); break;
    case JString: steps.push_back(callWith(kString, "valueOf", JInteger)); break;
    case JObject: steps.push_back(kind(Step::Boxing)); break;
    default: steps.push_back(kind(Step::NotSupported)); break;
    }
    return steps;
}

// A text becomes a number through the runtime's reading of numbers, the one a Variant's text takes: the
// same forms ("&H10" is 16) and, for a text that is none, the language's Type mismatch error with the text,
// where the host's Double.valueOf knew other forms and threw its own exception. A whole-number target
// takes it as its conversion function does ("2.5" is 2, and a whole Long text keeps every digit).
std::vector<Step> fromString(int to) {
    const Step number = callWith(kConversion, "CDbl", JString);
    switch (to) {
    case JDouble: return {number};
    case JInteger: case JLong: case JByte: return roundedInto(JString, to);
    case JBoolean: return {callWith(kConversion, "CBool", JString)};  // "True" and "0.4" alike
    // A text of one letter is that letter (as a Java char parameter takes it); "5" is the letter 5.
    case JChar: return {callWith(kRuntimeError, "letterOf", JString)};
    case JSingle: return {callWith(kConversion, "CSng", JString)};
    case JDate: return {callWith(kConversion, "CDate", JString)};
    case JVariant: return {callWith(kVariant, "valueOf", JString)};
    case JObject: return {kind(Step::ObjectCastElseBoxing)};
    case JNull: return {};
    default: return {kind(Step::NotSupported)};
    }
}

// A Currency is its value times 10,000 in a long: the runtime converts it from every other type, rounding
// half to even to four decimals and raising Overflow beyond its range (a text and Java's exact numbers
// by every digit).
std::vector<Step> toCurrency(int from) {
    const Step ofWhole = callWith(kConversion, "curOfWhole", JLong);
    switch (from) {
    case JChar: case JInteger: case JBoolean: return {op(I2L), ofWhole};
    case JByte: return {callWith(kConversion, "CInt", JByte), op(I2L), ofWhole};
    case JLong: return {ofWhole};
    case JSingle: return {op(F2D), callWith(kConversion, "CCur", JDouble)};
    case JDouble: return {callWith(kConversion, "CCur", JDouble)};
    case JString: return {callWith(kConversion, "CCur", JString)};
    case JVariant: return {callOn(kVariant, "getValCur")};
    case JObject: return {callWith(kConversion, "CCur", JObject)};
    case JNull: return {kind(Step::Fails)};
    default: return {kind(Step::NotSupported)};
    }
}

// A Currency as any other type: its exact value, a whole number rounded half to even as CLng rounds.
std::vector<Step> fromCurrency(int to) {
    const Step toDouble = callWith(kConversion, "curToDbl", JLong);
    const Step toLong = callWith(kConversion, "curToLng", JLong);
    switch (to) {
    case JDouble: return {toDouble};
    case JSingle: return {toDouble, op(D2F)};
    case JLong: return {toLong};
    case JInteger: return {toLong, callWith(kConversion, "CInt", JLong)};
    case JByte: return {toLong, callWith(kConversion, "CByte", JLong)};
    case JChar: return {toLong, op(L2I), op(I2C)};
    case JBoolean: return {nonZero(JLong)};
    case JString: return {callWith(kConversion, "curToStr", JLong)};
    case JVariant: return {callWith(kConversion, "curToVar", JLong)};
    // Java takes a Currency as the Double of its value.
    case JObject: return {kind(Step::Boxing)};
    default: return {kind(Step::NotSupported)};
    }
}

}  // namespace

std::vector<ConversionStep> planConversion(int from, int to, Narrowing narrowing) {
    if (from == to) return {};
    // Nothing is the null reference of every reference type: comparisons with it convert nothing. A Variant
    // compared with it gives what it holds, which is null when it holds Nothing.
    if (to == JNull && (from == JString || from == JObject || from == JDate)) return {};
    if (to == JNull && from == JVariant) return {callWith(kVariant, "identityOf", JVariant)};
    if (to == JCurrency) return toCurrency(from);
    if (from == JCurrency) return fromCurrency(to);
    const int target = to;
    switch (from) {
    case JChar: case JInteger: case JBoolean: return fromInt(from, target, narrowing);
    case JSingle: return fromSingle(target);
    case JLong: return fromLong(target, narrowing);
    case JDouble: return fromDouble(target);
    case JByte: return fromByte(target);
    case JString: return fromString(target);
    case JObject:
        if (to == JVariant) return {callWith(kVariant, "valueOf", JObject)};
        if (to == JNull) return {};
        return {kind(Step::ObjectCastElseUnboxing)};
    case JDate:
        if (to == JString) return {callWith(kConversion, "CStr", JDate)};
        if (to == JVariant) return {kind(Step::Boxing)};
        if (to == JObject) return {kind(Step::ObjectCast)};
        return {kind(Step::NotSupported)};
    case JVariant:
        if (to == JObject) return {kind(Step::VariantToObject)};
        if (to == JDate) return {callWith(kConversion, "CDate", JVariant)};
        return {kind(Step::Unboxing)};
    case JNull:
        if (to == JString || to == JObject || to == JDate) return {};
        // A Variant given Nothing holds Nothing, as given an object that is Nothing.
        if (to == JVariant) return {callWith(kVariant, "valueOf", JObject)};
        return {kind(Step::Fails)};
    default:
        return {kind(Step::NotSupported)};
    }
}

const std::vector<ConversionStep>& plannedConversion(int from, int to, Narrowing narrowing) {
    // Every conversion the translator emits asks for its plan: one per pair of type codes and way of
    // narrowing, made on first use. Codes outside the type range are kept by the pair (their places never
    // move).
    constexpr int kCodes = 16;
    thread_local std::array<std::optional<std::vector<ConversionStep>>, 2 * kCodes * kCodes> byCodes;
    thread_local std::map<std::pair<int, int>, std::vector<ConversionStep>> others;
    const int way = narrowing == Narrowing::Wraps ? 1 : 0;
    if (from >= 0 && from < kCodes && to >= 0 && to < kCodes) {
        std::optional<std::vector<ConversionStep>>& plan =
            byCodes[static_cast<size_t>((way * kCodes + from) * kCodes + to)];
        if (!plan) plan = planConversion(from, to, narrowing);
        return *plan;
    }
    // (Codes outside the range convert no whole number: one plan serves both ways.)
    auto [it, added] = others.try_emplace({from, to});
    if (added) it->second = planConversion(from, to, narrowing);
    return it->second;
}

std::string boxedClassName(int typ) {
    switch (typ) {
    // A Char goes to Java as its Character (l.add ch, m.put ch, 1), as Java boxes a char.
    case JChar: return "java/lang/Character";
    case JInteger: return "java/lang/Integer";
    case JBoolean: return "java/lang/Boolean";
    case JSingle: return "java/lang/Float";
    case JLong: return "java/lang/Long";
    case JByte: return "java/lang/Byte";
    case JDouble: case JCurrency: return "java/lang/Double";
    default: return "";
    }
}

std::string unboxingMethod(int to) {
    switch (to) {
    case JChar: case JInteger: case JBoolean: return "intValue";
    case JSingle: return "floatValue";
    case JLong: return "longValue";
    case JDouble: return "doubleValue";
    case JByte: return "byteValue";
    case JString: return "toString";
    default: return "";
    }
}

std::string variantAccessor(int to) {
    switch (to) {
    // A Byte is read by its unboxing method, which checks the range (an Integer's reader would wrap).
    case JChar: return "getValChar";  // a text of one letter is that letter
    case JInteger: return "getValInt";
    case JBoolean: return "getValBool";
    case JLong: return "getValLng";
    case JSingle: case JDouble: return "getValDbl";
    case JString: return "getValStr";
    case JDate: return "getValDate";
    default: return "";
    }
}

}  // namespace zantro::tr
