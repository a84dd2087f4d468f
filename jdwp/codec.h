#pragma once
// Byte strings of the debugger wire: numbers, strings and locations written as bytes and read back.
// A packet is a std::string of raw bytes from end to end; nothing here goes through text conversion.
// Every reader is bounded: a field that lies beyond the end of the data reads as 0 (or an empty string)
// and marks the reader failed, so a short or hostile packet can never read outside its bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace zantro::jdwp {

// The identifier widths the virtual machine reported in its IDSizes reply (0 until then: an id is then
// written as no bytes). Class ids are written and read in the object-id width, as the client always did.
struct IdSizes {
  int SIZE_FieldID = 0;
  int SIZE_MethodID = 0;
  int SIZE_ObjectID = 0;
  int SIZE_RefTypeID = 0;
  int SIZE_FrameID = 0;
};

// The widest identifier the client accepts; a VM that reports more is refused.
constexpr int kMaxIdWidth = 8;

// JDWP reference type tags.
enum TypeTag : uint8_t { TT_CLASS = 1, TT_INTERFACE = 2, TT_ARRAY = 3 };

struct JDWPJLocation {
  uint8_t ClassTypeTag = 0;
  uint64_t ClassID = 0;
  uint64_t MethodID = 0;
  uint64_t Index = 0;  // code index
};

enum JDWPStepSize : int32_t { SS_MIN = 0, SS_LINE = 1 };
enum JDWPStepDepth : int32_t { SD_INTO = 0, SD_OVER = 1, SD_OUT = 2 };

struct JDWPStepStruct {
  uint64_t threadID = 0;
  JDWPStepDepth stepDepth = SD_INTO;
  JDWPStepSize StepSize = SS_LINE;
};

// Exactly n bytes of the unsigned value; most significant first unless littleEndian. Bytes beyond the
// eighth are 0.
std::string numberToBytes(uint64_t value, int n, bool littleEndian = false);
// The 4-byte big-endian length of s, then s unchanged.
std::string jdwpString(std::string_view s);
// Type tag, class id (object-id width), method id, 8-byte code index.
std::string encodeLocation(const JDWPJLocation& location, const IdSizes& sizes);
// Thread id (object-id width), step size, step depth: the wire order of the step modifier.
std::string encodeStepModifier(const JDWPStepStruct& step, const IdSizes& sizes);

// The unsigned number of n bytes at the 0-based position; bytes beyond the end count as 0.
uint64_t readNumber(std::string_view s, size_t pos, int n, bool littleEndian = false);
// At most the first 3,000 bytes of s as UTF-8 text, never cutting a character in two.
std::string utf8ToString(std::string_view s);
// The n-byte big-endian two's-complement value (n from 1 to 8).
int64_t signExtend(uint64_t value, int n);

// A bounded cursor over packet data. Reads past the end give 0 / "" and set failed().
class ByteReader {
 public:
  explicit ByteReader(std::string_view data, size_t pos = 0) : data_(data), pos_(pos) {}

  // Big-endian unsigned number of n bytes.
  uint64_t number(int n);
  // Big-endian two's-complement number of n bytes.
  int64_t signedNumber(int n) { return signExtend(number(n), n); }
  uint8_t byte() { return static_cast<uint8_t>(number(1)); }
  uint32_t int32() { return static_cast<uint32_t>(number(4)); }
  // A 4-byte length and that many bytes, unchanged.
  std::string string();
  // n raw bytes.
  std::string_view bytes(size_t n);
  JDWPJLocation location(const IdSizes& sizes);
  // A 4-byte count of entries of at least minEntryBytes each, capped by the bytes that remain, so no
  // loop or allocation is ever sized by a count the data cannot hold.
  uint32_t count(size_t minEntryBytes);

  size_t pos() const { return pos_; }
  void setPos(size_t pos) { pos_ = pos; }
  size_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  bool failed() const { return failed_; }
  bool atEnd() const { return remaining() == 0; }

 private:
  std::string_view data_;
  size_t pos_;
  bool failed_ = false;
};

}  // namespace zantro::jdwp
