#pragma once
// The rules of the class-file format that the JVM's loader checks before it runs anything, for a fuzz
// target that cannot start a JVM per input: the structure reads to its end, member names hold none of the
// characters the JVM refuses, parameters take at most 255 slots, and every method with a body has code of
// 1 to 65535 bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace zantro::fuzz {

class ClassFileRules {
 public:
  explicit ClassFileRules(const std::vector<uint8_t>& bytes) : b_(bytes) {}

  // "" when the class keeps the rules, else what it breaks.
  std::string problem() {
    if (u4() != 0xCAFEBABE) return "no class file";
    pos_ += 4;  // versions
    if (!readPool()) return "damaged constant pool";
    pos_ += 6;  // access, this, super
    pos_ += 2 * size_t{u2()};
    for (int kind = 0; kind < 2 && !bad_; ++kind) {
      const bool method = kind == 1;
      for (uint16_t n = u2(); n > 0 && !bad_; --n) {
        const uint16_t access = u2();
        const std::string name = text(u2());
        const std::string desc = text(u2());
        if (!legalName(name, method)) return "illegal member name '" + name + "'";
        uint32_t codeLength = 0;
        bool hasCode = false;
        for (uint16_t a = u2(); a > 0 && !bad_; --a) {
          const std::string attribute = text(u2());
          const uint32_t length = u4();
          const size_t end = pos_ + length;
          if (attribute == "Code") {
            hasCode = true;
            pos_ += 4;
            codeLength = u4();
          }
          pos_ = end;
        }
        if (!method) continue;
        if (parameterSlots(desc, (access & 0x0008) != 0) > 255) return "too many parameters in " + name;
        const bool needsCode = (access & (0x0400 | 0x0100)) == 0;  // neither abstract nor native
        if (needsCode && (!hasCode || codeLength == 0 || codeLength > 65535))
          return "method " + name + " has code of " + std::to_string(codeLength) + " bytes";
      }
    }
    if (bad_ || pos_ > b_.size()) return "truncated class file";
    return "";
  }

 private:
  uint8_t u1() {
    if (pos_ >= b_.size()) {
      bad_ = true;
      return 0;
    }
    return b_[pos_++];
  }
  uint16_t u2() { return static_cast<uint16_t>((u1() << 8) | u1()); }
  uint32_t u4() { return (uint32_t{u2()} << 16) | u2(); }

  bool readPool() {
    const uint16_t count = u2();
    texts_.assign(count, std::string());
    for (uint16_t i = 1; i < count && !bad_; ++i) {
      switch (u1()) {
        case 1: {
          const uint16_t length = u2();
          if (pos_ + length > b_.size()) return false;
          texts_[i].assign(reinterpret_cast<const char*>(&b_[pos_]), length);
          pos_ += length;
          break;
        }
        case 3: case 4: pos_ += 4; break;
        case 5: case 6: pos_ += 8; ++i; break;
        case 7: case 8: case 16: pos_ += 2; break;
        case 9: case 10: case 11: case 12: case 18: pos_ += 4; break;
        case 15: pos_ += 3; break;
        default: return false;
      }
    }
    return !bad_;
  }

  std::string text(uint16_t index) { return index < texts_.size() ? texts_[index] : std::string(); }

  static bool legalName(const std::string& name, bool method) {
    if (name.empty()) return false;
    if (method && (name == "<init>" || name == "<clinit>")) return true;
    for (char c : name) {
      if (c == '.' || c == ';' || c == '[' || c == '/') return false;
      if (method && (c == '<' || c == '>')) return false;
    }
    return true;
  }

  static int parameterSlots(const std::string& desc, bool isStatic) {
    int slots = isStatic ? 0 : 1;
    for (size_t i = 1; i < desc.size() && desc[i] != ')'; ++i) {
      if (desc[i] == '[') {
        while (i < desc.size() && desc[i] == '[') ++i;
      } else if (desc[i] == 'J' || desc[i] == 'D') {
        ++slots;
      }
      if (i < desc.size() && desc[i] == 'L') i = desc.find(';', i);
      if (i == std::string::npos) break;
      ++slots;
    }
    return slots;
  }

  const std::vector<uint8_t>& b_;
  size_t pos_ = 0;
  bool bad_ = false;
  std::vector<std::string> texts_;
};

}  // namespace zantro::fuzz
