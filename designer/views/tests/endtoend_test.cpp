// A form designed through the designer's own calls (toolbox, mouse, property grid), saved, built by the
// program's command-line build and run on the verifying JVM under a virtual display, where the
// framework clicks the designed button.
#include <QApplication>
#include <QImage>
#include <QSplitter>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "classfile/environment.h"
#include "classfile/registry.h"
#include "classpath/classimport.h"
#include "classpath/classpathhandler.h"
#include "designer/controltypes.h"
#include "designer/designtools.h"
#include "designer/views/colorpicker.h"
#include "designer/views/designerhost.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "ide/tests/shell_run.h"
#include "project/source_file.h"

namespace fs = std::filesystem;

namespace zantro::designer {
namespace {

using shelltest::quote;
using shelltest::readFile;
using shelltest::RunResult;
using shelltest::runShell;

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

const char* kMain =
    "Import java#lang#System\r\nPublic Form1 as New Form1\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
    "   Dim myArgs() As String\r\n   myArgs = args\r\n   Form1.SetDefaultClose()\r\n   Form1.Show()\r\nEnd Sub\r\n"
    "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";

const char* kFormCode = "Private Sub Command1_Click()\r\n   say(\"Clicked \" & Label1.Caption)\r\nEnd Sub\r\n";

class DesignedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    if (!fs::exists(jar) || !fs::exists(fs::path(ZANTRO_PROGRAM_DIR) / "zantro"))
      GTEST_SKIP() << "the program or the framework is not built";
    designerSettings() = DesignerSettings{};
    pugi::xml_document settings;
    settings.load_string("<Zantro/>");
    loadRasterSettings(settings.child("Zantro"));
    designerSettings().Settings = {};
    // The framework's classes give the designed objects their property lists.
    doc.load_string("<Project/>");
    classPath.setBuiltInPaths(jar, "");
    classPath.loadClassPathByXML(&doc);
    classfileEnvironment().registry = registry;
    installClassImporter(*registry, classPath);
    initObjectTypes();
    work = fs::temp_directory_path() / ("zantro_designed_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "project");
  }
  void TearDown() override {
    host.reset();
    classfileEnvironment().registry.reset();
    designerSettings() = DesignerSettings{};
    if (!work.empty() && !std::getenv("ZANTRO_KEEP")) fs::remove_all(work);
  }

  void writeSource(const std::string& name, const std::string& type, const std::string& super, const std::string& text,
                   const std::string& rest) {
    std::ofstream(work / "project" / (name + ".jsrc"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" << text << "]]></Source>"
        << param("(Name)", name) << param("(SuperClass)", super) << param("(NameSpace)", "") << param("(Type)", type)
        << param("(Access)", "Public") << rest << "</SourceFile>\n";
  }

  // Draws a frame with the tool of that class on the surface.
  void place(const std::string& javaId, int x1, int y1, int x2, int y2) {
    Toolbox* box = host->toolbox();
    for (int i = 1; i <= box->count(); ++i)
      if (Toolbox::tagOf(box->Item(i)) == findTypeIndexByJavaID(javaId)) Q_EMIT box->itemClicked(box->Item(i));
    DesignSurface* surface = host->getGUI();
    surface->onMouseDown(1, 0, x1, y1);
    surface->onMouseMove(1, 0, (x1 + x2) / 2, (y1 + y2) / 2);
    surface->onMouseMove(1, 0, x2, y2);
    surface->onMouseUp(1, 0, x2, y2);
  }

  std::string jar;
  pugi::xml_document doc;
  zClassPathHandler classPath;
  std::shared_ptr<jClassRegistry> registry = std::make_shared<jClassRegistry>();
  fs::path work;
  jSourceFile file;
  std::unique_ptr<DesignerHost> host;
};

TEST_F(DesignedProgram, formDesignedWithTheDesignerBuildsAndItsButtonClickHandlerRuns) {
  std::ofstream(work / "project" / "form.zan", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" << param("(Name)", "Designed")
      << param("Startup", "Window") << param("Compile", "Debug")
      << "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n";
  writeSource("Module1", "Module", "java/lang/Object", kMain, "");
  writeSource("Form1", "Form", "VB/Form", kFormCode,
              param("Caption", "Designed") + param("Index", "") + param("Width", "320") + param("Height", "240") +
                  param("Top", "0") + param("Left", "0"));
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(700, 500);
  host->show();
  host->setSourceFile(&file);
  ASSERT_NE(host->globalGUIMaster(), nullptr);

  place("VB/CommandButton", 40, 40, 140, 70);
  place("VB/Label", 40, 100, 220, 124);
  cGUIMaster* form = host->globalGUIMaster();
  ASSERT_EQ(form->getObjCount(), 3);
  EXPECT_EQ(form->getObjByID(2)->Name(), "Command1");
  EXPECT_EQ(form->getObjByID(3)->Name(), "Label1");
  PropertyGrid* grid = host->propertyGrid();
  form->SelByName("Command1", false);
  ASSERT_NE(grid->findItemByCaption("Caption"), nullptr);
  grid->editCell("Caption", "Press");
  EXPECT_EQ(form->getObjByID(2)->getPropValueByProperty("Caption"), "Press");
  form->SelByName("Label1", false);
  ASSERT_EQ(grid->myProp(), form->getObjByID(3)->getProperties());
  ASSERT_NE(grid->findItemByCaption("Caption"), nullptr);
  EXPECT_TRUE(grid->findItemByCaption("Caption")->isEditable());
  grid->editCell("Caption", "by design");
  EXPECT_EQ(grid->findItemByCaption("Caption")->text(), "by design");
  EXPECT_EQ(form->getObjByID(3)->getPropValueByProperty("Caption"), "by design");
  host->GoDraw();
  host->getGUI()->picture().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-designed-form.png").string()));

  ASSERT_TRUE(file.InternalChanged());
  ASSERT_TRUE(file.save((work / "project").string() + "/"));
  const std::string saved = readFile(work / "project" / "Form1.jsrc");
  EXPECT_NE(saved.find("VB/CommandButton"), std::string::npos);
  EXPECT_NE(saved.find("by design"), std::string::npos);

  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  RunResult built = runShell(quote(program.string()) + " " +
                                 quote("-projectpath=" + (work / "project" / "form.zan").string()) + " " +
                                 quote("-d=" + (work / "out").string()),
                             work);
  ASSERT_EQ(built.status, 0) << readFile(work / "out" / "build.log") << built.out << built.err;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const std::string cp = (work / "out").string() + ":" + jar;
  RunResult ran = runShell("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=Command1 "
                           "-Dzantro.test.exit=1 -cp " + quote(cp) + " Module1",
                           work);
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("Clicked by design"), std::string::npos) << ran.out << ran.err;
}

// The designer as the IDE shows it: the toolbox, the design surface with a selected control and the
// property grid, grabbed into a picture to look at.
TEST_F(DesignedProgram, screenshotOfTheDesignerWithToolboxAndPropertyGrid) {
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Designed") + param("Index", "") + param("Width", "360") + param("Height", "260") +
                  param("Top", "0") + param("Left", "0"));
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  QSplitter window;
  host = std::make_unique<DesignerHost>();
  window.addWidget(host->toolbox());
  window.addWidget(host.get());
  window.addWidget(host->propertyGrid());
  window.setSizes({150, 460, 280});
  window.resize(890, 520);
  window.show();
  host->setSourceFile(&file);
  place("VB/Frame", 200, 150, 340, 250);
  place("VB/CommandButton", 40, 40, 140, 70);
  place("VB/Label", 40, 100, 220, 124);
  place("VB/TextBox", 40, 150, 180, 174);
  place("VB/CheckBox", 216, 180, 330, 200);
  place("VB/Timer", 300, 40, 330, 70);
  host->globalGUIMaster()->SelByName("Command1", false);
  QApplication::processEvents();
  const QString path = QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-screenshot.png").string());
  ASSERT_TRUE(window.grab().save(path));
  // The colour popup of the button's BackColor cell, with its system colour selected.
  PropertyGrid* grid = host->propertyGrid();
  QStandardItem* back = grid->findItemByCaption("BackColor");
  ASSERT_NE(back, nullptr);
  grid->SetValueFromExt(back, "-2147483633");
  auto* picker = new ColorPicker(grid);
  picker->setPropertyItem(back);
  EXPECT_EQ(picker->selectedEntry(), 8);
  ASSERT_TRUE(picker->grab().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-colorpicker.png").string())));
  picker->UnloadOnLostFocus(true);
  host->toolbox()->setParent(nullptr);
  host->propertyGrid()->setParent(nullptr);
  host->setParent(nullptr);
}

}  // namespace
}  // namespace zantro::designer
