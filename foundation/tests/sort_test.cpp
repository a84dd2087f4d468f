/*
 * Checks sortArray and its weight tables through their results: text lists under the built-in and
 * caller-given orders, integers read as signed or unsigned, floating values, and the index list
 * that tells where each element came from. The list is sorted in place and a result code is
 * returned, so the helper sorted() works on its own copy and hands that back for one-line
 * comparisons. Expected tables are written as hex text and turned into SortWeights by fromRows().
 */
#include "foundation/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace zantro {
namespace {

// Parses eight rows of hex values into one table, with c running on across the rows, so position
// 0x41, the second value of row 2, is the weight of 'A'. The count must end at 256; with a value
// missing, the later weights would sit at wrong positions.
SortWeights fromRows(const char* const rows[8]) {
  SortWeights table{};
  size_t c = 0;
  for (int r = 0; r < 8; ++r) {
    std::istringstream in(rows[r]);
    unsigned value;
    while (in >> std::hex >> value) table[c++] = static_cast<uint8_t>(value);
  }
  EXPECT_EQ(c, 256u);
  return table;
}

TEST(FoundationSort, weightTablesAreExactlyTheKnownOrders) {
  const char* const t1[8] = {
      "00 00 01 02 03 04 05 06 07 27 28 29 2A 2B 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19",
      "25 2C 2D 2E 2F 30 31 20 32 33 34 57 35 21 36 37 72 77 79 7B 7C 7D 7E 7F 80 81 38 39 58 59 5A 3A",
      "3B 83 94 96 9A 9E A8 AB AD AF B9 BB BD BF C1 C5 D6 D8 DA DC E1 E6 F0 F2 F4 F6 FC 3C 3D 3E 3F 41",
      "42 83 94 96 9A 9E A8 AB AD AF B9 BB BD BF C1 C5 D6 D8 DA DC E1 E6 F0 F2 F4 F6 FC 43 44 45 46 1A",
      "71 1B 51 A9 54 6F 6C 6D 40 70 DE 55 D4 1C FE 1D 1E 4F 50 52 53 6E 23 24 4E E4 DE 56 D4 1F FE FA",
      "26 47 60 61 62 63 48 64 49 65 84 5C 66 22 67 4A 68 5B 79 7B 4B 69 6A 6B 4C 77 C6 5D 73 74 75 4D",
      "88 86 8A 8E 83 90 92 98 A2 A0 A4 A6 B3 B1 B5 B7 9C C3 CA C8 CC D0 C5 5E D2 EA E8 EC E6 F8 E3 DC",
      "88 86 8A 8E 83 90 92 98 A2 A0 A4 A6 B3 B1 B5 B7 9C C3 CA C8 CC D0 C5 5F D2 EA E8 EC E6 F8 E3 FA",
  };
  const char* const t2[8] = {
      "00 00 01 02 03 04 05 06 07 27 28 29 2A 2B 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19",
      "25 2C 2D 2E 2F 30 31 20 32 33 34 57 35 21 36 37 72 76 78 7A 7C 7D 7E 7F 80 81 38 39 58 59 5A 3A",
      "3B 82 93 95 99 9D A7 AA AC AE B8 BA BC BE C0 C4 D5 D7 D9 DB E0 E5 EF F1 F3 F5 FB 3C 3D 3E 3F 41",
      "42 83 94 96 9A 9E A8 AB AD AF B9 BB BD BF C1 C5 D6 D8 DA DC E1 E6 F0 F2 F4 F6 FC 43 44 45 46 1A",
      "71 1B 51 A9 54 6F 6C 6D 40 70 DD 55 D3 1C FD 1D 1E 4F 50 52 53 6E 23 24 4E E4 DE 56 D4 1F FE F9",
      "26 47 60 61 62 63 48 64 49 65 84 5C 66 22 67 4A 68 5B 79 7B 4B 69 6A 6B 4C 77 C6 5D 73 74 75 4D",
      "87 85 89 8D 8B 8F 91 97 A1 9F A3 A5 B2 B0 B4 B6 9B C2 C9 C7 CB CF CD 5E D1 E9 E7 EB ED F7 E2 DF",
      "88 86 8A 8E 8C 90 92 98 A2 A0 A4 A6 B3 B1 B5 B7 9C C3 CA C8 CC D0 CE 5F D2 EA E8 EC EE F8 E3 FA",
  };
  EXPECT_EQ(sortWeights(SORT_TEXT_NOCASE), fromRows(t1));
  EXPECT_EQ(sortWeights(SORT_TEXT_CASE), fromRows(t2));
  for (int c = 0; c < 256; ++c) EXPECT_EQ(sortWeights(SORT_TEXT_CODE)[static_cast<size_t>(c)], c);
}

std::vector<std::string> sorted(std::vector<std::string> list, int32_t flags) {
  EXPECT_EQ(sortArray(list, flags), SORT_OK);
  return list;
}

TEST(FoundationSort, textOrders) {
  // Without case, 'A', 'a' and U+00C4 all weigh 0x83 in t1, so their order among themselves is
  // left open and just the last element, 'b' at 0x94, is checked.
  auto noCase = sorted({"b", "A", "a", "\xC3\x84"}, 0);
  EXPECT_EQ(noCase.back(), "b");
  // With case the weights in t2 differ: 'A' 0x82, 'a' 0x83, U+00C4 0x8B and 'b' 0x94, which fixes
  // the whole order.
  EXPECT_EQ(sorted({"\xC3\x84", "a", "b", "A"}, SORT_TEXT_CASE),
            (std::vector<std::string>{"A", "a", "\xC3\x84", "b"}));
  EXPECT_EQ(sorted({"a", "B"}, SORT_TEXT_CODE), (std::vector<std::string>{"B", "a"}));
  EXPECT_EQ(sorted({"abcd", "", "abc"}, 0), (std::vector<std::string>{"", "abc", "abcd"}));
  EXPECT_EQ(sorted({"abcd", "", "abc"}, SORT_DESCENDING), (std::vector<std::string>{"abcd", "abc", ""}));
  // U+0141 weighs as its low byte 0x41 ("A" in code order), so it sorts before "B".
  EXPECT_EQ(sorted({"B", "\xC5\x81"}, SORT_TEXT_CODE), (std::vector<std::string>{"\xC5\x81", "B"}));
}

TEST(FoundationSort, callerTableIsUsedAndMustBeGiven) {
  std::vector<std::string> list{"a", "b"};
  EXPECT_EQ(sortArray(list, SORT_TEXT_CUSTOM, nullptr, nullptr), SORT_NO_TABLE);
  SortWeights reversed{};
  // Turns the byte order round: 'a' (97) weighs 158 and 'b' (98) weighs 157, so 'b' comes first.
  for (int c = 0; c < 256; ++c) reversed[static_cast<size_t>(c)] = static_cast<uint8_t>(255 - c);
  EXPECT_EQ(sortArray(list, SORT_TEXT_CUSTOM, nullptr, &reversed), SORT_OK);
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
}

TEST(FoundationSort, integerOrdersSignedAndUnsigned) {
  std::vector<int32_t> longs{3, -1, 2};
  sortArray(longs);
  EXPECT_EQ(longs, (std::vector<int32_t>{-1, 2, 3}));
  // -1 has all bits set, so read as unsigned it is 4294967295 and goes last.
  sortArray(longs, SORT_UNSIGNED);
  EXPECT_EQ(longs, (std::vector<int32_t>{2, 3, -1}));
  sortArray(longs, SORT_DESCENDING);
  EXPECT_EQ(longs, (std::vector<int32_t>{3, 2, -1}));
  // Bytes are signed too unless SORT_UNSIGNED is given: 200 reads as -56 and sorts before 5.
  std::vector<uint8_t> bytes{5, 200};
  sortArray(bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{200, 5}));
  sortArray(bytes, SORT_UNSIGNED);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{5, 200}));
  std::vector<int16_t> booleans{0, -1};
  sortArray(booleans);
  EXPECT_EQ(booleans, (std::vector<int16_t>{-1, 0}));
  std::vector<int64_t> currency{10000, -5, 0};
  sortArray(currency);
  EXPECT_EQ(currency, (std::vector<int64_t>{-5, 0, 10000}));
}

TEST(FoundationSort, floatingOrdersPutNegativeZeroFirst) {
  std::vector<double> doubles{0.0, -1.5, -0.0, -2.5};
  sortArray(doubles);
  EXPECT_EQ(doubles[0], -2.5);
  EXPECT_EQ(doubles[1], -1.5);
  // -0.0 == 0.0 holds, so comparing values can't tell the two apart; the sign bit does.
  EXPECT_TRUE(std::signbit(doubles[2]));
  EXPECT_FALSE(std::signbit(doubles[3]));
  std::vector<float> singles{0.0f, -0.0f};
  sortArray(singles);
  EXPECT_TRUE(std::signbit(singles[0]));
}

TEST(FoundationSort, indexArrayAndResultCodes) {
  std::vector<int32_t> list{30, 10, 20};
  std::vector<int32_t> index;
  // The last argument is the number given to the first position: 10 stood second in the unsorted
  // list, so the index begins with 2.
  EXPECT_EQ(sortArray(list, SORT_INDEX, &index, 1), SORT_OK);
  EXPECT_EQ(list, (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(index, (std::vector<int32_t>{2, 3, 1}));
  std::vector<std::string> empty;
  EXPECT_EQ(sortArray(empty), SORT_NOT_AN_ARRAY);
  std::vector<double> one{4};
  EXPECT_EQ(sortArray(one), SORT_OK);
}

TEST(FoundationSort, largeListsSortCompletelyWithAConsistentPermutation) {
  std::vector<std::string> original;
  char name[16];
  for (int i = 0; i < 5000; ++i) {
    // 7919 shares no factor with 5000, so the products modulo 5000 hit each number from 0 to 4999
    // once: the names are all different and shuffled (0, 2919, 838 and so on).
    std::snprintf(name, sizeof name, "name%04d", (i * 7919) % 5000);
    original.push_back(name);
  }
  std::vector<std::string> list = original;
  std::vector<int32_t> index;
  ASSERT_EQ(sortArray(list, SORT_INDEX, &index), SORT_OK);
  std::vector<std::string> expected = original;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(list, expected);
  // No base was passed here, so the index counts from 0 and addresses the original list directly.
  for (size_t k = 0; k < list.size(); ++k) ASSERT_EQ(original[static_cast<size_t>(index[k])], list[k]);
}

}  // namespace
}  // namespace zantro
