// The form designer as a user meets it in the main window: open a form project, draw controls with the
// toolbox, give one a caption in the property grid, copy and paste it, save, close, open it again, and
// build and run what was designed.
#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <map>

#include <pugixml.hpp>

#include "designer/controltypes.h"
#include "designer/guimaster.h"
#include "designer/views/designerhost.h"
#include "designer/views/previews.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "foundation/strings.h"
#include "ide/tests/shell_run.h"
#include "ide/window/commandtable.h"
#include "ide/window/designerview.h"
#include "ide/window/explorer.h"
#include "ide/window/outputpane.h"
#include "project/project.h"
#include "ide/window/tests/gui_fixture.h"
#include "debugger/tests/virtual_display.h"

namespace zantro::ide::test {
namespace {

const char* kMain =
    "Import java#lang#System\r\nPublic Form1 as New Form1\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
    "   Dim myArgs() As String\r\n   myArgs = args\r\n   Form1.SetDefaultClose()\r\n   Form1.Show()\r\nEnd Sub\r\n"
    "\r\nPublic Sub say(ByVal text As String)\r\n   System.out.println(text)\r\nEnd Sub\r\n";

const char* kFormCode =
    "Private Sub Command1_Click()\r\n   say(\"Clicked \" & Command1.Caption)\r\nEnd Sub\r\n"
    "Private Sub Command2_Click()\r\n   say(\"Clicked \" & Command2.Caption)\r\nEnd Sub\r\n";

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string source(const std::string& name, const std::string& type, const std::string& super, const std::string& code,
                   const std::string& rest) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + code + "]]></Source>" +
         param("(Name)", name) + param("(SuperClass)", super) + param("(NameSpace)", "") + param("(Type)", type) +
         param("(Access)", "Public") + rest + "</SourceFile>\n";
}

// Name and Param pairs of every control of a saved form, by name.
std::map<std::string, std::map<std::string, std::string>> controlsOf(const fs::path& file) {
  pugi::xml_document d;
  d.load_file(file.string().c_str());
  std::map<std::string, std::map<std::string, std::string>> out;
  for (pugi::xpath_node o : d.select_nodes("//Object")) {
    std::map<std::string, std::string> params;
    for (pugi::xml_node p : o.node().children("Param")) params[p.attribute("Name").value()] = p.attribute("Value").value();
    params["[Type]"] = o.node().attribute("Type").value();
    out[params["(Name)"]] = params;
  }
  return out;
}

class DesignerWalkthrough : public WindowTest {
 protected:
  designer::DesignerHost* host() { return static_cast<DesignerView&>(window_->designer()).host(); }
  designer::DesignSurface* surface() { return host()->getGUI(); }
  cGUIMaster* form() { return host()->globalGUIMaster(); }
  cGUIObject* named(const std::string& name) {
    for (const auto& o : form()->getAllObjects())
      if (o->Name() == name) return o.get();
    return nullptr;
  }

  // The explorer's form entry, then its designer view.
  void openFormInTheDesigner() {
    auto found = window_->explorer()->tree()->findItems("Form1", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    window_->explorer()->tree()->setCurrentItem(found.front());
    window_->explorer()->action(EXP_DESIGN_VIEW)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window_->views()->currentWidget(), window_->designer().widget());
    ASSERT_NE(form(), nullptr);
  }

  // Clicks the tool's entry in the toolbox and draws its frame on the surface with the mouse.
  void draw(const QString& tool, QPoint from, QPoint to) {
    QListWidget* box = host()->toolbox();
    auto items = box->findItems(tool, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << tool.toStdString();
    box->scrollToItem(items.front());
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(items.front()).center());
    QTest::mousePress(surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(surface(), (from + to) / 2);
    QTest::mouseMove(surface(), to);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }

  // Selects the object with a click, as a user would.
  void click(cGUIObject* o) {
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(o->X1() + 6, o->Y1() + 6));
    QApplication::processEvents();
  }

  // Enabled, and drawn in the style's colours rather than greyed.
  bool enabled(cGUIObject* o) {
    auto* preview = dynamic_cast<designer::PreviewControl*>(o->IObject());
    if (!preview || !preview->widget()->isEnabled()) return false;
    QWidget* w = preview->widget();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
      if (w->palette().color(QPalette::Active, role) != QApplication::palette(w).color(QPalette::Active, role)) return false;
    return true;
  }
};

TEST_F(DesignerWalkthrough, drawCaptionCopySaveReopenBuildAndRunTheDesignedForm) {
  const char* jar = ZANTRO_PROGRAM_DIR "/Zantro.jar";
  if (!fs::exists(jar)) GTEST_SKIP() << "the framework is not built";
  const fs::path p = folder_ / "p";
  writeFile(p / "Designed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Designed") +
                                    param("Startup", "Window") + param("Compile", "Debug") +
                                    "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(p / "Module1.jsrc", source("Module1", "Module", "java/lang/Object", kMain, ""));
  writeFile(p / "Form1.jsrc", source("Form1", "Form", "VB/Form", kFormCode,
                                     param("Caption", "Designed") + param("Index", "") + param("Width", "400") +
                                         param("Height", "300") + param("Top", "0") + param("Left", "0")));
  ASSERT_TRUE(openProject(p / "Designed.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  const QString shots = QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-walkthrough-").string());

  draw("CommandButton", {40, 40}, {140, 70});
  draw("TextBox", {40, 90}, {180, 114});
  draw("Label", {200, 90}, {320, 114});
  draw("ListBox", {40, 130}, {180, 230});
  for (const char* name : {"Command1", "Text1", "Label1", "List1"}) ASSERT_NE(named(name), nullptr) << name;
  cGUIObject* button = named("Command1");

  // The caption typed into the grid's cell is on the surface at once.
  click(button);
  designer::PropertyGrid* grid = host()->propertyGrid();
  ASSERT_EQ(grid->myProp(), button->getProperties());
  QStandardItem* caption = grid->findItemByCaption("Caption");
  ASSERT_NE(caption, nullptr);
  const QImage before = surface()->picture().copy();
  grid->view()->setCurrentIndex(caption->index());
  grid->view()->edit(caption->index());
  QApplication::processEvents();
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, "Go");
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(button->getPropValueByProperty("Caption"), "Go");
  auto* shown = qobject_cast<QAbstractButton*>(dynamic_cast<designer::PreviewControl*>(button->IObject())->widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "Go");
  const QRect face(button->X1() + 4, button->Y1() + 4, button->Width() - 8, button->Height() - 8);
  EXPECT_NE(surface()->picture().copy(face), before.copy(face));
  surface()->picture().save(shots + "caption.png");

  // Copy the button, click an empty place of the form and paste there.
  click(button);
  QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier);
  QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(260, 200));
  QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  cGUIObject* copy = named("Command2");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getPropValueByProperty("Caption"), "Go");
  grid->grab().save(shots + "grid.png");

  window_->execute(CMD_SAVE);
  ASSERT_FALSE(getProject()->isChanged());
  const auto saved = controlsOf(p / "Form1.jsrc");
  ASSERT_EQ(saved.size(), 5u);
  const std::string savedText = readFile(p / "Form1.jsrc");

  // Closing asks nothing; opening again shows every control as it was left, none greyed.
  messages_.clear();
  window_->execute(CMD_CLOSE_ALL);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_TRUE(openProject(p / "Designed.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  host()->GoDraw();
  surface()->picture().save(shots + "reopened.png");
  for (const char* name : {"Command1", "Command2", "Text1", "Label1", "List1"}) {
    cGUIObject* o = named(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(enabled(o)) << name;
    EXPECT_EQ(std::to_string(o->Left()), saved.at(name).at("Left")) << name;
    EXPECT_EQ(std::to_string(o->Top()), saved.at(name).at("Top")) << name;
    click(o);
    EXPECT_EQ(grid->myProp(), o->getProperties()) << name;
  }
  EXPECT_EQ(dynamic_cast<designer::PreviewControl*>(named("Command2")->IObject())->widget()->property("text").toString(), "Go");
  EXPECT_FALSE(getProject()->isChanged());
  messages_.clear();
  window_->execute(CMD_CLOSE_ALL);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(readFile(p / "Form1.jsrc"), savedText);

  // Built from the command line and run: both buttons answer their clicks.
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  shelltest::RunResult built = shelltest::runShell(
      shelltest::quote(program.string()) + " " + shelltest::quote("-projectpath=" + (p / "Designed.zan").string()) +
          " " + shelltest::quote("-d=" + (folder_ / "out").string()),
      folder_);
  ASSERT_EQ(built.status, 0) << readFile(folder_ / "out" / "build.log") << built.out << built.err;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const std::string cp = (folder_ / "out").string() + ":" + jar;
  shelltest::RunResult ran = shelltest::runShell(
      "timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=Command1,Command2 -Dzantro.test.exit=1 -cp " +
          shelltest::quote(cp) + " Module1",
      folder_);
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("Clicked Go\nClicked Go"), std::string::npos) << ran.out << ran.err;
}

// The font dialog's Underline and Strikeout reach the grid, the control on the surface and, saved and
// built, the running control.
TEST_F(DesignerWalkthrough, theFontDialogsUnderlineAndStrikeoutReachTheGridTheSurfaceAndTheRunningControl) {
  const char* jar = ZANTRO_PROGRAM_DIR "/Zantro.jar";
  if (!fs::exists(jar)) GTEST_SKIP() << "the framework is not built";
  const fs::path p = folder_ / "p";
  writeFile(p / "Designed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Designed") +
                                    param("Startup", "Window") + param("Compile", "Debug") +
                                    "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(p / "Module1.jsrc", source("Module1", "Module", "java/lang/Object", kMain, ""));
  writeFile(p / "Form1.jsrc",
            source("Form1", "Form", "VB/Form",
                   "Private Sub Command1_Click()\r\n   say(\"lines \" & Label1.FontUnderline & \" \" & "
                   "Label1.FontStrikethru & \" \" & Command1.FontUnderline)\r\nEnd Sub\r\n",
                   param("Caption", "Designed") + param("Index", "") + param("Width", "400") + param("Height", "300") +
                       param("Top", "0") + param("Left", "0")));
  ASSERT_TRUE(openProject(p / "Designed.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  draw("CommandButton", {40, 40}, {140, 70});
  draw("Label", {40, 90}, {180, 114});
  cGUIObject* label = named("Label1");
  ASSERT_NE(label, nullptr);
  click(label);
  designer::PropertyGrid* grid = host()->propertyGrid();
  QStandardItem* fontName = grid->findItemByCaption("FontName");
  ASSERT_NE(fontName, nullptr);
  ASSERT_EQ(fontName->data(designer::PropertyGrid::ButtonRole).toInt(), designer::PropertyGrid::IB_FONT);
  // The user ticks Underline and Strikeout in the dialog and presses OK.
  bool ticked = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    QFont font = dialog->currentFont();
    font.setUnderline(true);
    font.setStrikeOut(true);
    dialog->setCurrentFont(font);
    ticked = true;
    dialog->accept();
  });
  answer.start(50);
  grid->pressButton(fontName);
  answer.stop();
  ASSERT_TRUE(ticked);
  for (const char* line : {"FontUnderline", "FontStrikethru"}) {
    QStandardItem* cell = grid->findItemByCaption(line);
    ASSERT_NE(cell, nullptr) << line;
    EXPECT_EQ(grid->getItemValue(cell).toStdString(), "True") << line;
    EXPECT_EQ(label->getPropValueByProperty(line), "True") << line;
  }
  const QFont shown = dynamic_cast<designer::PreviewControl*>(label->IObject())->widget()->font();
  EXPECT_TRUE(shown.underline());
  EXPECT_TRUE(shown.strikeOut());

  window_->execute(CMD_SAVE);
  ASSERT_FALSE(getProject()->isChanged());
  EXPECT_EQ(controlsOf(p / "Form1.jsrc").at("Label1").at("FontUnderline"), "True");
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  shelltest::RunResult built = shelltest::runShell(
      shelltest::quote(program.string()) + " " + shelltest::quote("-projectpath=" + (p / "Designed.zan").string()) +
          " " + shelltest::quote("-d=" + (folder_ / "out").string()),
      folder_);
  ASSERT_EQ(built.status, 0) << readFile(folder_ / "out" / "build.log") << built.out << built.err;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const std::string cp = (folder_ / "out").string() + ":" + jar;
  shelltest::RunResult ran = shelltest::runShell(
      "timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=Command1 -Dzantro.test.exit=1 -cp " +
          shelltest::quote(cp) + " Module1",
      folder_);
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("lines True True False"), std::string::npos) << ran.out << ran.err;
}

// A colour typed into a colour cell in any form the form's file takes (the grid's own &H0000FFFF&, &HFF&,
// &HFFFF, a system colour &H8000000F&, a decimal) is the property's colour: the cell's square and the
// control show it at once, Ctrl+S saves it as typed and the built program runs with it. What is no colour
// is refused with the range, and the property keeps its colour.
TEST_F(DesignerWalkthrough, aColourTypedInHexOrDecimalIsKeptShownAtOnceSavedAndRun) {
  const char* jar = ZANTRO_PROGRAM_DIR "/Zantro.jar";
  if (!fs::exists(jar)) GTEST_SKIP() << "the framework is not built";
  const fs::path p = folder_ / "colours";
  writeFile(p / "Colours.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Colours") +
                                   param("Startup", "Window") + param("Compile", "Debug") +
                                   "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(p / "Module1.jsrc", source("Module1", "Module", "java/lang/Object", kMain, ""));
  const auto text = [](int n) {
    return std::string("<Object Type=\"VB/TextBox\">") + param("(Name)", "Text" + std::to_string(n)) +
           param("Left", "10") + param("Top", std::to_string(10 + 30 * n)) + param("Width", "100") +
           param("Height", "24") + param("Text", "text") + "</Object>";
  };
  std::string controls = "<Object Type=\"VB/CommandButton\">" + param("(Name)", "Command1") + param("Left", "200") +
                         param("Top", "10") + param("Width", "80") + param("Height", "24") + "</Object>";
  for (int n = 1; n <= 5; ++n) controls += text(n);
  writeFile(p / "Form1.jsrc",
            source("Form1", "Form", "VB/Form",
                   "Private Sub Command1_Click()\r\n   say(\"colours \" & Text1.BackColor & \" \" & Text2.BackColor & \" \" & "
                   "Text3.BackColor & \" \" & Text4.BackColor & \" \" & Text5.BackColor & \" \" & Text5.ForeColor)\r\n"
                   "End Sub\r\n",
                   param("Caption", "Colours") + param("Index", "") + param("Width", "400") + param("Height", "300") +
                       param("Top", "0") + param("Left", "0") + controls));
  ASSERT_TRUE(openProject(p / "Colours.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  designer::PropertyGrid* grid = host()->propertyGrid();
  // The colour typed into the cell and Enter, as a user does; the messages it gave.
  const auto typeColour = [&](const char* property, const std::string& typed) {
    messages_.clear();
    QStandardItem* cell = grid->findItemByCaption(property);
    if (!cell) return std::vector<std::string>{"no cell"};
    grid->view()->setCurrentIndex(cell->index());
    grid->view()->edit(cell->index());
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!line) return std::vector<std::string>{"no editor"};
    line->selectAll();
    line->insert(QString::fromStdString(typed));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    return messages_;
  };
  const auto square = [&](const char* property) {
    QStandardItem* cell = grid->findItemByCaption(property);
    return cell ? cell->data(Qt::DecorationRole).value<QColor>() : QColor();
  };
  const auto rgbOf = [](uint32_t ole) {
    const int32_t rgb = oleColorToRGB(static_cast<int32_t>(ole));
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  };
  const struct {
    const char* control;
    const char* property;
    const char* typed;
    uint32_t colour;
  } taken[] = {
      {"Text1", "BackColor", "&H0000FFFF&", 0x00FFFF},  {"Text2", "BackColor", "&HFF&", 0xFF},
      {"Text3", "BackColor", "&HFFFF", 0xFFFF},         {"Text4", "BackColor", "&H8000000F&", 0x8000000F},
      {"Text5", "BackColor", " 65280 ", 0xFF00},        {"Text5", "ForeColor", "255", 0xFF},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(std::string(c.control) + "." + c.property + " = " + c.typed);
    cGUIObject* o = named(c.control);
    ASSERT_NE(o, nullptr);
    click(o);
    ASSERT_EQ(grid->myProp(), o->getProperties());
    const std::vector<std::string> said = typeColour(c.property, c.typed);
    EXPECT_TRUE(said.empty()) << said.front();
    const std::string kept = QString::fromStdString(c.typed).trimmed().toStdString();
    EXPECT_EQ(o->getPropValueByProperty(c.property), kept);
    // The cell writes the colour as classic does, whatever form it was typed in.
    char classic[16];
    std::snprintf(classic, sizeof classic, "&H%08X&", c.colour);
    EXPECT_EQ(grid->findItemByCaption(c.property)->text().toStdString(), classic);
    // The square beside the value shows the colour at once, not after the control is chosen again.
    EXPECT_EQ(square(c.property), rgbOf(c.colour)) << square(c.property).name().toStdString();
    // So does the control on the surface: its field, or its letters.
    QWidget* shown = dynamic_cast<designer::PreviewControl*>(o->IObject())->widget();
    const QPalette::ColorRole role = std::string(c.property) == "BackColor" ? QPalette::Base : QPalette::Text;
    EXPECT_EQ(shown->palette().color(QPalette::Active, role), rgbOf(c.colour));
  }
  surface()->picture().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-walkthrough-colours.png").string()));
  grid->grab().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-walkthrough-colour-grid.png").string()));
  // What is no colour is refused with the range, and nothing changes.
  click(named("Text1"));
  for (const char* typed : {"yellow", "&H1000000", "&H123456789", "-1", "1.5", "&HFF00G&", "12px"}) {
    SCOPED_TRACE(typed);
    const std::vector<std::string> said = typeColour("BackColor", typed);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("BackColor takes a colour from &H00000000& to &H00FFFFFF& or a system colour"),
              std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find(std::string("'") + typed + "'"), std::string::npos) << said[0];
    EXPECT_EQ(named("Text1")->getPropValueByProperty("BackColor"), "&H0000FFFF&");
    EXPECT_EQ(grid->findItemByCaption("BackColor")->text().toStdString(), "&H0000FFFF&");
    EXPECT_EQ(square("BackColor"), rgbOf(0x00FFFF));
  }

  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_FALSE(getProject()->isChanged());
  const auto saved = controlsOf(p / "Form1.jsrc");
  EXPECT_EQ(saved.at("Text1").at("BackColor"), "&H0000FFFF&");
  EXPECT_EQ(saved.at("Text4").at("BackColor"), "&H8000000F&");
  EXPECT_EQ(saved.at("Text5").at("ForeColor"), "255");
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  shelltest::RunResult built = shelltest::runShell(
      shelltest::quote(program.string()) + " " + shelltest::quote("-projectpath=" + (p / "Colours.zan").string()) +
          " " + shelltest::quote("-d=" + (folder_ / "out").string()),
      folder_);
  ASSERT_EQ(built.status, 0) << readFile(folder_ / "out" / "build.log") << built.out << built.err;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const std::string cp = (folder_ / "out").string() + ":" + jar;
  shelltest::RunResult ran = shelltest::runShell(
      "timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=Command1 -Dzantro.test.exit=1 -cp " +
          shelltest::quote(cp) + " Module1",
      folder_);
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  // A system colour reads back as itself (classic's 32-bit value), not as the colour it shows.
  const int32_t buttonFace = static_cast<int32_t>(0x8000000Fu);
  EXPECT_NE(ran.out.find("colours 65535 255 65535 " + std::to_string(buttonFace) + " 65280 255"), std::string::npos)
      << ran.out << ran.err;
}

// A Visual Basic 6 project with a user control placed on its form: the instance is drawn as the
// project's control, closing asks nothing (about unknown types, nor to save what nobody edited), and the
// control leaves the toolbox with its project.
TEST_F(DesignerWalkthrough, anImportedUserControlIsDrawnAndLeavesWithItsProject) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "vb6import" / "tests" / "sample", folder_ / "vb6",
           fs::copy_options::recursive);
  ASSERT_TRUE(openProject(folder_ / "vb6" / "Sample.vbp"));
  auto found = window_->explorer()->tree()->findItems("frmMain", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_FALSE(found.isEmpty());
  window_->explorer()->tree()->setCurrentItem(found.front());
  window_->explorer()->action(EXP_DESIGN_VIEW)->trigger();
  QApplication::processEvents();
  ASSERT_NE(form(), nullptr);
  cGUIObject* badge = named("badge1");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetTObject().OPaintID, USR_CONTROL);
  host()->GoDraw();
  surface()->picture().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-usercontrol.png").string()));
  // Drawn: the control's hatched face differs from the form's plain background around it.
  const QImage picture = surface()->picture();
  const QRgb corner = picture.pixel(badge->X1() + 2, badge->Y1() + 2);
  EXPECT_NE(corner, picture.pixel(badge->X1() - 4, badge->Y1() + 2));
  EXPECT_FALSE(host()->toolbox()->findItems("Badge", Qt::MatchExactly).isEmpty());

  // Converted and looked at, nothing edited: closing asks nothing.
  answer_ = ID_NO;
  messages_.clear();
  window_->execute(CMD_CLOSE_ALL);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_TRUE(host()->toolbox()->findItems("Badge", Qt::MatchExactly).isEmpty());
}

// The "..." button of a picture property asks for a file, adds it to the project as a resource and
// sets the property to its key; the picture box on the surface shows that picture as the program will.
TEST_F(DesignerWalkthrough, thePictureButtonAddsAResourceAndThePictureBoxShowsIt) {
  const fs::path p = folder_ / "p";
  writeFile(p / "Designed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Designed") +
                                    param("Startup", "Window") + "<File Name=\"Form1.jsrc\"/></Project>\n");
  writeFile(p / "Form1.jsrc", source("Form1", "Form", "VB/Form", "",
                                     param("Index", "") + param("Width", "300") + param("Height", "200") +
                                         param("Top", "0") + param("Left", "0")));
  QImage red(16, 12, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((folder_ / "red.png").string())));
  ASSERT_TRUE(openProject(p / "Designed.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  draw("PictureBox", {40, 40}, {160, 120});
  cGUIObject* box = named("Picture1");
  ASSERT_NE(box, nullptr);
  click(box);
  designer::PropertyGrid* grid = host()->propertyGrid();
  QStandardItem* picture = grid->findItemByCaption("Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->data(designer::PropertyGrid::ButtonRole).toInt(), designer::PropertyGrid::IB_RESOURCE);
  window_->fileHook = [this](const std::string&, const std::string&, bool) {
    return std::optional<std::string>((folder_ / "red.png").string());
  };
  grid->pressButton(picture);
  const std::string key = box->getPropValueByProperty("Picture");
  ASSERT_NE(getProject()->getResourceFileByKey(key), nullptr) << key;
  host()->GoDraw();
  const QImage shown = surface()->picture();
  shown.save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-picturebox.png").string()));
  EXPECT_EQ(shown.pixel(box->X1() + 5, box->Y1() + 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.pixel(box->X1() + 40, box->Y1() + 40) & 0xFFFFFF, 0xFF0000u);
}

// A picture chosen with the "..." of its cell stays chosen when the user leaves the cell's editor, with
// Return or with a click on another row; the same file chosen again is the same resource, not a copy.
TEST_F(DesignerWalkthrough, aPictureChosenInTheCellStaysChosenAndTheSameFileIsOneResource) {
  const fs::path p = folder_ / "p";
  writeFile(p / "Designed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Designed") +
                                    param("Startup", "Window") + "<File Name=\"Form1.jsrc\"/></Project>\n");
  writeFile(p / "Form1.jsrc", source("Form1", "Form", "VB/Form", "",
                                     param("Index", "") + param("Width", "300") + param("Height", "200") +
                                         param("Top", "0") + param("Left", "0")));
  QImage red(16, 12, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((folder_ / "pic.png").string())));
  ASSERT_TRUE(openProject(p / "Designed.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  draw("PictureBox", {40, 40}, {160, 120});
  cGUIObject* box = named("Picture1");
  ASSERT_NE(box, nullptr);
  click(box);
  window_->fileHook = [this](const std::string&, const std::string&, bool) {
    return std::optional<std::string>((folder_ / "pic.png").string());
  };
  designer::PropertyGrid* grid = host()->propertyGrid();
  QTreeView* view = grid->view();
  const char* const ways[] = {"Return", "a click on another row"};
  std::string first;
  for (const char* way : ways) {
    QStandardItem* picture = grid->findItemByCaption("Picture");
    ASSERT_NE(picture, nullptr) << way;
    view->setCurrentIndex(picture->index());
    view->edit(picture->index());
    QApplication::processEvents();
    QPointer<QToolButton> button = view->viewport()->findChild<QToolButton*>("inPlaceButton");
    ASSERT_NE(button, nullptr) << way;
    QPointer<QComboBox> choice = button->parentWidget()->findChild<QComboBox*>();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    const std::string key = box->getPropValueByProperty("Picture");
    ASSERT_NE(getProject()->getResourceFileByKey(key), nullptr) << way << ": " << key;
    if (std::string(way) == "Return") {
      if (choice) QTest::keyClick(choice, Qt::Key_Return);
    } else {
      QStandardItem* name = grid->findItemByCaption("(Name)");
      ASSERT_NE(name, nullptr);
      const QModelIndex other = name->index().siblingAtColumn(0);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
    }
    QApplication::processEvents();
    EXPECT_EQ(box->getPropValueByProperty("Picture"), key) << way;
    EXPECT_EQ(grid->getItemValue(grid->findItemByCaption("Picture")).toStdString(), key) << way;
    if (first.empty()) first = key;
    EXPECT_EQ(key, first) << way;
  }
  EXPECT_EQ(getProject()->getResources().size(), 1u);
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(p / "Res")) copies += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(copies, 1);
}

// A form and a class, each renamed through (Name) in the property grid after a Start while the module
// still uses the old name: the next Start (F5) fails with the error Start With Full Compile (F6) gives and
// runs nothing; no class file of the old name is left in the working folder.
TEST_F(DesignerWalkthrough, aFormOrClassRenamedAfterAStartLeavesNothingForTheNextStartToRun) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  struct Case {
    const char* name;
    const char* renamed;
  };
  const Case cases[] = {{"Form2", "frmSecond"}, {"Class1", "clsWork"}};
  std::string console;
  QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, [&] {
    if (!window_->consolePane()->toPlainText().isEmpty()) console = window_->consolePane()->toPlainText().toStdString();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    closeProject();
    const fs::path p = folder_ / c.renamed;
    writeFile(p / "Renamed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Renamed") +
                                     param("Startup", "Console") + param("Compile", "Debug") +
                                     param("JVM Options", "-Djava.awt.headless=true") +
                                     "<File Name=\"Module1.jsrc\"/><File Name=\"Form2.jsrc\"/>"
                                     "<File Name=\"Class1.jsrc\"/></Project>\n");
    writeFile(p / "Module1.jsrc",
              source("Module1", "Module", "java/lang/Object",
                     "Import java#lang#System\r\n\r\nPublic Sub main(ByJava args() As String)\r\n"
                     "   Dim work As New Class1\r\n   Dim second As Form2\r\n"
                     "   System.out.println(work.Word() & \" \" & (second Is Nothing))\r\nEnd Sub\r\n",
                     ""));
    writeFile(p / "Class1.jsrc", source("Class1", "Class", "java/lang/Object",
                                        "Public Function Word() As String\r\n   Word = \"ran\"\r\nEnd Function\r\n", ""));
    writeFile(p / "Form2.jsrc", source("Form2", "Form", "VB/Form", "",
                                       param("Caption", "Second") + param("Index", "") + param("Width", "300") +
                                           param("Height", "200") + param("Top", "0") + param("Left", "0")));
    ASSERT_TRUE(openProject(p / "Renamed.zan"));
    const fs::path work = getProject()->ExecutionPath();

    // A first Start builds and runs the program.
    console.clear();
    messages_.clear();
    QTest::keyClick(window_.get(), Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return console.find("ran True") != std::string::npos; }))
        << console << (messages_.empty() ? "" : messages_.front());
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }));
    ASSERT_TRUE(fs::exists(work / (std::string(c.name) + ".class")));

    // The entry in the project tree, then the new name typed into the grid's (Name) cell.
    auto found = window_->explorer()->tree()->findItems(c.name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    window_->explorer()->tree()->setCurrentItem(found.front());
    QApplication::processEvents();
    designer::PropertyGrid* grid = host()->propertyGrid();
    QStandardItem* name = grid->findItemByCaption("(Name)");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(grid->getItemValue(name).toStdString(), c.name);
    grid->view()->setCurrentIndex(name->index());
    grid->view()->edit(name->index());
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, c.renamed);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(getProject()->getSourceFile(c.renamed), nullptr);

    // F5: the module's use of the old name is an error; nothing runs, and no class of the old name is left.
    console.clear();
    QTest::keyClick(window_.get(), Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }));
    ASSERT_EQ(messages_.size(), 1u) << console << getProject()->getSourceFile("Module1")->Source;
    EXPECT_EQ(window_->runState(), 0);
    EXPECT_FALSE(fs::exists(work / (std::string(c.name) + ".class")));
    // F6 says the same.
    QTest::keyClick(window_.get(), Qt::Key_F6);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], messages_[0]);
    EXPECT_EQ(window_->runState(), 0);
    EXPECT_EQ(console.find("ran"), std::string::npos) << console;
    answer_ = ID_NO;
  }
}

// Names typed into the grid's (Name) cell that cannot name the object are refused with the rule, and the
// old name stays, in the cell and in the form: no identifier, a keyword, a name the form gives the form or
// a control of another kind, a letter outside A to Z; a module or form named so, or with another file's
// name, likewise. A control of the same kind under one name is a control array, as before.
TEST_F(DesignerWalkthrough, aNameThatCannotNameTheObjectIsRefusedWithTheRuleAndTheOldNameStays) {
  const fs::path p = folder_ / "names";
  writeFile(p / "Names.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Names") +
                                 param("Startup", "Window") + "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(p / "Module1.jsrc", source("Module1", "Module", "java/lang/Object", kMain, ""));
  const auto object = [](const char* type, const char* name, int top) {
    return std::string("<Object Type=\"") + type + "\">" + param("(Name)", name) + param("Left", "10") +
           param("Top", std::to_string(top)) + param("Width", "100") + param("Height", "24") + "</Object>";
  };
  writeFile(p / "Form1.jsrc", source("Form1", "Form", "VB/Form", kFormCode,
                                     param("Caption", "Names") + param("Index", "") + param("Width", "400") +
                                         param("Height", "300") + param("Top", "0") + param("Left", "0") +
                                         object("VB/CommandButton", "Command1", 10) +
                                         object("VB/CommandButton", "Command2", 50) + object("VB/Label", "Label1", 90)));
  ASSERT_TRUE(openProject(p / "Names.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  designer::PropertyGrid* grid = host()->propertyGrid();
  // The name typed into the cell and Enter, as a user does; the messages it gave.
  const auto typeName = [&](const std::string& typed) {
    messages_.clear();
    QStandardItem* cell = grid->findItemByCaption("(Name)");
    if (!cell) return std::vector<std::string>{"no (Name) cell"};
    grid->view()->setCurrentIndex(cell->index());
    grid->view()->edit(cell->index());
    QApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!line) return std::vector<std::string>{"no editor"};
    line->selectAll();
    line->insert(QString::fromStdString(typed));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    return messages_;
  };
  const struct {
    const char* what;
    const char* typed;
    const char* rule;
  } refused[] = {
      {"a blank", "1 abc", "a name begins with a letter from A to Z or '_'"},
      {"a digit first", "1abc", "a name begins with a letter from A to Z or '_'"},
      {"a letter outside A to Z", "Gr\xc3\xb6\xc3\x9f" "e", "no other letter"},
      {"a keyword", "If", "it is a keyword of the language"},
      {"a type's keyword", "string", "it is a keyword of the language"},
      {"a control of another kind", "Label1", "the form already uses this name"},
      {"the form's own name", "form1", "the form already uses this name"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    click(named("Command2"));
    ASSERT_EQ(grid->myProp(), named("Command2")->getProperties());
    const std::vector<std::string> said = typeName(c.typed);
    ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.front());
    EXPECT_NE(said[0].find(c.rule), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(std::string("'") + c.typed + "'"), std::string::npos) << said[0];
    EXPECT_NE(named("Command2"), nullptr);
    EXPECT_EQ(grid->getItemValue(grid->findItemByCaption("(Name)")).toStdString(), "Command2");
  }
  // A good name is taken without a word.
  click(named("Command2"));
  EXPECT_TRUE(typeName("cmdGo").empty());
  EXPECT_NE(named("cmdGo"), nullptr);

  // The form itself (a click on an empty place of it), then the module from the project tree.
  const struct {
    const char* file;
    const char* typed;
    const char* rule;
  } files[] = {
      {"Form1", "My Form", "a name begins with a letter from A to Z or '_'"},
      {"Form1", "Fen\xc3\xaatre", "no other letter"},
      {"Form1", "Module1", "the project already has a file of this name"},
      {"Form1", "Label1", "the form already uses this name"},
      {"Module1", "Work Module", "a name begins with a letter from A to Z or '_'"},
      {"Module1", "Modul\xc3\xa9", "no other letter"},
      {"Module1", "Sub", "it is a keyword of the language"},
  };
  for (const auto& c : files) {
    SCOPED_TRACE(std::string(c.file) + " " + c.typed);
    auto found = window_->explorer()->tree()->findItems(c.file, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    window_->explorer()->tree()->setCurrentItem(found.front());
    QApplication::processEvents();
    if (std::string(c.file) == "Form1") {
      openFormInTheDesigner();
      QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(300, 250));
      QApplication::processEvents();
    }
    ASSERT_EQ(grid->getItemValue(grid->findItemByCaption("(Name)")).toStdString(), c.file);
    const std::vector<std::string> said = typeName(c.typed);
    ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.front());
    EXPECT_NE(said[0].find(c.rule), std::string::npos) << said[0];
    EXPECT_NE(getProject()->getSourceFile(c.file), nullptr);
    EXPECT_EQ(grid->getItemValue(grid->findItemByCaption("(Name)")).toStdString(), c.file);
  }
  answer_ = ID_NO;
}

// A Timer drawn 41 by 41 keeps that size: on the surface, in the grid, through Start and in the saved form.
// One placed with a click is 32 by 32.
TEST_F(DesignerWalkthrough, aTimerKeepsTheSizeItWasDrawnWith) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  const fs::path p = folder_ / "timer";
  writeFile(p / "Timed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Timed") +
                                 param("Startup", "Window") + param("JVM Options", "-Djava.awt.headless=true") +
                                 "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(p / "Module1.jsrc", source("Module1", "Module", "java/lang/Object",
                                       "Import java#lang#System\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
                                       "   System.out.println(\"started\")\r\nEnd Sub\r\n", ""));
  writeFile(p / "Form1.jsrc", source("Form1", "Form", "VB/Form", "",
                                     param("Caption", "Timed") + param("Index", "") + param("Width", "400") +
                                         param("Height", "300") + param("Top", "0") + param("Left", "0")));
  ASSERT_TRUE(openProject(p / "Timed.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  draw("Timer", {40, 40}, {81, 81});
  ASSERT_NE(named("Timer1"), nullptr);
  // Placed with a click, without drawing a frame, it gets the box its icon needs.
  draw("Timer", {200, 200}, {200, 200});
  ASSERT_NE(named("Timer2"), nullptr);
  EXPECT_EQ(named("Timer2")->Width(), 32);
  EXPECT_EQ(named("Timer2")->Height(), 32);
  designer::PropertyGrid* grid = host()->propertyGrid();
  const auto size = [&] {
    click(named("Timer1"));
    return grid->getItemValue(grid->findItemByCaption("Width")).toStdString() + "x" +
           grid->getItemValue(grid->findItemByCaption("Height")).toStdString();
  };
  EXPECT_EQ(size(), "41x41");
  host()->GoDraw();
  EXPECT_EQ(size(), "41x41");
  std::string console;
  QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, [&] {
    if (!window_->consolePane()->toPlainText().isEmpty()) console = window_->consolePane()->toPlainText().toStdString();
  });
  QTest::keyClick(window_.get(), Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return console.find("started") != std::string::npos; })) << console;
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }));
  openFormInTheDesigner();
  host()->GoDraw();
  EXPECT_EQ(size(), "41x41");
  window_->execute(CMD_SAVE);
  EXPECT_EQ(controlsOf(p / "Form1.jsrc").at("Timer1").at("Width"), "41");
  EXPECT_EQ(controlsOf(p / "Form1.jsrc").at("Timer1").at("Height"), "41");
}

// Two forms: Form1 holds Command1 and Command2, Form2 a label; the program shows Form1, whose Command2
// reports whether Command1 is enabled and then clicks it.
void writeTwoFormProject(const fs::path& p, const std::string& extraJvmOptions = {},
                         const std::string& checked = "Command1.Enabled") {
  writeFile(p / "Picked.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Picked") +
                param("Startup", "Window") + param("Compile", "Debug") +
                param("JVM Options", "-Dzantro.test.click=Command2,Command1 -Dzantro.test.exit=1" + extraJvmOptions) +
                "<File Name=\"Form1.jsrc\"/><File Name=\"Form2.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(p / "Module1.jsrc", source("Module1", "Module", "java/lang/Object", kMain, ""));
  const auto object = [](const char* type, const char* name, const char* caption, int top) {
    return std::string("<Object Type=\"") + type + "\">" + param("(Name)", name) + param("Caption", caption) +
           param("Left", "10") + param("Top", std::to_string(top)) + param("Width", "100") + param("Height", "24") +
           "</Object>";
  };
  writeFile(p / "Form1.jsrc",
            source("Form1", "Form", "VB/Form",
                   "Private Sub Command1_Click()\r\n   say(\"Command1 ran\")\r\nEnd Sub\r\n"
                   "Private Sub Command2_Click()\r\n   say(\"Command1 enabled \" & " + checked + ")\r\nEnd Sub\r\n",
                   param("Caption", "First") + param("Index", "") + param("Width", "400") + param("Height", "300") +
                       param("Top", "0") + param("Left", "0") + object("VB/CommandButton", "Command1", "Go", 10) +
                       object("VB/CommandButton", "Command2", "Check", 50)));
  writeFile(p / "Form2.jsrc", source("Form2", "Form", "VB/Form", "",
                                     param("Caption", "Second") + param("Index", "") + param("Width", "300") +
                                         param("Height", "200") + param("Top", "0") + param("Left", "0") +
                                         object("VB/Label", "Label1", "Second form", 10)));
}

// Enabled picked from its cell's list, with the mouse or with Down and Return in the open list, is what the
// next command, Ctrl+S or F5, saves and runs, and what the grid goes on showing.
TEST_F(DesignerWalkthrough, aValuePickedFromTheCellsListIsWhatCtrlSSavesAndF5Runs) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  VirtualDisplay display;
  ASSERT_TRUE(display.start());
  std::string console;
  QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, [&] {
    if (!window_->consolePane()->toPlainText().isEmpty()) console = window_->consolePane()->toPlainText().toStdString();
  });
  struct Case {
    const char* what;
    bool mouse;
    bool runFirst;
  };
  const Case cases[] = {{"picked with the mouse, then Ctrl+S", true, false},
                        {"picked with the mouse, then F5", true, true},
                        {"Down and Return in the list, then F5", false, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeProject();
    const fs::path p = folder_ / ("picked" + std::to_string(++n));
    writeTwoFormProject(p);
    ASSERT_TRUE(openProject(p / "Picked.zan"));
    openFormInTheDesigner();
    if (HasFatalFailure()) return;
    click(named("Command1"));
    designer::PropertyGrid* grid = host()->propertyGrid();
    ASSERT_EQ(grid->myProp(), named("Command1")->getProperties());
    QTreeView* view = grid->view();
    QStandardItem* enabled = grid->findItemByCaption("Enabled");
    ASSERT_NE(enabled, nullptr);
    ASSERT_EQ(grid->getItemValue(enabled).toStdString(), "True");
    // A click on the value opens the cell's list box; a click on the box opens its list.
    view->scrollTo(enabled->index());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(enabled->index()).center());
    QApplication::processEvents();
    QPointer<QComboBox> box = view->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return box->view()->isVisible(); }));
    QAbstractItemView* list = box->view();
    const int falseRow = box->findText("False");
    ASSERT_GE(falseRow, 0);
    if (c.mouse) {
      // The list ignores the release of the click that opened it; the user's click on False closes it.
      const QPoint at = list->visualRect(box->model()->index(falseRow, 0)).center();
      ASSERT_TRUE(waitFor([&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        return !list->isVisible();
      }));
    } else {
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
      ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));
    }
    QApplication::processEvents();
    ASSERT_EQ(box->currentText(), "False");
    // The offscreen platform leaves a list closed with Return the active window, where a window system
    // gives the activation back to the main window and the keys to its box.
    if (QApplication::activeWindow() != window_.get()) window_->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window_.get() && QApplication::focusWidget(); }));

    const auto save = [&] {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_S,
                      Qt::ControlModifier);
      QApplication::processEvents();
      EXPECT_EQ(controlsOf(p / "Form1.jsrc").at("Command1")["Enabled"], "False");
    };
    const auto run = [&] {
      console.clear();
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_F5);
      ASSERT_TRUE(waitFor([&] { return console.find("Command1 enabled") != std::string::npos; }, 60000))
          << console << (messages_.empty() ? "" : messages_.front());
      ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }, 60000));
      EXPECT_NE(console.find("Command1 enabled False"), std::string::npos) << console;
      EXPECT_EQ(console.find("Command1 ran"), std::string::npos) << console;
    };
    if (c.runFirst) {
      run();
      save();
    } else {
      save();
      run();
    }
    // The grid shows what was picked, the designed button is greyed as the running one.
    openFormInTheDesigner();
    click(named("Command1"));
    EXPECT_EQ(grid->getItemValue(grid->findItemByCaption("Enabled")).toStdString(), "False");
    EXPECT_EQ(named("Command1")->getPropValueByProperty("Enabled"), "False");
  }
}

// Command2 renamed Command1 in the grid joins Command1 in a control array; its event procedure written
// without "Index As Integer" would never run again, so F5 refuses the program and names the procedure.
TEST_F(DesignerWalkthrough, aControlArraysEventProcedureWithoutItsIndexIsRefusedByF5ByName) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  const fs::path p = folder_ / "array";
  writeTwoFormProject(p, " -Djava.awt.headless=true", "Command1(0).Enabled");
  ASSERT_TRUE(openProject(p / "Picked.zan"));
  openFormInTheDesigner();
  if (HasFatalFailure()) return;
  click(named("Command2"));
  designer::PropertyGrid* grid = host()->propertyGrid();
  QStandardItem* name = grid->findItemByCaption("(Name)");
  ASSERT_NE(name, nullptr);
  grid->view()->setCurrentIndex(name->index());
  grid->view()->edit(name->index());
  QApplication::processEvents();
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, "Command1");
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->objectList()->currentText().toStdString(), "Command1(1)");
  std::string console;
  QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, [&] {
    if (!window_->consolePane()->toPlainText().isEmpty()) console = window_->consolePane()->toPlainText().toStdString();
  });
  messages_.clear();
  QTest::keyClick(window_.get(), Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return !messages_.empty() && window_->runState() == 0; }, 60000)) << console;
  EXPECT_NE(messages_[0].find("Command1_Click"), std::string::npos) << messages_[0];
  EXPECT_NE(messages_[0].find("Index As Integer"), std::string::npos) << messages_[0];
  EXPECT_EQ(window_->runState(), 0);
  EXPECT_EQ(console.find("Command1 enabled"), std::string::npos) << console;
  answer_ = ID_NO;
}

// The "..." button of a class-name property opens the class finder; cancelled, it chooses nothing.
TEST_F(DesignerWalkthrough, theClassButtonOpensTheClassFinder) {
  designer::PropertyGrid* grid = host()->propertyGrid();
  ASSERT_TRUE(grid->findClass);
  ASSERT_TRUE(grid->addResource);
  QString shown;
  QTimer::singleShot(0, [&shown] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    shown = modal->windowTitle();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  EXPECT_EQ(grid->findClass("VB/Form"), "");
  EXPECT_EQ(shown, "Classfinder");
}

}  // namespace
}  // namespace zantro::ide::test
