#pragma once
// cIEEE: IEEE 754 binary32/binary64 bytes of a number and back. Every value has its bytes: zeros keep
// their sign, infinities and NaN keep their own bit patterns (the constant pool writes them as they are).
#include <array>
#include <cstddef>
#include <cstdint>

namespace zantro {

class cIEEE {
public:
    // Encoders: big = most significant byte first (class files, the debugger wire).
    static std::array<uint8_t, 4> Ieee32vtos(float value, bool big);
    static std::array<uint8_t, 8> Ieee64vtos(double value, bool big);
    // Decoders: false when `count` is not 4 / 8 (value left unchanged). Exponent 255 / 2047 gives the
    // infinities and NaN.
    static bool Ieee32stov(const uint8_t* bytes, size_t count, bool big, float& value);
    static bool Ieee64stov(const uint8_t* bytes, size_t count, bool big, double& value);
    // The four bytes of a 32-bit integer, most significant first, two's complement.
    static std::array<uint8_t, 4> getStrFromInt(int32_t value);

    static uint32_t floatBits(float value);
    static uint64_t doubleBits(double value);
};

}  // namespace zantro
