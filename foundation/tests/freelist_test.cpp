#include "foundation/freelist.h"

#include <gtest/gtest.h>

namespace zantro {
namespace {

std::vector<int32_t> allocate(cNode& pool, int count) {
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(pool.Alloc());
  return out;
}

TEST(FoundationFreeList, handsOutInOrderAndGrowsByTheFactor) {
  cNode pool;
  pool.init(3, 2);
  EXPECT_EQ(allocate(pool, 3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(allocate(pool, 3), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(pool.capacity(), 6);
  EXPECT_EQ(pool.Alloc(), 7);
  EXPECT_EQ(pool.capacity(), 12);
}

TEST(FoundationFreeList, freedIndexesComeBackLastInFirstOut) {
  cNode pool;
  pool.init(6, 2);
  allocate(pool, 6);
  EXPECT_TRUE(pool.Free(2));
  EXPECT_EQ(pool.Alloc(), 2);
  pool.Free(2);
  pool.Free(5);
  EXPECT_EQ(allocate(pool, 2), (std::vector<int32_t>{5, 2}));
}

TEST(FoundationFreeList, growthRoundsHalvesToEvenAndAlwaysAddsASlot) {
  cNode pool;
  pool.init(5, 1.5f);
  allocate(pool, 6);
  EXPECT_EQ(pool.capacity(), 8);
  cNode flat;
  flat.init(2, 1.0f);
  EXPECT_EQ(allocate(flat, 4), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(FoundationFreeList, badFreesAndUseBeforeInitAreRefused) {
  cNode pool;
  EXPECT_EQ(pool.Alloc(), 0);
  pool.init(3, 2);
  EXPECT_FALSE(pool.Free(1));  // not in use
  EXPECT_FALSE(pool.Free(0));
  EXPECT_FALSE(pool.Free(9));
  pool.Alloc();
  EXPECT_TRUE(pool.Free(1));
  EXPECT_FALSE(pool.Free(1));
  EXPECT_EQ(allocate(pool, 3), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace zantro
