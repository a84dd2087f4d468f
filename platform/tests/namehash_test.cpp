/*
 * Checks the two name hashes, one folding ASCII case and one not, against known FNV-1a values and
 * against a plain loop written out in the test. The incremental form, a start value, one step for
 * each byte and a closing step, must agree with the folding hash.
 */
#include "platform/namehash.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using zantro::platform::hashCode;
using zantro::platform::hashCodeSense;

TEST(NameHash, emptyTextHashesToZeroAndLetterCaseFoldsOnlyWhenAsked) {
  EXPECT_EQ(hashCode(""), 0);
  EXPECT_EQ(hashCodeSense(""), 0);
  EXPECT_EQ(hashCode("Object"), hashCode("OBJECT"));
  EXPECT_NE(hashCodeSense("Object"), hashCodeSense("OBJECT"));
  // Holds only when folding goes to lower case; folding to capitals would hash "OBJECT" instead.
  EXPECT_EQ(hashCodeSense("object"), hashCode("Object"));
  EXPECT_NE(hashCode("Object"), hashCode("Objects"));
}

// Names are keyed by these values everywhere (and kept in caches), so they are pinned: the published FNV-1a
// values, and every length and byte value against the plain byte-at-a-time form.
TEST(NameHash, valuesAreFnv1aOfTheTextWithAsciiCapitalsFoldedForTheInsensitiveHash) {
  const struct {
    const char* text;
    uint32_t sense;
  } published[] = {{"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u}, {"b", 0xE70C2DE5u}};
  for (const auto& c : published) {
    EXPECT_EQ(static_cast<uint32_t>(hashCodeSense(c.text)), c.sense) << c.text;
    EXPECT_EQ(hashCode(c.text), hashCodeSense(c.text)) << c.text;
  }
  auto reference = [](std::string_view text, bool fold) {
    // The loop alone would answer its start value for empty text. A computed 0 becomes 1 below, so
    // 0 stands for empty text alone.
    if (text.empty()) return 0u;
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
      if (fold && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
      h = (h ^ c) * 16777619u;
    }
    return h == 0 ? 1u : h;
  };
  std::string all;
  // Starting at 255 puts bytes above 127 into even the shortest texts, where a signed char would
  // change the hash.
  for (int c = 255; c >= 0; --c) all.push_back(static_cast<char>(c));
  for (size_t start = 0; start < 9; ++start) {
    // Lengths run 0, 1, 2, 3, 5, 7, 10, 14 and so on, dense where texts are short.
    for (size_t length = 0; start + length <= all.size(); length += 1 + length / 3) {
      std::string_view text = std::string_view(all).substr(start, length);
      EXPECT_EQ(static_cast<uint32_t>(hashCode(text)), reference(text, true)) << start << "+" << length;
      EXPECT_EQ(static_cast<uint32_t>(hashCodeSense(text)), reference(text, false)) << start << "+" << length;
      if (text.empty()) continue;
      uint32_t taken = zantro::platform::kNameHashStart;
      for (unsigned char c : text) taken = zantro::platform::nameHashTake(taken, c);
      EXPECT_EQ(zantro::platform::nameHashOf(taken), hashCode(text)) << "byte at a time " << start << "+" << length;
    }
  }
}
