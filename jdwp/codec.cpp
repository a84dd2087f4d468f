/*
 * Converts between numbers and the byte strings of the debugger wire protocol. The free functions
 * encode values and whole structures, with ID widths taken from IdSizes; ByteReader decodes in
 * sequence, each read advancing a shared position. Running out of data sets failed_ instead of
 * throwing, so a caller can read a whole structure and test once.
 */
#include "jdwp/codec.h"

#include <algorithm>

namespace zantro::jdwp {

// Bytes past the eighth stay zero. In big-endian order 0x0102 with n = 4 gives 00 00 01 02.
std::string numberToBytes(uint64_t value, int n, bool littleEndian) {
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  for (int k = 0; k < n && k < 8; ++k) {
    char b = static_cast<char>((value >> (8 * k)) & 0xFF);
    out[littleEndian ? static_cast<size_t>(k) : static_cast<size_t>(n - 1 - k)] = b;
  }
  return out;
}

std::string jdwpString(std::string_view s) {
  return numberToBytes(s.size(), 4) + std::string(s);
}

std::string encodeLocation(const JDWPJLocation& location, const IdSizes& sizes) {
  return numberToBytes(location.ClassTypeTag, 1) + numberToBytes(location.ClassID, sizes.SIZE_ObjectID) +
         numberToBytes(location.MethodID, sizes.SIZE_MethodID) + numberToBytes(location.Index, 8);
}

std::string encodeStepModifier(const JDWPStepStruct& step, const IdSizes& sizes) {
  return numberToBytes(step.threadID, sizes.SIZE_ObjectID) +
         numberToBytes(static_cast<uint32_t>(step.StepSize), 4) +
         numberToBytes(static_cast<uint32_t>(step.stepDepth), 4);
}

// Positions past the end count as zero bytes, so a short input gives a value and no error;
// ByteReader::number checks the length first.
uint64_t readNumber(std::string_view s, size_t pos, int n, bool littleEndian) {
  uint64_t value = 0;
  for (int i = 0; i < n; ++i) {
    size_t at = pos + static_cast<size_t>(littleEndian ? n - 1 - i : i);
    uint8_t b = at < s.size() ? static_cast<uint8_t>(s[at]) : 0;
    value = (value << 8) | b;
  }
  return value;
}

int64_t signExtend(uint64_t value, int n) {
  if (n <= 0) return 0;
  if (n >= 8) return static_cast<int64_t>(value);
  uint64_t sign = uint64_t{1} << (8 * n - 1);
  uint64_t mask = (uint64_t{1} << (8 * n)) - 1;
  value &= mask;
  // Flipping the sign bit and subtracting it extends the sign: for n = 1, 0xFF becomes 0x7F - 0x80
  // = -1, while 0x7F stays 127.
  return static_cast<int64_t>((value ^ sign) - sign);
}

std::string utf8ToString(std::string_view s) {
  constexpr size_t kMaxBytes = 3000;
  if (s.size() <= kMaxBytes) return std::string(s);
  size_t end = kMaxBytes;
  // Step back over continuation bytes so the last character stays whole.
  while (end > 0 && (static_cast<uint8_t>(s[end]) & 0xC0) == 0x80) --end;
  return std::string(s.substr(0, end));
}

uint64_t ByteReader::number(int n) {
  if (n <= 0) return 0;
  size_t need = static_cast<size_t>(n);
  if (remaining() < need) {
    failed_ = true;
    // Moving to the end makes later reads fail too, rather than decode from a wrong position.
    pos_ = data_.size();
    return 0;
  }
  uint64_t v = readNumber(data_, pos_, n);
  pos_ += need;
  return v;
}

std::string_view ByteReader::bytes(size_t n) {
  if (remaining() < n) {
    failed_ = true;
    std::string_view rest = data_.substr(std::min(pos_, data_.size()));
    pos_ = data_.size();
    return rest;
  }
  std::string_view v = data_.substr(pos_, n);
  pos_ += n;
  return v;
}

std::string ByteReader::string() {
  uint32_t len = int32();
  if (failed_) return {};
  return std::string(bytes(len));
}

// The reads must keep the field order of encodeLocation, as each one advances the position.
JDWPJLocation ByteReader::location(const IdSizes& sizes) {
  JDWPJLocation l;
  l.ClassTypeTag = byte();
  l.ClassID = number(sizes.SIZE_ObjectID);
  l.MethodID = number(sizes.SIZE_MethodID);
  l.Index = number(8);
  return l;
}

// Bounds a claimed count by what the data can hold: with 10 bytes left and entries of at least 4,
// a count of 5 returns 2 and sets failed_.
uint32_t ByteReader::count(size_t minEntryBytes) {
  uint32_t n = int32();
  if (failed_) return 0;
  size_t cap = remaining() / std::max<size_t>(minEntryBytes, 1);
  if (n > cap) {
    failed_ = n > cap;
    return static_cast<uint32_t>(cap);
  }
  return n;
}

}  // namespace zantro::jdwp
