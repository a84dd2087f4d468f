#pragma once
// sortArray: in-place quicksort of a list of numbers or texts, ascending or descending, optionally
// returning the permutation. Texts compare by a 256-entry weight table per character (the low 8 bits
// of its code): case-insensitive order, case-sensitive order, character-code order, or the caller's.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zantro {

enum SortFlags : int32_t {
  SORT_DESCENDING = 1,
  SORT_UNSIGNED = 2,     // integer types compare as unsigned numbers
  SORT_INDEX = 4,        // fill the index array
  SORT_TEXT_NOCASE = 0,  // table T1
  SORT_TEXT_CASE = 8,    // table T2
  SORT_TEXT_CODE = 16,   // table T0: the weight of code c is c
  SORT_TEXT_CUSTOM = 24, // the caller's table
  SORT_TEXT_MASK = 24,
};

enum SortResult : int32_t {
  SORT_OK = 0,
  SORT_NO_ELEMENT = -1,
  SORT_UNSUPPORTED_TYPE = -2,
  SORT_NO_DATA = -3,
  SORT_NOT_ONE_DIMENSION = -4,
  SORT_NO_DESCRIPTOR = -5,
  SORT_NOT_AN_ARRAY = -6,
  SORT_NO_TABLE = -7,
};

using SortWeights = std::array<uint8_t, 256>;

// The built-in weight table chosen by bits 3-4 of the flags (T1, T2 or T0); T0 for 24.
const SortWeights& sortWeights(int32_t flags);

// Each call sorts in place and answers a SortResult. With SORT_INDEX, *index receives for each new
// position the old index (lowerBound + old offset). An empty list answers SORT_NOT_AN_ARRAY unchanged.
// Texts (UTF-8): each character weighs by the low 8 bits of its code; `table` is read for SORT_TEXT_CUSTOM.
int32_t sortArray(std::vector<std::string>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  const SortWeights* table = nullptr, int32_t lowerBound = 0);
// Byte: signed 8-bit order (128-255 before 0), unsigned with SORT_UNSIGNED.
int32_t sortArray(std::vector<uint8_t>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  int32_t lowerBound = 0);
// Integer and Boolean (True is -1).
int32_t sortArray(std::vector<int16_t>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  int32_t lowerBound = 0);
// Long.
int32_t sortArray(std::vector<int32_t>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  int32_t lowerBound = 0);
// Currency (the scaled 64-bit value).
int32_t sortArray(std::vector<int64_t>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  int32_t lowerBound = 0);
// Single; -0.0 sorts before 0.0.
int32_t sortArray(std::vector<float>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  int32_t lowerBound = 0);
// Double and Date; -0.0 sorts before 0.0.
int32_t sortArray(std::vector<double>& list, int32_t flags = 0, std::vector<int32_t>* index = nullptr,
                  int32_t lowerBound = 0);

}  // namespace zantro
