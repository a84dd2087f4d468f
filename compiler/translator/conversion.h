// The conversion matrix between scalar value types: what turns a value of one type on the
// operand stack into a value of another. The compiler turns each step into instructions.
#pragma once

#include <string>
#include <vector>

namespace zantro::tr {

struct ConversionStep {
    enum Kind {
        Instr,               // one JVM instruction (`code`)
        CallWithValue,       // static framework call taking the value on the stack (`argTyp`)
        CallOnValue,         // instance method without arguments called on the value on the stack
        Boxing,              // wrap into the target object / Variant
        Unboxing,            // take the value out of an object / Variant
        ObjectCast,          // the reference already is the target: checkcast or nothing
        ObjectCastElseBoxing,
        ObjectCastElseUnboxing,
        VariantToObject,     // Variant to an object of the target class
        NotSupported,        // report "CONVERSION::NOT_SUPPORTED", result stays True
        Fails,               // the conversion is impossible, result False
    };
    Kind kind = Instr;
    int code = 0;
    std::string cls;
    std::string method;
    int argTyp = 0;
};

// What a whole number stored into a narrower whole-number type (a Long into an Integer or Byte, an Integer
// into a Byte) becomes beyond that type: error 6, Overflow, as for any stored value; or its low bits, as the
// whole-number arithmetic that made it wraps around (b = b + 1), and as a value the code knows to fit is
// merely given its type back.
enum class Narrowing { Checked, Wraps };

// Steps that convert a scalar of type `from` into a scalar of type `to` (codes differ).
std::vector<ConversionStep> planConversion(int from, int to, Narrowing narrowing = Narrowing::Checked);
// The same steps, planned once per pair of types and kept (valid for the rest of the thread).
const std::vector<ConversionStep>& plannedConversion(int from, int to, Narrowing narrowing = Narrowing::Checked);

// Boxed wrapper class of a primitive type; "" when the type has none.
std::string boxedClassName(int typ);

// Value method that unboxes into `to`; "" when there is none.
std::string unboxingMethod(int to);

// Accessor of the framework's Variant that reads its value as `to` (or as the nearest wider type);
// "" when there is none.
std::string variantAccessor(int to);

}  // namespace zantro::tr
