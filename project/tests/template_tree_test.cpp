/*
 * Checks what the project templates and the single-item creators produce, and how the project tree
 * shows it. A template or creator fills the project, and the tests then read back file names,
 * properties or the tree model held by window. withTree has to be set before getProject for the
 * tree to be filled, and dropProject is called between templates so that each starts with an empty
 * project.
 */
#include "project_test_support.h"

namespace zantro::testing {
namespace {

// Lists names in project order; positions run from 1 up to and including the count.
std::vector<std::string> fileNames(jProject* project) {
  std::vector<std::string> names;
  for (int i = 1; i <= project->getSourceFileCount(); ++i) names.push_back(project->getSourceFileIDX(i)->Name());
  return names;
}

TEST_F(ProjectTest, templatesCreateTheirFilesAndStartupKind) {
  struct Case {
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(jProject*);
    std::vector<std::string> files;
    const char* startup;
  } cases[] = {
      {[](jProject* p) { p->createConsole(); }, {"Module1"}, "Console"},
      {[](jProject* p) { p->createFormProject(); }, {"Form1", "Module1"}, "Window"},
      {[](jProject* p) { p->createMDIProject(); }, {"MDIForm1", "MDIChild1", "Module1"}, "Window"},
      {[](jProject* p) { p->createAppletProject(); }, {"Applet1", "Module1"}, "Window"},
      {[](jProject* p) { p->createComponentProject(); }, {"Class1"}, "Console"},
  };
  for (const Case& c : cases) {
    dropProject();
    jProject* project = getProject();
    c.make(project);
    EXPECT_EQ(fileNames(project), c.files);
    EXPECT_EQ(project->getProperties().Value("Startup"), c.startup);
    EXPECT_TRUE(project->bLoaded);
  }
  // The last template in the loop was the component project, which has no applet.
  EXPECT_EQ(getProject()->MainApplet, "");
  dropProject();
  jProject* project = getProject();
  project->createAppletProject();
  EXPECT_EQ(project->MainApplet, "Applet1");
  EXPECT_EQ(project->getSourceFile("Applet1")->Source, "");
  EXPECT_NE(project->getSourceFile("Module1")->Source.find("   Call AppletViewer.add(Applet1)\r\n"),
            std::string::npos);
}

TEST_F(ProjectTest, newItemsTakeTheFirstFreeName) {
  jProject* project = getProject();
  project->createForm();
  project->createForm();
  project->createForm();
  project->removeSourceFile(project->getSourceFile("Form2"));
  // The gap left by the removal is filled before a new number, Form4, is used.
  EXPECT_EQ(project->createForm()->Name(), "Form2");
  EXPECT_EQ(project->createModule("", "Module", true)->Name(), "Module");
  // The bare name counts as the first, so numbering goes on with 2 and Module1 is not used.
  EXPECT_EQ(project->createModule("", "Module", true)->Name(), "Module2");
  EXPECT_NE(project->createMDIForm(), nullptr);
  // A project takes one MDI form; a second request returns null, so callers must check the result.
  EXPECT_EQ(project->createMDIForm(), nullptr);
  EXPECT_EQ(project->createInterface()->Name(), "IClass1");
}

TEST_F(ProjectTest, treeShowsCategoriesAndKeepsOpenStateAndSelection) {
  window.withTree = true;
  jProject* project = getProject();
  ProjectTreeModel& tree = window.tree;
  ASSERT_EQ(tree.nodes.size(), 6u);
  EXPECT_EQ(tree.nodes[0].key, "project");
  EXPECT_EQ(tree.nodes[0].text, "Project");
  EXPECT_TRUE(tree.nodes[tree.findKey("forms")].expanded);
  EXPECT_FALSE(tree.nodes[tree.findKey("resources")].expanded);

  project->createFormProject();
  project->createClass();
  // The open state and the selection are changed directly in the model, so the next createClass
  // shows whether a refresh carries them over.
  tree.nodes[tree.findKey("classes")].expanded = false;
  // findText ignores case, so this selects Form1.
  tree.select(tree.findText("form1"));
  project->createClass();
  EXPECT_FALSE(tree.nodes[tree.findKey("classes")].expanded);
  EXPECT_EQ(tree.children(tree.findKey("classes")).size(), 2u);
  ASSERT_GE(tree.selected(), 0);
  EXPECT_EQ(tree.nodes[tree.selected()].text, "Form1");
  EXPECT_EQ(tree.nodes[tree.findText("Module1")].parent, tree.findKey("modules"));
  EXPECT_EQ(tree.nodes[tree.findText("Form1")].image, 6);
  EXPECT_EQ(tree.nodes[tree.findText("Form1")].color, kTreeColorNotCompiled);

  project->removeSourceFile(project->getSourceFile("Form1"));
  project->refreshGUI(true);
  ASSERT_GE(tree.selected(), 0);
  // The selected file is gone, so the selection falls back to the first file left in the project.
  EXPECT_EQ(tree.nodes[tree.selected()].file, project->getSourceFileIDX(1));
}

TEST_F(ProjectTest, treeIsLeftAloneInBuildModeAndWhileBlocked) {
  window.withTree = true;
  jProject* project = getProject();
  // Emptied first, so that a refresh that does run would show up as new nodes.
  window.tree.clear();
  project->BlockRefresh = true;
  project->refreshGUI(false);
  EXPECT_TRUE(window.tree.nodes.empty());
  // The block is lifted so that build mode alone has to hold the refresh back.
  project->BlockRefresh = false;
  session().bBuildMode = true;
  project->refreshGUI(false);
  EXPECT_TRUE(window.tree.nodes.empty());
}

}  // namespace
}  // namespace zantro::testing
