// The item store, sorting, properties and the persisted property set of the list box.

#include <gtest/gtest.h>

#include "support.h"

namespace zantro::listbox::test {
namespace {

QStringList texts(const BrevlinBox& box) {
  QStringList out;
  for (int i = 0; i < box.ListCount(); ++i) out << box.List(i);
  return out;
}

TEST(ListBoxItems, addItemAppendsOrInsertsInFrontAndRejectsIndexesOutsideTheList) {
  auto box = makeBox(120, 90);
  EXPECT_FALSE(box->AddItem(QStringLiteral("a"), 0));  // only -1 adds the first item
  EXPECT_TRUE(box->AddItem(QStringLiteral("a")));
  EXPECT_TRUE(box->AddItem(QStringLiteral("b"), 0));
  // Index 2 equals the item count and is refused too: appending works only with -1. The failed
  // call leaves the list as it was.
  EXPECT_FALSE(box->AddItem(QStringLiteral("c"), 2));
  EXPECT_EQ(texts(*box), QStringList({"b", "a"}));
  EXPECT_EQ(box->ListData(0), -1);  // added without data
  // The last two arguments set the bold flag and the item data, which are read back below.
  EXPECT_TRUE(box->AddItem(QStringLiteral("d"), -1, 0x123456, true, 42));
  EXPECT_EQ(box->ListData(2), 42);
  EXPECT_TRUE(box->ListBold(2));
  // An index outside the list gives 0, so it can be told from an item added without data, which
  // gives -1.
  EXPECT_EQ(box->ListData(3), 0);  // past the end
  EXPECT_EQ(box->ListData(-1), 0);
  EXPECT_EQ(box->List(7), "");
}

TEST(ListBoxItems, itemTextsAndBoldFlagsChangeInPlace) {
  auto box = makeBox(120, 90, 3);
  EXPECT_FALSE(box->ListBold(1));
  EXPECT_TRUE(box->setListBold(1, true));
  EXPECT_TRUE(box->ListBold(1));
  EXPECT_EQ(box->List(1), "Item 1");
  // The items made by makeBox carry data of their own, 10 for item 1. Changing the bold flag or
  // the text must leave it alone.
  EXPECT_EQ(box->ListData(1), 10);
  EXPECT_TRUE(box->setList(1, QStringLiteral("renamed")));
  EXPECT_EQ(box->List(1), "renamed");
  EXPECT_TRUE(box->ListBold(1));
  EXPECT_EQ(box->ListData(1), 10);
  // Three items have indexes 0 to 2, so 3 and, below, -1 are refused.
  EXPECT_FALSE(box->setList(3, QStringLiteral("x")));
  EXPECT_FALSE(box->setListBold(-1, true));
}

TEST(ListBoxItems, sortingIsCaseInsensitiveAndKeepsEqualItemsInTheirOrder) {
  struct Case {
    int32_t order;
    QStringList expected;
  };
  // A and a compare equal, and A was added first, so it stays first in both directions. Descending
  // order is therefore not the ascending list reversed.
  const Case cases[] = {
      {BrevlinBox::Sort_Ascending, {"A", "a", "b"}},
      {BrevlinBox::Sort_Desending, {"b", "A", "a"}},
      {BrevlinBox::Sort_None, {"b", "A", "a"}},
  };
  for (const Case& c : cases) {
    auto box = makeBox(120, 90);
    box->setSortOrder(c.order);
    for (const char* t : {"b", "A", "a"}) box->AddItem(QString::fromLatin1(t));
    box->Refresh();
    EXPECT_EQ(texts(*box), c.expected) << c.order;
  }
  // Seven items with two groups of equals, A a a and b B, added interleaved, so a sort that
  // reorders equal items shows up. A shorter text sorts before a longer one that starts with it: a
  // before ab.
  const Case longer[] = {
      {BrevlinBox::Sort_Ascending, {"A", "a", "a", "ab", "b", "B", "c"}},
      {BrevlinBox::Sort_Desending, {"c", "b", "B", "ab", "A", "a", "a"}},
  };
  for (const Case& c : longer) {
    auto box = makeBox(120, 90);
    box->setSortOrder(c.order);
    for (const char* t : {"b", "A", "a", "B", "c", "ab", "a"}) box->AddItem(QString::fromLatin1(t));
    box->Refresh();
    EXPECT_EQ(texts(*box), c.expected) << c.order;
  }
}

TEST(ListBoxItems, removeTakesTheCurrentItemByDefaultAndClearEmptiesEverything) {
  auto box = makeBox(120, 90, 5);
  box->setListIndex(2);
  // Without an index, the current item, 2, is removed.
  EXPECT_TRUE(box->Remove());
  EXPECT_EQ(texts(*box), QStringList({"Item 0", "Item 1", "Item 3", "Item 4"}));
  EXPECT_TRUE(box->Remove(0));
  EXPECT_FALSE(box->Remove(9));
  EXPECT_EQ(box->ListCount(), 3);
  box->Clear();
  EXPECT_EQ(box->ListCount(), 0);
  EXPECT_EQ(box->SelCount(), 0);
  EXPECT_EQ(box->ListIndex(), -1);
  EXPECT_EQ(box->Text(), "");
}

TEST(ListBoxItems, rowHeightNeverFallsBelowTheFontsTextHeight) {
  auto box = makeBox(120, 90);
  const int textHeight = QFontMetrics(smallFont()).height();
  box->setRowHeight(5);
  // A height of 5 is raised to the font's text height instead of being refused.
  EXPECT_EQ(box->RowHeight(), textHeight);
  QFont big = smallFont();
  big.setPixelSize(30);
  box->setFont(big);
  // The larger font raises the row height by itself, without another setRowHeight.
  EXPECT_EQ(box->RowHeight(), QFontMetrics(big).height());
  // Integer division: a row that is only partly visible is not counted.
  EXPECT_EQ(box->visibleRows(), 90 / box->RowHeight());
}

TEST(ListBoxItems, multiSelectReselectsTheCurrentItemOnly) {
  auto box = makeBox(120, 90, 5);
  box->setListIndex(3);
  box->SelectAll();
  box->setMultiSelect(true);
  // Switching the mode drops the five selected items and keeps only the current one, 3.
  EXPECT_EQ(box->SelCount(), 1);
  EXPECT_EQ(box->SelItem(0), 3);
}

TEST(ListBoxItems, onlyPropertiesThatDifferFromTheirDefaultsArePersistedAndTheyLoadBack) {
  auto box = std::make_unique<BrevlinBox>();
  EXPECT_TRUE(box->WriteProperties().isEmpty());

  QStringList notified;
  QObject::connect(box.get(), &BrevlinBox::PropertyChanged, [&](const QString& name) { notified << name; });
  box->setGridLines(true);
  // Setting one property notifies once, under the name that is also its key in the saved set.
  EXPECT_EQ(notified, QStringList({"GridLines"}));
  box->setSelColor(static_cast<int32_t>(0x8000000Du));
  box->setFlatScrollBar(true);
  box->setSortOrder(BrevlinBox::Sort_Ascending);
  box->setRowHeight(18);
  const QVariantMap bag = box->WriteProperties();
  // QVariantMap keeps its keys sorted, so the expected list is alphabetical and not in the order
  // the properties were set.
  EXPECT_EQ(bag.keys(), QStringList({"FlatScrollBar", "GridLines", "RowHeight", "SelColor", "SortOrder"}));

  BrevlinBox loaded;
  loaded.ReadProperties(bag);
  EXPECT_TRUE(loaded.GridLines());
  EXPECT_EQ(loaded.SelColor(), static_cast<int32_t>(0x8000000Du));
  EXPECT_TRUE(loaded.FlatScrollBar());
  EXPECT_EQ(loaded.SortOrder(), BrevlinBox::Sort_Ascending);
  EXPECT_EQ(loaded.RowHeight(), 18);
  EXPECT_EQ(loaded.ListIndex(), -1);
  // Saving the loaded control gives the same set again, so nothing was lost or added on the way.
  EXPECT_EQ(loaded.WriteProperties(), bag);
}

// Properties at their defaults are left out of the saved set, so changing a default also changes
// how sets saved earlier load.
TEST(ListBoxItems, aNewControlHasThePublishedDefaults) {
  BrevlinBox box;
  EXPECT_EQ(box.BackColor(), 0x00FFFFFF);
  EXPECT_EQ(box.ForeColor(), static_cast<int32_t>(0x80000012u));
  EXPECT_EQ(box.SelColor(), 16747546);
  EXPECT_EQ(box.GridColor(), static_cast<int32_t>(0x8000000Fu));
  EXPECT_EQ(box.BackGradientCol(), 12632256);
  EXPECT_EQ(box.SelectionStyle(), BrevlinBox::Style_XP);
  EXPECT_EQ(box.BorderStyle(), 1);
  EXPECT_EQ(box.Appearance(), 1);
  EXPECT_TRUE(box.IconFocus());
  EXPECT_TRUE(box.FocusRectangle());
  EXPECT_FALSE(box.MultiSelect());
  EXPECT_EQ(box.ListIndex(), -1);
  // The page is already 5 before any item has been added.
  EXPECT_EQ(box.scrollInfo(ScrollBarService::kVertical).page, 5);
}

}  // namespace
}  // namespace zantro::listbox::test
