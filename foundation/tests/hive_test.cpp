#include "foundation/hive.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "foundation/strings.h"
#include "test_support.h"

namespace zantro {
namespace {

// Two different texts with the same case-insensitive name hash, found by search.
std::pair<std::string, std::string> collidingKeys() {
  std::unordered_map<int32_t, std::string> seen;
  for (int i = 0;; ++i) {
    std::string key = "k" + std::to_string(i);
    auto [it, fresh] = seen.emplace(getHash(key), key);
    if (!fresh) return {it->second, key};
  }
}

TEST(Hive, newCollectionIsEmpty) {
  cHive<std::string> hive;
  EXPECT_EQ(hive.Count(), 0);
  EXPECT_EQ(hive.ItemIDX(1), nullptr);
  EXPECT_TRUE(hive.getInternalArray().empty());
}

TEST(Hive, duplicateKeyInAnyLetterCaseStoresNothing) {
  cHive<std::string> hive;
  EXPECT_TRUE(hive.Add("first", "abc"));
  EXPECT_FALSE(hive.Add("second", "ABC"));
  EXPECT_EQ(hive.Count(), 1);
  ASSERT_NE(hive.Item("abc"), nullptr);
  EXPECT_EQ(*hive.Item("abc"), "first");
  EXPECT_EQ(*hive.Item("ABC"), "first");
  EXPECT_EQ(hive.Item("ABC", true), nullptr);
  EXPECT_EQ(hive.getHashIndex("abc", true), 1);
}

TEST(Hive, keylessItemIsStoredButAnswersFalse) {
  cHive<std::shared_ptr<int>> hive;
  auto object = std::make_shared<int>(7);
  EXPECT_FALSE(hive.Add(object));
  EXPECT_EQ(hive.Count(), 1);
  EXPECT_EQ(*hive.ItemIDX(1), object);
}

TEST(Hive, capacityGrowsByTwoPercentPlusTen) {
  cHive<int> hive;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 140; ++i) {
    hive.Add(i);
    if (capacities.empty() || capacities.back() != hive.capacity()) capacities.push_back(hive.capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{10, 20, 31, 42, 53, 64, 75, 87, 99, 111, 123, 136, 149}));
  hive.PreDimElements(1000);
  EXPECT_EQ(hive.capacity(), 1005);
  EXPECT_EQ(*hive.ItemIDX(140), 139);
}

TEST(Hive, emptyKeyLookupReportsOnceButIndexLookupStaysQuiet) {
  testing::RecordingUi ui;
  cHive<std::string> hive;
  hive.Add("x", "x");
  EXPECT_EQ(hive.Item(""), nullptr);
  EXPECT_EQ(hive.getHashIndex(""), -1);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0], "ERROR ZANTRO (9-1)\r\nHashKey failed!");
  EXPECT_EQ(ui.styles[0], MB_ICONCRITICAL);
}

TEST(Hive, reservedKeyBlocksTheNameWithoutAnItem) {
  cHive<std::string> hive;
  EXPECT_TRUE(hive.reserveKey("Name"));
  EXPECT_FALSE(hive.reserveKey("NAME"));
  EXPECT_FALSE(hive.Add("value", "name"));
  EXPECT_EQ(hive.Count(), 0);
  EXPECT_EQ(hive.getHashIndex("name"), -2);
  EXPECT_EQ(hive.Item("name"), nullptr);
  EXPECT_EQ(hive.ItemHash(getHash("name")), nullptr);
}

TEST(Hive, skippedSlotIsEmpty) {
  cHive<std::string> hive;
  hive.CountPP();
  hive.Add("second");
  EXPECT_EQ(hive.Count(), 2);
  EXPECT_EQ(hive.ItemIDX(1), nullptr);
  EXPECT_EQ(*hive.ItemIDX(2), "second");
  EXPECT_EQ(hive.getInternalArray(), (std::vector<std::string>{"", "second"}));
}

TEST(Hive, hashLookupsFindItemsAndZeroFindsNothing) {
  cHive<std::string> hive;
  hive.Add("one", "java/lang/String");
  hive.Add("two", "java/lang/Object");
  EXPECT_EQ(hive.ItemHash(0), nullptr);
  EXPECT_EQ(hive.getHashIndexByHash(0), -1);
  EXPECT_EQ(*hive.ItemHash(getHash("JAVA/LANG/OBJECT")), "two");
  EXPECT_EQ(*hive.ItemHash(getHash("java/lang/Object")), "two");  // served by the one-entry cache
  EXPECT_EQ(*hive.ItemHash(getHash("java/lang/String")), "one");
  EXPECT_EQ(hive.getHashIndexByHash(getHash("java/lang/String")), 1);
  EXPECT_EQ(hive.ItemHash(getHash("absent")), nullptr);
}

TEST(Hive, keysWithTheSameHashStayApart) {
  auto [a, b] = collidingKeys();
  ASSERT_EQ(getHash(a), getHash(b));
  cHive<std::string> hive;
  EXPECT_TRUE(hive.Add("A", a));
  EXPECT_TRUE(hive.Add("B", b));
  EXPECT_EQ(*hive.Item(a), "A");
  EXPECT_EQ(*hive.Item(b), "B");
  EXPECT_EQ(hive.getHashIndex(b), 2);
}

TEST(Hive, oneObjectUnderTwoKeysIsOneObject) {
  cHive<std::shared_ptr<std::string>> hive;
  auto shared = std::make_shared<std::string>("before");
  hive.Add(shared, "first");
  hive.Add(shared, "second");
  **hive.ItemIDX(1) = "after";
  EXPECT_EQ(**hive.Item("second"), "after");
}

TEST(Hive, stringsAddedAsTheirOwnKeys) {
  cHive<std::string> hive;
  EXPECT_TRUE(hive.AddStringAsKey("java"));
  EXPECT_FALSE(hive.AddStringAsKey("JAVA"));
  EXPECT_EQ(hive.getInternalArray(), std::vector<std::string>{"java"});
}

}  // namespace
}  // namespace zantro
