// The references dialog and the class finder over a jar built for the test.
#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTreeWidget>

#include "classpath/classpathhandler.h"
#include "ide/window/classbrowser.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::ide::test {
namespace {

// Builds a real jar and opens a one-module project for each test, so the dialogs read actual class
// files. After the set-up the jar is only on disk; each test adds it with addJar.
class ClassBrowserTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fs::path src = folder_ / "src";
    writeFile(src / "shop" / "core" / "Invoice.java", "package shop.core; public class Invoice {}");
    writeFile(src / "shop" / "core" / "Ledger.java", "package shop.core; public class Ledger {}");
    writeFile(src / "shop" / "Tool.java", "package shop; public class Tool {}");
    // The -C option makes the jar's entries start at the package (shop/core/Invoice.class, without
    // "classes/"), which the paths compared in the tests rely on. The && chain stops at the first
    // step that fails.
    std::string cmd = "cd '" + src.string() + "' && javac -d classes shop/core/*.java shop/*.java && jar cf '" +
                      (folder_ / "shop.jar").string() + "' -C classes . 2>/dev/null";
    // With the tools' error output discarded, the exit status is the only sign of a failed step. A
    // fatal failure here also keeps the test body from running.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    writeFile(folder_ / "p" / "Shop.zan", projectXml("Shop", {"Module1.jsrc"}));
    writeFile(folder_ / "p" / "Module1.jsrc", sourceXml("Module1", "Module", "Public Sub main()\r\nEnd Sub\r\n"));
    ASSERT_TRUE(openProject(folder_ / "p" / "Shop.zan"));
  }
  // Looks at direct children only. A null parent ends the loop at once and gives null, the same
  // answer as a name that isn't there.
  QTreeWidgetItem* child(QTreeWidgetItem* parent, const char* text) {
    for (int i = 0; parent && i < parent->childCount(); ++i) {
      if (parent->child(i)->text(0) == text) return parent->child(i);
    }
    return nullptr;
  }
  std::string jar() const { return (folder_ / "shop.jar").string(); }
};

TEST_F(ClassBrowserTest, referencesListTheJarsClassesAndTickThemIntoTheImplementsList) {
  ReferencesDialog dialog(window_.get());
  dialog.clearAndResetAll();
  QTreeWidget* tree = dialog.tree();
  // The missing-classes root first, then one root per entry (the built-in ones first).
  ASSERT_GE(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->data(0, kNodeKeyRole).toString(), "NonReference");
  // Counted before the jar is added: its root must then stand at index `roots`, however many
  // built-in entries there are.
  int roots = tree->topLevelItemCount();
  ASSERT_TRUE(dialog.addJar(jar()));
  ASSERT_EQ(tree->topLevelItemCount(), roots + 1);
  QTreeWidgetItem* root = tree->topLevelItem(roots);
  EXPECT_EQ(root->text(0).toStdString(), jar());
  root->setExpanded(true);
  QTreeWidgetItem* shop = child(root, "shop");
  ASSERT_TRUE(shop);
  // Checked before shop itself is expanded: opening the root must be enough for shop to have its
  // children.
  EXPECT_TRUE(child(shop, "Tool.class"));
  shop->setExpanded(true);
  QTreeWidgetItem* core = child(shop, "core");
  ASSERT_TRUE(core);
  core->setExpanded(true);
  QTreeWidgetItem* invoice = child(core, "Invoice.class");
  ASSERT_TRUE(invoice);
  EXPECT_EQ(invoice->data(0, kNodeTagRole).toString(), "/shop/core/Invoice.class");

  zClassPathHandler& handler = getProject()->ClassPathHandler();
  invoice->setCheckState(0, Qt::Checked);
  // Either spelling counts, with or without the leading slash. After the untick below, neither may
  // be left.
  EXPECT_TRUE(handler.getXMLImplementClassNameByStr("/shop/core/Invoice") || handler.getXMLImplementClassNameByStr("shop/core/Invoice"));
  invoice->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(handler.getXMLImplementClassNameByStr("/shop/core/Invoice") || handler.getXMLImplementClassNameByStr("shop/core/Invoice"));
  // A package ticks every class below it; an entry root is taken back.
  core->setCheckState(0, Qt::Checked);
  // Ledger was never ticked itself, so its match in the list and its own tick must both come from
  // ticking core.
  EXPECT_TRUE(handler.getXMLImplementClassNameByLeftSubStr("/shop/core/Ledger") || handler.getXMLImplementClassNameByLeftSubStr("shop/core/Ledger"));
  EXPECT_EQ(child(core, "Ledger.class")->checkState(0), Qt::Checked);
  // No events are served between the two lines, so the dialog has to take the tick back within the
  // setCheckState call.
  root->setCheckState(0, Qt::Checked);
  EXPECT_EQ(root->checkState(0), Qt::Unchecked);

  // Copying: the node text, and the path below the entry with "#".
  tree->setCurrentItem(invoice);
  dialog.copyName(false);
  EXPECT_EQ(QApplication::clipboard()->text(), "Invoice");
  dialog.copyName(true);
  EXPECT_EQ(QApplication::clipboard()->text(), "shop#core#Invoice");

  // The search finds a class and selects it.
  tree->setCurrentItem(nullptr);
  dialog.searchBox()->setText("Ledger*");
  EXPECT_TRUE(dialog.findClass(true));
  // The selection was emptied before the search, so a current item here is the one the search
  // chose.
  ASSERT_TRUE(tree->currentItem());
  EXPECT_EQ(tree->currentItem()->text(0), "Ledger.class");
  dialog.searchBox()->setText("NoSuchClassAnywhere");
  messages_.clear();
  EXPECT_FALSE(dialog.findClass(true));
  EXPECT_EQ(messages_, std::vector<std::string>{"Class not found!"});

  // The picture is kept in the build folder for a person to look at; the test checks only that it
  // could be saved.
  fs::path pictures = fs::path(ZANTRO_BINARY_DIR) / "screenshots";
  fs::create_directories(pictures);
  tree->setCurrentItem(invoice);
  dialog.searchBox()->setText("Invoice");
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString((pictures / "references-dialog.png").string())));
}

TEST_F(ClassBrowserTest, deletingABuiltInEntryIsRefusedAndAnAddedOneGoesAfterYes) {
  ReferencesDialog dialog(window_.get());
  ASSERT_TRUE(dialog.addJar(jar()));
  QTreeWidget* tree = dialog.tree();
  tree->setCurrentItem(tree->topLevelItem(1));  // the first built-in entry
  messages_.clear();
  dialog.deleteSelectedEntry();
  ASSERT_EQ(messages_.size(), 1u);
  // The added jar is the last root. With 5 roots it stands at index 4; No must leave 5, Yes must
  // leave 4.
  int roots = tree->topLevelItemCount();
  tree->setCurrentItem(tree->topLevelItem(roots - 1));
  answer_ = ID_NO;
  dialog.deleteSelectedEntry();
  EXPECT_EQ(tree->topLevelItemCount(), roots);
  // Selected again, so the second deletion doesn't depend on what the refused one left selected.
  tree->setCurrentItem(tree->topLevelItem(roots - 1));
  answer_ = ID_YES;
  dialog.deleteSelectedEntry();
  EXPECT_EQ(tree->topLevelItemCount(), roots - 1);
  EXPECT_EQ(readFile(folder_ / "p" / "Shop.zan").find("shop.jar"), std::string::npos);
}

TEST_F(ClassBrowserTest, theClassFinderPreselectsAndReturnsThePickedClass) {
  ReferencesDialog references(window_.get());
  ASSERT_TRUE(references.addJar(jar()));
  // This shared name carries the choice both ways: set before the finder is filled, it decides the
  // preselected class, and selectItem leaves the answer in it. It is written with slashes, without
  // a leading one and without ".class".
  classFinderClassName() = "shop/core/Ledger";
  ClassFinderDialog finder(window_.get());
  finder.fill();
  ASSERT_TRUE(finder.tree()->currentItem());
  EXPECT_EQ(finder.tree()->currentItem()->text(0), "Ledger.class");
  EXPECT_TRUE(finder.selectItem());
  EXPECT_EQ(classFinderClassName(), "shop/core/Ledger");
  // A package is no answer; Cancel empties the name.
  finder.tree()->setCurrentItem(finder.tree()->currentItem()->parent());
  EXPECT_FALSE(finder.selectItem());
  // The name still held the picked class before this call, so the empty name comes from
  // cancelling.
  finder.closeMySelf(true);
  EXPECT_EQ(classFinderClassName(), "");
}

}  // namespace
}  // namespace zantro::ide::test
