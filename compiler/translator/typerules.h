// Type rules of the translator that do not depend on a compilation: precedence of operators,
// priorities of value types, and the load, store, return and default-value instructions by type.
//
// Currency has one representation everywhere: a long (descriptor "J") holding its value times 10,000,
// so it loads, stores, returns and compares like Long; its arithmetic and conversions are the runtime's.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zantro::tr {

// Precedence of an operator keyword code; higher binds tighter, 0 for anything else.
int getOperatorPriority(int keyword);
// Priority of a value type when two operand types meet: the higher one is the common type.
int getPriorityFromDatatyp(int typ);
// Rank of a value type when a wrapper constructor is chosen for a primitive value.
int getPriorityFromUnboxedTypes(int typ);
// 2 for values that take two operand-stack slots (long, double, Currency), 1 otherwise.
int getVarCategory(int typ);

// The type a value of typ has on the JVM operand stack, in terms of the compiler's codes:
// JInteger for the int group, JCurrency as JLong, JObject for every reference; JUndefined when
// nothing can be on the stack.
int stackKind(int typ, int aryDim);

// One emitted instruction: an opcode with its first operand.
struct Instr {
    int code = 0;
    int param = 0;
    bool operator==(const Instr&) const = default;
};

// A short run of instructions held in place: a plan is made for every operator compiled and holds a few
// instructions at most (a longer run moves to a list of its own).
class InstrList {
public:
    using value_type = Instr;
    using const_iterator = const Instr*;
    using iterator = const Instr*;

    InstrList() = default;
    InstrList(std::initializer_list<Instr> items) { append(items); }
    InstrList& operator=(std::initializer_list<Instr> items) {
        clear();
        append(items);
        return *this;
    }
    void push_back(const Instr& instr) {
        if (size_ < kRoom) {
            room_[size_] = instr;
        } else {
            if (size_ == kRoom) more_.assign(room_.begin(), room_.end());
            more_.push_back(instr);
        }
        ++size_;
    }
    void append(std::initializer_list<Instr> items) {
        for (const Instr& instr : items) push_back(instr);
    }
    void clear() {
        size_ = 0;
        more_.clear();
    }
    const Instr* begin() const { return size_ > kRoom ? more_.data() : room_.data(); }
    const Instr* end() const { return begin() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Instr& operator[](size_t i) const { return begin()[i]; }
    friend bool operator==(const InstrList& a, const InstrList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const InstrList& a, const std::vector<Instr>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr size_t kRoom = 6;
    std::array<Instr, kRoom> room_{};
    std::vector<Instr> more_;
    size_t size_ = 0;
};

// Load and store of a local slot by type; empty when the type cannot live in a local.
std::vector<Instr> localLoad(int typ, int aryDim, int slot);
std::vector<Instr> localStore(int typ, int aryDim, int slot);
// The same as one instruction (every load and store is one); false when the type cannot live in a local.
bool localLoadInstr(int typ, int aryDim, int slot, Instr& out);
bool localStoreInstr(int typ, int aryDim, int slot, Instr& out);
// The return instruction of a method result type; code 0 when there is none.
int returnOpcode(int typ, int aryDim);
// Number of local slots a value of the type takes.
int slotSize(int typ, int aryDim);

// Instructions that turn a value of the type on the stack into an int that is non-zero exactly
// when the value is: a condition is tested in its own type, so 0.5 counts as true. Types that
// are no number (String, Variant, ...) are first converted to Double by the caller:
// `needsDouble` tells so.
std::vector<Instr> nonZeroTest(int typ, bool* needsDouble);

// How a numeric constant is pushed: the smallest form that holds it.
struct NumberPush {
    int typ = 0;       // JInteger, JLong or JDouble
    Instr instr;       // iconst/bipush/sipush with operand; code 0 when a pool entry is needed
};
NumberPush classifyNumber(double value);

// The type a number literal has by its type character ("5%" Integer, "5&" Long, "2!" Single, "2#" Double)
// or, without one, by its form: a decimal with a point or an exponent ("2.0", "1E3") is a Double. 0 for a
// whole number written without one, whose value chooses its type (classifyNumber).
int numberLiteralType(std::string_view literal);

// A decimal literal beyond the range of Double (1E400): it would be read as no number at all.
bool isTooLargeNumber(std::string_view literal);

// The value of a number literal written with the Long suffix ("9223372036854775807&", the suffix left
// out of `literal`): whole digits are read exactly, a point or an exponent is cut toward zero as a Double
// becomes a Long. False when the value lies beyond the Long range. Right behind a minus (`negated`) the
// literal 9223372036854775808& is taken too: it is the smallest Long, its own negation in Long arithmetic.
bool longLiteralValue(std::string_view literal, int64_t& value, bool negated = false);

// The value times 10,000 of a number literal written with the Currency suffix (the suffix left out of
// `literal`; `value` is the number the reader made of it): decimal digits are read exactly and a fifth
// decimal rounds half to even. False beyond the Currency range (the minus before a literal is an
// operator of its own: 922337203685477.5808@ is beyond it, also behind one).
bool currencyLiteralValue(std::string_view literal, double value, int64_t& scaled);

// Whether a number word is a hexadecimal or octal literal with the Long suffix ("&HFF&", "&O17&").
bool isRadixLongLiteral(std::string_view literal);

// The value of such a literal: its digits are the 64 bits of the Long, so that "&HFFFFFFFFFFFFFFFF&" is -1
// and "&H7FFFFFFFFFFFFFF0&" keeps every digit. False when the digits need more than 64 bits.
bool radixLongLiteralValue(std::string_view literal, int64_t& value);

}  // namespace zantro::tr
