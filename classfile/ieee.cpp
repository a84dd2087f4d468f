/*
 * Converts numbers to their bytes and back by copying the bit pattern into an unsigned integer and
 * shifting, so the result does not depend on the host's byte order. The encoders build on
 * floatBits and doubleBits; the decoders run the same steps backwards.
 */
#include "classfile/ieee.h"

#include <cstring>

namespace zantro {

uint32_t cIEEE::floatBits(float value) {
    uint32_t bits;
    // memcpy is the defined way to reinterpret the bits; reading through a cast pointer would
    // break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t cIEEE::doubleBits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::array<uint8_t, 4> cIEEE::Ieee32vtos(float value, bool big) {
    uint32_t bits = floatBits(value);
    std::array<uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * (3 - i)));
    // 1.0f has the bits 0x3F800000, so out holds 3F 80 00 00 and the swaps make it 00 00 80 3F.
    if (!big) std::swap(out[0], out[3]), std::swap(out[1], out[2]);
    return out;
}

std::array<uint8_t, 8> cIEEE::Ieee64vtos(double value, bool big) {
    uint64_t bits = doubleBits(value);
    std::array<uint8_t, 8> out{};
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * (7 - i)));
    if (!big)
        for (int i = 0; i < 4; ++i) std::swap(out[i], out[7 - i]);
    return out;
}

bool cIEEE::Ieee32stov(const uint8_t* bytes, size_t count, bool big, float& value) {
    if (!bytes || count != 4) return false;
    uint32_t bits = 0;
    // The most significant byte is shifted in first, which for little-endian input is the last
    // one, bytes[3].
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | bytes[big ? i : 3 - i];
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool cIEEE::Ieee64stov(const uint8_t* bytes, size_t count, bool big, double& value) {
    if (!bytes || count != 8) return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | bytes[big ? i : 7 - i];
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

std::array<uint8_t, 4> cIEEE::getStrFromInt(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

}  // namespace zantro
