// A form designed through the designer's own calls (toolbox, mouse, property grid), saved, built by the
// program's command-line build and run on the verifying JVM under a virtual display, where the
// framework clicks the designed button.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTreeView>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <vector>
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
#include "designer/views/previews.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "foundation/controlcolours.h"
#include "foundation/strings.h"
#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"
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

// The Param pairs of every Object element of a saved source file, in document order.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> storedParams(const fs::path& file) {
  pugi::xml_document d;
  d.load_file(file.string().c_str());
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
  for (pugi::xpath_node o : d.select_nodes("//Object")) {
    std::vector<std::pair<std::string, std::string>> params;
    for (pugi::xml_node p : o.node().children("Param")) params.emplace_back(p.attribute("Name").value(), p.attribute("Value").value());
    out.emplace_back(o.node().attribute("Type").value(), params);
  }
  return out;
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A control placed on the form of the picture tests (below).
struct Placed;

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

  // Builds the project of work/project into the folder with the program's command line.
  void build(const fs::path& out) {
    const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
    RunResult built = runShell(quote(program.string()) + " " +
                                   quote("-projectpath=" + (work / "project" / "form.zan").string()) + " " +
                                   quote("-d=" + out.string()),
                               work);
    ASSERT_EQ(built.status, 0) << readFile(out / "build.log") << built.out << built.err;
  }
  void writeProject() {
    std::ofstream(work / "project" / "form.zan", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" << param("(Name)", "Designed")
        << param("Startup", "Window") << param("Compile", "Debug")
        << "<File Name=\"Form1.jsrc\"/><File Name=\"Module1.jsrc\"/></Project>\n";
    writeSource("Module1", "Module", "java/lang/Object", kMain, "");
  }

  void everyKindAgrees(bool disabled);
  void kindsAgree(const std::vector<Placed>& kinds, bool disabled, const std::string& pictures,
                  QSize formSize = QSize(560, 420));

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

// A property of a drawn control as the grid shows it: its caption, its cell's text and kind.
struct Shown {
  std::string control, property, text;
  int kind = PropertyGrid::KindText;
  bool invisible = false;  // a control that is invisible at run (a timer)
  bool resource = false;   // a cell that names a file or a resource, with its button
};

// What the program prints for a property the grid shows so, or nothing where the grid's text is no value
// the program reads.
std::optional<std::string> readAtRun(const Shown& shown) {
  // The name is the field the program names the control by (f.Check1), no property of it; the Index of a
  // control that is no element of a control array is empty, and no value to read.
  if (shown.property == "(Name)" || shown.property == "Index") return std::nullopt;
  // Properties the running controls only take, with no Property Get a program could read them by: a password
  // field's PasswordChar, a button's Default, a database's User and Password, a picture box's Picture.
  for (const char* onlyGiven : {"PasswordChar", "Default", "User", "Password", "Picture"})
    if (shown.property == onlyGiven) return std::nullopt;
  // A control that is invisible at run (a timer, a connection) has no place there: its place on the form is
  // the designer's own.
  if (shown.invisible && (shown.property == "Left" || shown.property == "Top" || shown.property == "Width" ||
                          shown.property == "Height"))
    return std::nullopt;
  const bool empty = trim(shown.text).empty();
  // An empty number, colour or font name is none of the control's own: the running control reads its look's.
  if (empty && (shown.kind == PropertyGrid::KindColor || shown.kind == PropertyGrid::KindNumber ||
                shown.property == "FontName"))
    return std::nullopt;
  // A cell that names a file or a resource shows an empty value as "Nothing".
  if (shown.resource && shown.text == "Nothing") return std::string();
  if (shown.kind == PropertyGrid::KindColor || shown.kind == PropertyGrid::KindNumber) {
    const std::optional<double> number = readDesignedNumber(shown.text, true);
    if (!number) return shown.text;  // no number: expected as it is, which the program never prints
    // A whole number as the program prints it, in full (a system colour is -2147483633, not -2.14748e+09).
    if (*number == std::trunc(*number) && std::fabs(*number) < 1e15)
      return std::to_string(static_cast<long long>(*number));
    std::ostringstream text;
    text << *number;
    return text.str();
  }
  return shown.text;
}

// Every kind the toolbox offers, drawn with its defaults through the designer, saved, built by the command
// line and run: the build takes what the designer wrote, and the program reads each property the grid shows
// as the grid shows it.
TEST_F(DesignedProgram, everyToolboxKindDrawnWithItsDefaultsBuildsAndRunsWithTheValuesTheGridShows) {
  writeSource("Form1", "Form", "VB/Form", "Private Sub Form_Load()\r\n   report(Me)\r\nEnd Sub\r\n",
              param("Caption", "Defaults") + param("Index", "") + param("Width", "960") + param("Height", "560") +
                  param("Top", "0") + param("Left", "0"));
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(1200, 800);
  host->show();
  host->setSourceFile(&file);
  cGUIMaster* form = host->globalGUIMaster();
  ASSERT_NE(form, nullptr);
  const cGUIObject* window = form->getObjByID(1);
  std::vector<std::string> kinds;
  for (int i = 1; i <= host->toolbox()->count(); ++i) {
    const int tag = Toolbox::tagOf(host->toolbox()->Item(i));
    if (tag >= 0) kinds.push_back(getTypeByIndex(tag).OJavaID);
  }
  ASSERT_FALSE(kinds.empty());
  // Each in a cell of its own on the form, so that none lands in a container drawn before it.
  std::vector<cGUIObject*> drawn;
  for (size_t n = 0; n < kinds.size(); ++n) {
    const int x = window->X1() + 10 + static_cast<int>(n % 5) * 180, y = window->Y1() + 10 + static_cast<int>(n / 5) * 100;
    place(kinds[n], x, y, x + 150, y + 60);
    ASSERT_EQ(form->getObjCount(), static_cast<int32_t>(n) + 2) << kinds[n];
    ASSERT_EQ(form->getObjLast()->GetTObject().OJavaID, kinds[n]);
    drawn.push_back(form->getObjLast());
  }
  // What the grid shows of each, category by category.
  std::vector<Shown> shown;
  PropertyGrid* grid = host->propertyGrid();
  for (cGUIObject* object : drawn) {
    const std::string name = object->Name();
    form->SelByName(name, false);
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      QStandardItem* category = grid->model()->item(r, 0);
      for (int c = 0; c < category->rowCount(); ++c) {
        const QStandardItem* cell = category->child(c, 1);
        shown.push_back({name, category->child(c, 0)->text().toStdString(), cell->text().toStdString(),
                         cell->data(PropertyGrid::KindRole).toInt(), object->GetTObject().OPaintID == INV_CONTROL,
                         cell->data(PropertyGrid::ButtonRole).toInt() == PropertyGrid::IB_RESOURCE});
      }
    }
  }
  // A colour the control is not given shows its kind's default, which the program reads (below) as its own.
  for (const Shown& s : shown) {
    if (s.kind == PropertyGrid::KindColor) EXPECT_FALSE(trim(s.text).empty()) << s.control << "." << s.property;
  }
  ASSERT_TRUE(file.save((work / "project").string() + "/"));

  // The program prints each property it reads as Load ends.
  std::string report = "Public Sub report(f As Form1)\r\n";
  std::vector<std::pair<std::string, std::string>> expected;
  for (const Shown& s : shown) {
    const std::optional<std::string> value = readAtRun(s);
    if (!value) continue;
    const std::string label = s.control + "." + s.property;
    report += "   say(\"" + label + "=\" & f." + label + ")\r\n";
    expected.emplace_back(label, *value);
  }
  report += "End Sub\r\n";
  writeProject();
  writeSource("Module1", "Module", "java/lang/Object", std::string(kMain) + "\r\n" + report, "");
  build(work / "out");
  if (HasFatalFailure()) return;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const std::string cp = (work / "out").string() + ":" + jar;
  RunResult ran = runShell("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=Command1 "
                           "-Dzantro.test.exit=1 -cp " + quote(cp) + " Module1",
                           work);
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  std::map<std::string, std::string> printed;
  std::istringstream lines(ran.out);
  for (std::string line; std::getline(lines, line);)
    if (const size_t equals = line.find('='); equals != std::string::npos)
      printed.emplace(line.substr(0, equals), line.substr(equals + 1));
  for (const auto& [label, value] : expected) {
    ASSERT_TRUE(printed.count(label)) << label << " is not printed\n" << ran.out << ran.err;
    EXPECT_EQ(printed[label], value) << label;
  }
}

// Each kind of window, given no colour, shows its kind's default colours in the grid (classic's system colours,
// as the table of defaults holds them for each) and stores none of them when saved.
TEST_F(DesignedProgram, aWindowWithoutColoursShowsItsKindsDefaultColoursInTheGridAndStoresNone) {
  for (const char* kind : {"Form", "Dialog", "MDIForm", "MDIChild", "Applet", "Usercontrol"}) {
    SCOPED_TRACE(kind);
    writeSource("Window1", kind, std::string("VB/") + kind, "",
                param("Caption", "Plain") + param("Index", "") + param("Width", "300") + param("Height", "200") +
                    param("Top", "0") + param("Left", "0"));
    auto source = std::make_unique<jSourceFile>();
    std::string error;
    ASSERT_TRUE(source->load((work / "project" / "Window1.jsrc").string(), &error)) << error;
    host = std::make_unique<DesignerHost>();
    host->show();
    host->setSourceFile(source.get());
    cGUIMaster* window = host->globalGUIMaster();
    ASSERT_NE(window, nullptr);
    window->SelByName(window->getObjByID(1)->NameInternal(), false);
    PropertyGrid* grid = host->propertyGrid();
    int colours = 0;
    for (const ControlDefaultColour& row : kControlDefaultColours) {
      if (row.kind != kind) continue;
      QStandardItem* cell = grid->findItemByCaption(QString::fromUtf8(row.property.data(), static_cast<int>(row.property.size())));
      ASSERT_NE(cell, nullptr) << row.property;
      char hex[16];
      std::snprintf(hex, sizeof hex, "&H%08X&", row.colour);
      EXPECT_EQ(cell->text().toStdString(), hex) << row.property;
      EXPECT_TRUE(grid->getItemValue(cell).isEmpty()) << row.property;
      ++colours;
    }
    EXPECT_GT(colours, 0);
    ASSERT_TRUE(source->save((work / "project").string() + "/"));
    host.reset();
    const std::string saved = readFile(work / "project" / "Window1.jsrc");
    EXPECT_EQ(saved.find("Color"), std::string::npos) << saved;
  }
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

// Controls whose elements store nothing but name and place (a hand-written form, one of another tool):
// opening them shows them enabled, and moving them away and back and saving leaves the file's values
// and the built class as they were.
TEST_F(DesignedProgram, controlsWithoutStoredValuesStayAsTheyWereThroughOpenMoveAndSave) {
  const char* const kinds[][2] = {
      {"VB/CommandButton", "Command1"}, {"VB/TextBox", "Text1"},     {"VB/Label", "Label1"},
      {"VB/ListBox", "List1"},          {"VB/CheckBox", "Check1"},   {"VB/OptionButton", "Option1"},
      {"VB/ComboBox", "Combo1"},        {"VB/Frame", "Frame1"},      {"VB/ToggleButton", "Toggle1"},
  };
  std::string objects;
  int top = 16;
  for (const auto& kind : kinds) {
    objects += std::string("<Object Type=\"") + kind[0] + "\">" + param("(Name)", kind[1]) + param("Left", "16") +
               param("Top", std::to_string(top)) + param("Width", "96") + param("Height", "24") + "</Object>";
    top += 32;
  }
  writeProject();
  // The window itself as the designer writes it; its controls as another tool would.
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Kinds") + param("Index", "") + param("Width", "320") + param("Height", "320") +
                  param("Enabled", "True") + param("Tag", "") + param("Resizable", "True") + param("Top", "0") +
                  param("Left", "0") + param("Visible", "True") + objects + param("FontName", "") +
                  param("FontSize", "") + param("FontBold", "False") + param("FontItalic", "False") +
                  param("FontUnderline", "False") + param("FontStrikethru", "False"));
  const fs::path source = work / "project" / "Form1.jsrc";
  build(work / "before");
  if (HasFatalFailure()) return;
  const auto before = storedParams(source);
  ASSERT_EQ(before.size(), std::size(kinds));

  std::string error;
  ASSERT_TRUE(file.load(source.string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(700, 500);
  host->show();
  host->setSourceFile(&file);
  cGUIMaster* form = host->globalGUIMaster();
  ASSERT_EQ(form->getObjCount(), static_cast<int32_t>(std::size(kinds)) + 1);
  host->GoDraw();
  host->getGUI()->picture().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-opened-kinds.png").string()));
  DesignSurface* surface = host->getGUI();
  for (int32_t i = 2; i <= form->getObjCount(); ++i) {
    cGUIObject* o = form->getObjByID(i);
    SCOPED_TRACE(o->Name());
    auto* preview = dynamic_cast<PreviewControl*>(o->IObject());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->widget()->isEnabled());
    form->SelByName(o->Name(), false);
    ASSERT_NE(host->propertyGrid()->findItemByCaption("Enabled"), nullptr);
    EXPECT_EQ(host->propertyGrid()->findItemByCaption("Enabled")->text(), "True");
    // Away and back with the mouse.
    const int x = o->X1() + 4, y = o->Y1() + 4;
    for (int dx : {160, -160}) {
      const int from = x + (dx < 0 ? 160 : 0);
      surface->onMouseDown(1, 0, from, y);
      surface->onMouseMove(1, 0, from + dx / 2, y);
      surface->onMouseMove(1, 0, from + dx, y);
      surface->onMouseUp(1, 0, from + dx, y);
    }
    EXPECT_EQ(o->Left(), 16);
  }
  ASSERT_TRUE(file.save((work / "project").string() + "/"));
  EXPECT_EQ(storedParams(source), before);
  build(work / "after");
  if (HasFatalFailure()) return;
  EXPECT_EQ(fileBytes(work / "after" / "Form1.class"), fileBytes(work / "before" / "Form1.class"));
}

// A value accepted by the grid is on the surface at once, and a default the user changes is written.
TEST_F(DesignedProgram, captionEditedInTheGridIsDrawnAtOnceAndStored) {
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Edit") + param("Index", "") + param("Width", "320") + param("Height", "200") +
                  param("Top", "0") + param("Left", "0") + "<Object Type=\"VB/CommandButton\">" +
                  param("(Name)", "Command1") + param("Left", "16") + param("Top", "16") + param("Width", "120") +
                  param("Height", "32") + param("ForeColor", "") + param("BackColor", "") + "</Object>");
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(500, 400);
  host->show();
  // Opened while the window is disabled (as while a project loads): its controls do not stay grey.
  host->setEnabled(false);
  host->setSourceFile(&file);
  host->setEnabled(true);
  cGUIMaster* form = host->globalGUIMaster();
  cGUIObject* button = form->getObjByID(2);
  ASSERT_NE(button, nullptr);
  QWidget* face = dynamic_cast<PreviewControl*>(button->IObject())->widget();
  for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Button})
    EXPECT_EQ(face->palette().color(QPalette::Active, role), QApplication::palette(face).color(QPalette::Active, role));
  form->SelByName("Command1", false);
  host->GoDraw();
  const QImage plain = host->getGUI()->picture().copy();
  host->propertyGrid()->editCell("Caption", "Go");
  // No other selection, no explicit redraw: the surface already shows the new caption.
  const QImage edited = host->getGUI()->picture();
  edited.save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "designer-caption-go.png").string()));
  const QRect inside(button->X1() + 4, button->Y1() + 4, button->Width() - 8, button->Height() - 8);
  EXPECT_NE(plain.copy(inside), edited.copy(inside));
  // The font name is not typed in place: its cell opens read-only, beside the font dialog's button.
  QStandardItem* fontName = host->propertyGrid()->findItemByCaption("FontName");
  ASSERT_NE(fontName, nullptr);
  QTreeView* view = host->propertyGrid()->view();
  view->setCurrentIndex(fontName->index());
  view->edit(fontName->index());
  QApplication::processEvents();
  const auto editors = view->viewport()->findChildren<QLineEdit*>();
  ASSERT_EQ(editors.size(), 1);
  EXPECT_TRUE(editors.front()->isReadOnly());
  view->closePersistentEditor(fontName->index());
  ASSERT_TRUE(file.save((work / "project").string() + "/"));
  const auto saved = storedParams(work / "project" / "Form1.jsrc");
  ASSERT_EQ(saved.size(), 1u);
  std::map<std::string, std::string> values(saved[0].second.begin(), saved[0].second.end());
  EXPECT_EQ(values["Caption"], "Go");
  EXPECT_EQ(values.count("Enabled"), 0u);
}

// A form has the font properties every control has: in its grid's Font group, in code as Me.FontName,
// and at run time as the font of its controls that have none of their own. A class shows no empty group.
TEST_F(DesignedProgram, aFormHasFontPropertiesInTheGridAndInCodeAndItsControlsWithoutAFontTakeIt) {
  writeProject();
  const char* code =
      "Private Sub Command1_Click()\r\n"
      "   say(\"form \" & Me.FontName & \" \" & Me.FontSize & \" \" & Me.FontBold & \" \" & Me.FontItalic)\r\n"
      "   say(\"label \" & Label1.FontName & \" \" & Label1.FontSize & \" button \" & Command1.FontName)\r\n"
      "   Me.FontName = \"Monospaced\"\r\n"
      "   say(\"now \" & Me.FontName & \" label \" & Label1.FontName & \" button \" & Command1.FontName)\r\n"
      "End Sub\r\n";
  writeSource("Form1", "Form", "VB/Form", code,
              param("Caption", "Fonts") + param("Index", "") + param("Width", "320") + param("Height", "200") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "Serif") + param("FontSize", "14") +
                  "<Object Type=\"VB/CommandButton\">" + param("(Name)", "Command1") + param("Left", "16") +
                  param("Top", "16") + param("Width", "120") + param("Height", "32") + param("FontName", "Dialog") +
                  "</Object><Object Type=\"VB/Label\">" + param("(Name)", "Label1") + param("Left", "16") +
                  param("Top", "60") + param("Width", "120") + param("Height", "24") + "</Object>");
  writeSource("Class1", "Class", "java/lang/Object", "Public n As Integer\r\n", "");
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(500, 400);
  host->show();
  host->setSourceFile(&file);
  cGUIMaster* form = host->globalGUIMaster();
  ASSERT_NE(form, nullptr);
  form->SelByName("Form1", false);
  PropertyGrid* grid = host->propertyGrid();
  ASSERT_EQ(grid->myProp(), &file.getProperties());
  EXPECT_EQ(grid->categories(), (QStringList{"Object", "Main", "Position", "Colors", "Font"}));
  for (const char* font : {"FontName", "FontSize", "FontBold", "FontItalic"}) {
    QStandardItem* item = grid->findItemByCaption(font);
    ASSERT_NE(item, nullptr) << font;
    EXPECT_EQ(item->parent()->text(), "Font") << font;
  }
  EXPECT_EQ(grid->findItemByCaption("FontName")->text(), "Serif");
  grid->editCell("FontBold", "True");
  EXPECT_EQ(file.getProperties().Value("FontBold"), "True");
  ASSERT_TRUE(file.save((work / "project").string() + "/"));

  // A class has neither place, colours nor font: only groups with properties are shown.
  jSourceFile cls;
  ASSERT_TRUE(cls.load((work / "project" / "Class1.jsrc").string(), &error)) << error;
  grid->setSourceFile(&cls, nullptr);
  const QStringList groups = grid->categories();
  EXPECT_FALSE(groups.contains("Position") || groups.contains("Colors") || groups.contains("Font") || groups.contains("Main"))
      << groups.join(", ").toStdString();
  EXPECT_TRUE(groups.contains("Object")) << groups.join(", ").toStdString();
  grid->setSourceFile(nullptr, nullptr);

  const fs::path out = work / "out";
  build(out);
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  RunResult ran = runShell("timeout 120 xvfb-run -a java -Xverify:all -Dzantro.test.click=Command1 "
                           "-Dzantro.test.exit=1 -cp " + quote(out.string() + ":" + jar) + " Module1",
                           work);
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("form Serif 14 True False"), std::string::npos) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("label Serif 14 button Dialog"), std::string::npos) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("now Monospaced label Monospaced button Dialog"), std::string::npos) << ran.out << ran.err;
}

// A control drawn on a form takes the form's font as its own; a control without a font shows the form's,
// also after the form's changes; the font's size and style are typed in the grid; the font dialog of a
// form without a size opens at the default size.
TEST_F(DesignedProgram, aControlDrawnOnAFormTakesTheFormsFontAndTheFontCellsAreEditable) {
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Fonts") + param("Index", "") + param("Width", "400") + param("Height", "300") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "DejaVu Serif") +
                  param("FontBold", "True") + "<Object Type=\"VB/Label\">" +
                  param("(Name)", "Plain") + param("Left", "16") + param("Top", "200") + param("Width", "120") +
                  param("Height", "24") + "</Object>");
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(700, 500);
  host->show();
  host->setSourceFile(&file);
  cGUIMaster* form = host->globalGUIMaster();
  ASSERT_NE(form, nullptr);
  place("VB/Label", 40, 40, 160, 64);
  ASSERT_EQ(form->getObjCount(), 3);
  cGUIObject* drawn = form->getObjByID(3);
  EXPECT_EQ(drawn->getPropValueByProperty("FontName"), "DejaVu Serif");
  EXPECT_EQ(drawn->getPropValueByProperty("FontSize"), "");  // the form has no size: neither has the label
  EXPECT_EQ(drawn->getPropValueByProperty("FontBold"), "True");
  EXPECT_EQ(drawn->getPropValueByProperty("FontItalic"), "False");
  // The label stored without a font shows the form's, and follows it.
  cGUIObject* plain = form->getObjByID(2);
  QWidget* plainFace = dynamic_cast<PreviewControl*>(plain->IObject())->widget();
  EXPECT_EQ(plainFace->font().family(), "DejaVu Serif");
  EXPECT_TRUE(plainFace->font().bold());
  PropertyGrid* grid = host->propertyGrid();
  form->SelByName("Form1", false);
  grid->editCell("FontBold", "False");
  EXPECT_FALSE(plainFace->font().bold());
  form->SelByName(drawn->Name(), false);
  for (const char* font : {"FontSize", "FontBold", "FontItalic"}) {
    ASSERT_NE(grid->findItemByCaption(font), nullptr) << font;
    EXPECT_TRUE(grid->findItemByCaption(font)->isEditable()) << font;
  }
  grid->editCell("FontSize", "14");
  EXPECT_EQ(drawn->getPropValueByProperty("FontSize"), "14");
  EXPECT_NEAR(dynamic_cast<PreviewControl*>(drawn->IObject())->widget()->font().pointSizeF(), 14, 0.01);
  // A form without a font: the dialog proposes the default face and size.
  form->SelByName("Form1", false);
  const std::optional<QFont> preset = grid->fontDialogPreset(grid->findItemByCaption("FontName"));
  ASSERT_TRUE(preset.has_value());
  EXPECT_DOUBLE_EQ(preset->pointSizeF(), kDefaultFontPoints);
}

// One control of every kind the toolbox draws, at its place on the form, with what it shows set and the
// colours and font a user gives it where the kind has them (every other property takes its default on
// both sides).
struct Placed {
  const char* type;
  const char* name;
  int left, top, width, height;
  std::string params;
  // The share of outlines the two looks may draw apart (see outlineDifference).
  double outlineTolerance = 0.08;
  // A small part of it (in the control) whose colours agree on their own too: a mark that weighs too
  // little in the whole place.
  QRect part = {};
  // Where its caption stands (in the control), whose outlines agree on their own too: a caption cut at
  // another place weighs too little in the whole place.
  QRect caption = {};
  // How far the grey levels (the mean, the share of blocks far apart) and the colours may differ: more only
  // where the looks' own parts fill a small control.
  double meanTolerance = 20.0, sharpTolerance = 0.08, colourTolerance = 25.0;
};
std::string colours(const char* back, const char* fore) {
  return "<Param Name=\"BackColor\" Value=\"" + std::string(back) + "\"/><Param Name=\"ForeColor\" Value=\"" + fore + "\"/>";
}
std::string font(const char* name, const char* size, bool bold, bool italic) {
  return "<Param Name=\"FontName\" Value=\"" + std::string(name) + "\"/><Param Name=\"FontSize\" Value=\"" + size +
         "\"/><Param Name=\"FontBold\" Value=\"" + (bold ? "True" : "False") + "\"/><Param Name=\"FontItalic\" Value=\"" +
         (italic ? "True" : "False") + "\"/>";
}
const std::string kSerif = font("DejaVu Serif", "11", true, false), kItalic = font("Liberation Sans", "10", false, true);
const std::string kYellowRed = colours("&H0080FFFF&", "&H000000C0&"), kGreenBlue = colours("&H00C0FFC0&", "&H00C00000&"),
                  kPinkBlack = colours("&H00C0C0FF&", "&H00000000&");
const Placed kEveryKind[] = {
    // A label in a system colour (the tooltip's) and one without a colour, over a form of its own colour.
    {"VB/Label", "Label1", 8, 8, 80, 20, "<Param Name=\"Caption\" Value=\"&amp;Name:\"/><Param Name=\"BackColor\" Value=\"-2147483624\"/>"},
    {"VB/TextBox", "Text1", 96, 8, 120, 22, "<Param Name=\"Text\" Value=\"text\"/>" + kYellowRed + kItalic},
    {"VB/CommandButton", "Command1", 224, 8, 90, 26, "<Param Name=\"Caption\" Value=\"&amp;Save\"/>" + kGreenBlue + kSerif},
    {"VB/CheckBox", "Check1", 320, 8, 100, 22, "<Param Name=\"Caption\" Value=\"&amp;Check\"/>" + kYellowRed + kSerif},
    {"VB/OptionButton", "Option1", 430, 8, 110, 22, "<Param Name=\"Caption\" Value=\"&amp;Option\"/>" + kPinkBlack + kItalic},
    {"VB/ToggleButton", "Toggle1", 8, 40, 90, 26, "<Param Name=\"Caption\" Value=\"&amp;Toggle\"/>" + kYellowRed + kItalic},
    {"VB/PasswordField", "Password1", 104, 40, 100, 22, "<Param Name=\"Text\" Value=\"pw\"/>" + kGreenBlue + kSerif},
    {"VB/Spinner", "Spinner1", 212, 40, 80, 24, "<Param Name=\"Value\" Value=\"42\"/>" + kPinkBlack + kSerif},
    {"VB/ComboBox", "Combo1", 300, 40, 120, 24, "<Param Name=\"Text\" Value=\"combo\"/>" + kYellowRed + kItalic},
    {"VB/Label", "Label2", 430, 40, 110, 24,
     "<Param Name=\"Caption\" Value=\"Own font\"/><Param Name=\"FontName\" Value=\"Liberation Serif\"/>"
     "<Param Name=\"FontSize\" Value=\"12\"/><Param Name=\"ForeColor\" Value=\"&H00008000&\"/>"},
    {"VB/ListBox", "List1", 8, 76, 120, 80, kGreenBlue + kSerif},
    {"VB/RichTextBox", "Rich1", 136, 76, 120, 80, "<Param Name=\"Text\" Value=\"rich\"/>" + kPinkBlack + kItalic},
    {"VB/TreeView", "Tree1", 264, 76, 120, 80, kYellowRed + kSerif},
    {"VB/ZTGrid", "Grid1", 392, 76, 160, 80, kGreenBlue + kItalic},
    {"VB/Frame", "Frame1", 8, 164, 160, 80, "<Param Name=\"Caption\" Value=\"&amp;Frame\"/>" + kYellowRed + kSerif},
    {"VB/PictureBox", "Picture1", 176, 164, 100, 80, kPinkBlack + kItalic},
    {"VB/TabStrip", "Tab1", 284, 164, 130, 80, kGreenBlue + kSerif},
    // The looks draw the divider's grip in dots of their own.
    {"VB/SplitPane", "Split1", 422, 164, 130, 80, kYellowRed + kItalic, 0.2},
    {"VB/ProgressBar", "Progress1", 8, 252, 200, 20, "<Param Name=\"Value\" Value=\"40\"/>" + kGreenBlue},
    {"VB/Slider", "Slider1", 216, 252, 160, 30, kPinkBlack},
    // The looks draw a scroll bar's arrow buttons and thumb each in their own way.
    {"VB/ScrollBar", "Scroll1", 384, 252, 168, 18, kYellowRed, 0.45},
    // A filled oval; a shape shows no BackColor without a BackStyle, which it does not have.
    {"VB/Shape", "Shape1", 8, 292, 80, 50,
     "<Param Name=\"Shape\" Value=\"2\"/><Param Name=\"FillStyle\" Value=\"0\"/>"
     "<Param Name=\"FillColor\" Value=\"&H0080FFFF&\"/><Param Name=\"BorderColor\" Value=\"&H00C00000&\"/>"
     "<Param Name=\"BackColor\" Value=\"&H00C0C0FF&\"/>"},
    // Invisible at run time: the designer shows it as its tool's icon, the program nothing.
    {"VB/Timer", "Timer1", 100, 292, 32, 32, ""},
    // The simple combo: a field to type in over a list that drops down, as Style 0.
    {"VB/ComboBox", "Combo2", 140, 300, 120, 24,
     "<Param Name=\"Style\" Value=\"1\"/><Param Name=\"Text\" Value=\"simple\"/>" + kGreenBlue + kSerif},
    // Checked: the mark is the look's black whatever the ForeColor, which colours the caption alone.
    {"VB/CheckBox", "Check2", 270, 296, 90, 22,
     "<Param Name=\"Caption\" Value=\"On\"/><Param Name=\"Value\" Value=\"1\"/>" + colours("&H00C0FFC0&", "&H000000C0&"),
     0.08, QRect(0, 3, 18, 16)},
    // The default button, which Enter presses: the look frames it twice.
    {"VB/CommandButton", "Command2", 370, 294, 90, 26,
     "<Param Name=\"Caption\" Value=\"OK\"/><Param Name=\"Default\" Value=\"True\"/>"},
    // A bar of the look's own colours, its Value part of the way between its own Min and Max.
    {"VB/ProgressBar", "Progress2", 270, 326, 200, 18,
     "<Param Name=\"Min\" Value=\"20\"/><Param Name=\"Max\" Value=\"80\"/><Param Name=\"Value\" Value=\"35\"/>"},
    // A Value written before the Max that holds it stands there: 150 of 200, as the program sets it after them.
    {"VB/ProgressBar", "Progress3", 480, 296, 72, 18,
     "<Param Name=\"Value\" Value=\"150\"/><Param Name=\"Max\" Value=\"200\"/>"},
    // Sliders whose Value comes before the Min or Max that hold it, as the grid writes them: 15 of 0 to 20, -5 of
    // -10 to 10.
    {"VB/Slider", "Slider2", 8, 352, 160, 30, "<Param Name=\"Value\" Value=\"15\"/><Param Name=\"Max\" Value=\"20\"/>"},
    {"VB/Slider", "Slider3", 176, 352, 160, 30,
     "<Param Name=\"Value\" Value=\"-5\"/><Param Name=\"Min\" Value=\"-10\"/>"},
    // Greyed (Value 2): its mark under a veil of grey.
    {"VB/CheckBox", "Check3", 344, 356, 90, 22, "<Param Name=\"Caption\" Value=\"Grey\"/><Param Name=\"Value\" Value=\"2\"/>",
     0.08, QRect(0, 3, 18, 16)},
    // Pressed.
    {"VB/ToggleButton", "Toggle2", 440, 354, 90, 26, "<Param Name=\"Caption\" Value=\"Down\"/><Param Name=\"Value\" Value=\"True\"/>"},
    // Classic's reversed bar, its Min above its Max: the Value 3 of 10 to 0 stands seven tenths along.
    {"VB/ScrollBar", "Scroll2", 8, 392, 168, 18,
     "<Param Name=\"Min\" Value=\"10\"/><Param Name=\"Max\" Value=\"0\"/><Param Name=\"Value\" Value=\"3\"/>", 0.45},
    // A rounded rectangle and a rounded square, filled.
    {"VB/Shape", "Shape2", 184, 388, 80, 28,
     "<Param Name=\"Shape\" Value=\"4\"/><Param Name=\"FillStyle\" Value=\"0\"/>"
     "<Param Name=\"FillColor\" Value=\"&H00C0FFC0&\"/><Param Name=\"BorderColor\" Value=\"&H00C00000&\"/>"},
    {"VB/Shape", "Shape3", 272, 388, 60, 28, "<Param Name=\"Shape\" Value=\"5\"/>"},
};

// How far two pictures of one place differ, in grey levels of blocks of 4 by 4 pixels (so that the
// smoothing of letters and a pixel's shift of a line do not count): the mean over the place, and the
// share of blocks that differ by more than a quarter of the scale.
struct Difference {
  double mean = 0;
  double sharpShare = 0;
};
Difference differenceOf(const QImage& a, const QImage& b, const QRect& place) {
  constexpr int kBlock = 4;
  Difference d;
  int blocks = 0, sharp = 0;
  for (int y = place.top(); y + kBlock <= place.bottom() + 1; y += kBlock) {
    for (int x = place.left(); x + kBlock <= place.right() + 1; x += kBlock) {
      int sa = 0, sb = 0;
      for (int dy = 0; dy < kBlock; ++dy)
        for (int dx = 0; dx < kBlock; ++dx) {
          sa += qGray(a.pixel(x + dx, y + dy));
          sb += qGray(b.pixel(x + dx, y + dy));
        }
      const double diff = std::abs(sa - sb) / double(kBlock * kBlock);
      d.mean += diff;
      if (diff > 64) ++sharp;
      ++blocks;
    }
  }
  if (blocks > 0) {
    d.mean /= blocks;
    d.sharpShare = double(sharp) / blocks;
  }
  return d;
}

// How far the outlines of two pictures of one place differ: of the edge pixels (a step of more than 30
// grey levels to the right or below) of either picture, those with no edge of the other within two
// pixels, as a share of that picture's edge pixels (at least of the place's width and height together,
// so that a speck in an empty box is no difference); the larger of the two shares. Shades and the
// smoothing of letters do not count; parts drawn elsewhere, in another direction or at another size do.
double outlineDifference(const QImage& a, const QImage& b, const QRect& place) {
  auto edges = [&place](const QImage& image) {
    std::vector<char> e(static_cast<size_t>(place.width() * place.height()), 0);
    for (int y = 0; y + 1 < place.height(); ++y)
      for (int x = 0; x + 1 < place.width(); ++x) {
        const int g = qGray(image.pixel(place.left() + x, place.top() + y));
        const int right = qGray(image.pixel(place.left() + x + 1, place.top() + y));
        const int below = qGray(image.pixel(place.left() + x, place.top() + y + 1));
        e[static_cast<size_t>(y * place.width() + x)] = std::abs(g - right) > 30 || std::abs(g - below) > 30;
      }
    return e;
  };
  const std::vector<char> ea = edges(a), eb = edges(b);
  auto missed = [&place](const std::vector<char>& from, const std::vector<char>& in) {
    int count = 0, lost = 0;
    for (int y = 0; y < place.height(); ++y)
      for (int x = 0; x < place.width(); ++x) {
        if (!from[static_cast<size_t>(y * place.width() + x)]) continue;
        ++count;
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy)
          for (int dx = -2; dx <= 2 && !near; ++dx) {
            const int nx = x + dx, ny = y + dy;
            near = nx >= 0 && ny >= 0 && nx < place.width() && ny < place.height() &&
                   in[static_cast<size_t>(ny * place.width() + nx)];
          }
        if (!near) ++lost;
      }
    return double(lost) / std::max(count, place.width() + place.height());
  };
  return std::max(missed(ea, eb), missed(eb, ea));
}

// How far the colours of two pictures of one place differ: per block of 4 by 4 pixels the largest
// difference of a colour channel's mean, averaged over the place. Yellow and grey, alike in grey levels,
// differ here by some 200.
double colourDifference(const QImage& a, const QImage& b, const QRect& place) {
  constexpr int kBlock = 4;
  double sum = 0;
  int blocks = 0;
  for (int y = place.top(); y + kBlock <= place.bottom() + 1; y += kBlock)
    for (int x = place.left(); x + kBlock <= place.right() + 1; x += kBlock) {
      int ca[3] = {0, 0, 0}, cb[3] = {0, 0, 0};
      for (int dy = 0; dy < kBlock; ++dy)
        for (int dx = 0; dx < kBlock; ++dx) {
          const QRgb pa = a.pixel(x + dx, y + dy), pb = b.pixel(x + dx, y + dy);
          ca[0] += qRed(pa), ca[1] += qGreen(pa), ca[2] += qBlue(pa);
          cb[0] += qRed(pb), cb[1] += qGreen(pb), cb[2] += qBlue(pb);
        }
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(ca[c] - cb[c]));
      sum += most / double(kBlock * kBlock);
      ++blocks;
    }
  return blocks > 0 ? sum / blocks : 0;
}

// The share of a place's pixels in a strong colour (red, yellow, green …: channels far apart), such as
// coloured letters or a coloured ground, where grey and its shades count for nothing.
double colouredShare(const QImage& image, const QRect& place) {
  int coloured = 0;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int high = std::max({qRed(p), qGreen(p), qBlue(p)}), low = std::min({qRed(p), qGreen(p), qBlue(p)});
      if (high - low > 120) ++coloured;
    }
  return double(coloured) / (place.width() * place.height());
}

// The designer's picture of the form of every kind and the running program's of the same form agree
// control by control; disabled, every control is so too (written Enabled False each).
void DesignedProgram::everyKindAgrees(bool disabled) {
  kindsAgree(std::vector<Placed>(std::begin(kEveryKind), std::end(kEveryKind)), disabled,
             disabled ? "every-kind-disabled" : "every-kind");
}

void DesignedProgram::kindsAgree(const std::vector<Placed>& kinds, bool disabled, const std::string& pictures,
                                 QSize formSize) {
  // The table of every kind has the button and the label whose access keys the run presses.
  const bool keys = !disabled && pictures == "every-kind";
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  writeProject();
  std::string objects;
  for (const Placed& c : kinds) {
    objects += std::string("<Object Type=\"") + c.type + "\">" + param("(Name)", c.name) +
               param("Left", std::to_string(c.left)) + param("Top", std::to_string(c.top)) +
               param("Width", std::to_string(c.width)) + param("Height", std::to_string(c.height)) + c.params +
               (disabled ? param("Enabled", "False") : std::string()) + "</Object>";
  }
  const char* code = "Private Sub Command1_Click()\r\n   say(\"Saved\")\r\nEnd Sub\r\n";
  writeSource("Form1", "Form", "VB/Form", code,
              param("Caption", "Every kind") + param("Index", "") + param("Width", std::to_string(formSize.width())) +
                  param("Height", std::to_string(formSize.height())) +
                  param("Top", "0") + param("Left", "0") + param("BackColor", "16769216") +
                  param("FontName", "DejaVu Sans") + param("FontSize", "10") + objects);
  std::string error;
  ASSERT_TRUE(file.load((work / "project" / "Form1.jsrc").string(), &error)) << error;
  host = std::make_unique<DesignerHost>();
  host->resize(formSize.width() + 340, formSize.height() + 280);
  host->show();
  host->setSourceFile(&file);
  cGUIMaster* form = host->globalGUIMaster();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->getObjCount(), static_cast<int32_t>(kinds.size()) + 1);
  form->DeselectAll(true);
  host->GoDraw();
  cGUIObject* window = form->getObjByID(1);
  const QImage designed =
      host->getGUI()->picture().copy(window->X1(), window->Y1(), formSize.width(), formSize.height()).convertToFormat(QImage::Format_RGB32);
  const fs::path designedPng = fs::path(ZANTRO_BINARY_DIR) / (pictures + "-designer.png");
  designed.save(QString::fromStdString(designedPng.string()));

  build(work / "out");
  if (HasFatalFailure()) return;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
  const fs::path harness = fs::path(ZANTRO_SOURCE_DIR) / "designer" / "views" / "tests" / "harness" / "PaintForm.java";
  const std::string cp = (work / "out").string() + ":" + jar + ":" + (work / "harness").string();
  fs::create_directories(work / "harness");
  RunResult compiled = runShell("javac -d " + quote((work / "harness").string()) + " " + quote(harness.string()), work);
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  const fs::path runningPng = fs::path(ZANTRO_BINARY_DIR) / (pictures + "-running.png");
  RunResult ran = runShell("timeout 120 xvfb-run -a java -Xverify:all -cp " + quote(cp) + " PaintForm Form1 " +
                               quote(runningPng.string()) + (keys ? " s n" : ""),
                           work);
  ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
  if (keys) {
    // Alt+S presses the button; Alt+N moves from the label to the text box after it.
    EXPECT_NE(ran.out.find("Saved"), std::string::npos) << ran.out << ran.err;
    EXPECT_NE(ran.out.find("focus n Text1"), std::string::npos) << ran.out << ran.err;
  }
  QImage running(QString::fromStdString(runningPng.string()));
  ASSERT_EQ(running.size(), designed.size());
  running = running.convertToFormat(QImage::Format_RGB32);
  for (const Placed& c : kinds) {
    if (std::string(c.type) == "VB/Timer") continue;
    const Difference d = differenceOf(designed, running, QRect(c.left, c.top, c.width, c.height));
    // With a margin of the form around it, so that the control's own edge counts as an outline.
    const QRect margin = QRect(c.left - 3, c.top - 3, c.width + 6, c.height + 6).intersected(designed.rect());
    const double outline = outlineDifference(designed, running, margin);
    // The two looks draw a button's or a scroll bar's face in their own shades (up to about 17 levels).
    EXPECT_LT(d.mean, c.meanTolerance) << c.name << ": mean " << d.mean << ", sharp " << d.sharpShare << ", outline " << outline;
    EXPECT_LT(d.sharpShare, c.sharpTolerance) << c.name << ": mean " << d.mean << ", sharp " << d.sharpShare << ", outline " << outline;
    EXPECT_LT(outline, c.outlineTolerance) << c.name << ": mean " << d.mean << ", outline " << outline;
    // In colour too, letters and grounds alike.
    const QRect place(c.left, c.top, c.width, c.height);
    const double colours = colourDifference(designed, running, place);
    EXPECT_LT(colours, c.colourTolerance) << c.name << ": colours differ by " << colours;
    const double shareDesigned = colouredShare(designed, place), shareRunning = colouredShare(running, place);
    EXPECT_LE(std::abs(shareDesigned - shareRunning), 0.2 * std::max(shareDesigned, shareRunning) + 0.005)
        << c.name << ": in strong colours " << shareDesigned << " in the designer, " << shareRunning << " at run";
    if (!c.caption.isEmpty()) {
      const double captionOutline = outlineDifference(designed, running, c.caption.translated(place.topLeft()));
      EXPECT_LT(captionOutline, 0.08) << c.name << ": its caption's outline differs by " << captionOutline;
    }
    if (c.part.isEmpty()) continue;
    const QRect part = c.part.translated(place.topLeft());
    const double partShareDesigned = colouredShare(designed, part), partShareRunning = colouredShare(running, part);
    EXPECT_LE(std::abs(partShareDesigned - partShareRunning), 0.2 * std::max(partShareDesigned, partShareRunning) + 0.005)
        << c.name << ": its part in strong colours " << partShareDesigned << " in the designer, " << partShareRunning
        << " at run";
    EXPECT_LT(colourDifference(designed, running, part), 25.0) << c.name << ": its part's colours differ";
  }
}

// The designer's picture of a form and the running program's of the same form agree control by control:
// each kind shows the same (orientation, thumb, tabs, panes, borders, arrows), labels paint their colour
// or the form's, texts have one size, access keys are underlined letters, and controls without a font
// take the form's. At run time Alt with an access key presses the button or moves to the control after
// the label.
TEST_F(DesignedProgram, everyControlKindLooksTheSameInTheDesignerAndInTheRunningProgram) { everyKindAgrees(false); }

// Every kind of the table above once more, each at a small size (55 by 30, a frame 55 by 40) with a
// caption wider than that where it has one: a caption cut short the running look ends in "..." ("Comm...",
// "Fra..."), and what does not fit draws no scroll bar the running control does not have.
std::vector<Placed> smallKinds() {
  static std::deque<std::string> names;
  std::vector<Placed> out;
  std::set<std::string> seen;
  int left = 8, top = 8;
  for (const Placed& c : kEveryKind) {
    const std::string type = c.type;
    if (type == "VB/Timer" || !seen.insert(type).second) continue;
    Placed small = c;
    names.push_back("Small" + std::to_string(out.size() + 1));
    small.name = names.back().c_str();
    small.width = 55;
    small.height = type == "VB/Frame" ? 40 : 30;
    small.left = left;
    small.top = top;
    small.part = {};
    // Too low for its rows, a grid shows its vertical scroll bar, whose arrows each look draws its own way.
    if (type == "VB/ZTGrid") small.outlineTolerance = 0.2;
    // The kind's default caption, as the designer names a new control (CommandButton1).
    if (c.params.find("\"Caption\"") != std::string::npos) {
      small.params = param("Caption", type.substr(3) + "1");
      // A button's caption inside its border, a box's after its box, a frame's title on its top line.
      small.caption = type == "VB/Frame"                                  ? QRect(0, 0, small.width, 14)
                      : type == "VB/CheckBox" || type == "VB/OptionButton" ? QRect(20, 0, small.width - 20, small.height)
                      : type == "VB/Label"                                ? QRect()
                                                                          : QRect(3, 3, small.width - 6, small.height - 6);
    }
    left += 68;
    if (left + 55 > 552) {
      left = 8;
      top += 50;
    }
    out.push_back(small);
  }
  return out;
}

TEST_F(DesignedProgram, everyControlKindAtASmallSizeLooksTheSameInTheDesignerAndInTheRunningProgram) {
  kindsAgree(smallKinds(), false, "every-kind-small");
}

// Every kind with a caption or a text, at sizes from 15 by 15 to 120 by 40, with a caption or text of 1, 4,
// 12 and 30 letters (the longest in words): where it does not fit, each is cut, wrapped or scrolled alike in
// the designer and at run (a label wraps at the words, and a word wider than the label where its letters
// run out; a button's caption ends in "..." after as many letters; a field shows the start of its text); a
// toggle button up and down; tab strips with their tabs.
std::vector<Placed> captionedKinds(QSize& formSize) {
  static std::deque<std::string> names;
  struct Kind {
    const char* type;
    const char* shortName;
    const char* property;  // what it shows: its Caption or its Text
    std::string extra;
  };
  const Kind kinds[] = {
      {"VB/Label", "Label", "Caption", ""},
      {"VB/CommandButton", "Command", "Caption", ""},
      {"VB/CheckBox", "Check", "Caption", ""},
      {"VB/OptionButton", "Option", "Caption", ""},
      {"VB/ToggleButton", "Toggle", "Caption", ""},
      {"VB/ToggleButton", "Pressed", "Caption", param("Value", "True")},
      {"VB/Frame", "Frame", "Caption", ""},
      {"VB/TextBox", "Text", "Text", ""},
      {"VB/PasswordField", "Password", "Text", ""},
      {"VB/ComboBox", "Combo", "Text", ""},
      {"VB/RichTextBox", "Rich", "Text", ""},
  };
  const QSize sizes[] = {{15, 15}, {30, 20}, {55, 30}, {120, 40}};
  const std::string captions[] = {"A", "Abcd", "Abcdefghijkl", "Abcde fghij klmno pqrst uvwxyz"};
  constexpr int kFormWidth = 1000, kGap = 10;
  std::vector<Placed> out;
  int left = 8, top = 8, rowHeight = 0;
  auto placeAt = [&](const QSize& size) {
    if (left + size.width() > kFormWidth - 8) {
      left = 8;
      top += rowHeight + kGap;
      rowHeight = 0;
    }
    const QPoint at(left, top);
    left += size.width() + kGap;
    rowHeight = std::max(rowHeight, size.height());
    return at;
  };
  for (const QSize& size : sizes) {
    for (const Kind& kind : kinds) {
      for (const std::string& caption : captions) {
        names.push_back(std::string(kind.shortName) + "W" + std::to_string(size.width()) + "H" +
                        std::to_string(size.height()) + "L" + std::to_string(caption.size()));
        const QPoint at = placeAt(size);
        Placed p{kind.type, names.back().c_str(), at.x(), at.y(), size.width(), size.height(),
                 param(kind.property, caption) + kind.extra};
        // Where the letters stand, whose outlines agree on their own: inside a button's border, after a box,
        // on a frame's top line, in a field's or a label's whole place.
        const std::string type = kind.type;
        p.caption = type == "VB/Frame"                                    ? QRect(0, 0, size.width(), std::min(size.height(), 14))
                    : type == "VB/CheckBox" || type == "VB/OptionButton" ? QRect(20, 0, std::max(0, size.width() - 20), size.height())
                    : type == "VB/CommandButton" || type == "VB/ToggleButton"
                        ? QRect(3, 3, std::max(0, size.width() - 6), std::max(0, size.height() - 6))
                        : QRect(0, 0, size.width(), size.height());
        if (p.caption.width() < 4 || p.caption.height() < 4) p.caption = {};
        // Where the looks' own parts fill a small control, each drawn its own way: a combo's arrow button
        // at 30 by 20 and less, a rich text box's two scroll bars once its text scrolls (55 by 30), a field's
        // one letter or dot at 15 by 15 (where a pixel's shift moves a whole block); at run the password
        // dots stand a fraction of a pixel further apart, which a row of them adds up.
        const bool tiny = size.width() <= 15, small = size.width() <= 30;
        if (type == "VB/ComboBox" && small) p.meanTolerance = 40, p.sharpTolerance = 0.25, p.colourTolerance = 45;
        if (type == "VB/RichTextBox" && size == QSize(55, 30) && caption.size() >= 12)
          p.meanTolerance = 30, p.colourTolerance = 32;
        if ((type == "VB/TextBox" || type == "VB/PasswordField") && tiny) p.meanTolerance = 30, p.sharpTolerance = 0.15;
        if (type == "VB/PasswordField" && caption.size() >= 12) p.sharpTolerance = 0.15;
        out.push_back(p);
      }
    }
    // New row for the next size.
    left = kFormWidth;
  }
  // Tab strips with one, two and three tabs, where they fit (a row wider than the strip scrolls by the
  // look's arrows at run, which the designer does not draw).
  left = kFormWidth;
  for (const auto& [size, most] : {std::pair(QSize(55, 30), 1), std::pair(QSize(120, 40), 2), std::pair(QSize(180, 60), 3)}) {
    for (int tabs = 1; tabs <= most; ++tabs) {
      names.push_back("TabsW" + std::to_string(size.width()) + "H" + std::to_string(size.height()) + "N" +
                      std::to_string(tabs));
      const QPoint at = placeAt(size);
      out.push_back(Placed{"VB/TabStrip", names.back().c_str(), at.x(), at.y(), size.width(), size.height(),
                           param("Tabs", std::to_string(tabs))});
    }
  }
  formSize = QSize(kFormWidth, top + rowHeight + 8);
  return out;
}

// The running controls measure a caption as the designer does, letter by letter, so that both cut it short
// or wrap it after the same letter: every printable letter of the faces forms are given, at 9, 10 and 12
// points.
TEST_F(DesignedProgram, theRunningControlsMeasureEveryLetterOfACaptionAsTheDesignerDoes) {
  const fs::path harness = fs::path(ZANTRO_SOURCE_DIR) / "designer" / "views" / "tests" / "harness" / "CaptionWidths.java";
  fs::create_directories(work / "harness");
  RunResult compiled = runShell("javac -cp " + quote(jar) + " -d " + quote((work / "harness").string()) + " " +
                                    quote(harness.string()),
                                work);
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  const std::string cp = (work / "harness").string() + ":" + jar;
  int compared = 0;
  for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif"}) {
    for (const char* points : {"9", "10", "12"}) {
      SCOPED_TRACE(std::string(family) + " " + points + " points");
      const double pixels = std::stod(points) * 96 / 72;
      char size[32];
      std::snprintf(size, sizeof size, "%.6f", pixels);
      RunResult ran = runShell("java -Djava.awt.headless=true -cp " + quote(cp) + " VB.CaptionWidths " + quote(family) +
                                   " " + size,
                               work);
      ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
      const CaptionMeasure measure(QFont(QString::fromUtf8(family)), std::stod(size));
      std::istringstream lines(ran.out);
      int code = 0, width = 0;
      while (lines >> code >> width) {
        EXPECT_EQ(measure.letter(QChar(code)), width) << "letter " << code;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 4 * 3 * (95 + 96));
}

TEST_F(DesignedProgram, everyCaptionedKindAtEverySizeAndCaptionLengthLooksTheSameInTheDesignerAndAtRun) {
  QSize formSize;
  const std::vector<Placed> kinds = captionedKinds(formSize);
  kindsAgree(kinds, false, "every-caption", formSize);
  if (HasFatalFailure() || IsSkipped()) return;
  // Each strip shows its tabs on both sides: the chosen tab's dark blue line round it.
  for (const char* side : {"designer", "running"}) {
    const QImage picture =
        QImage(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / ("every-caption-" + std::string(side) + ".png")).string()))
            .convertToFormat(QImage::Format_RGB32);
    for (const Placed& c : kinds) {
      if (std::string(c.type) != "VB/TabStrip") continue;
      int line = 0;
      for (int y = c.top; y < c.top + c.height; ++y)
        for (int x = c.left; x < c.left + c.width; ++x) line += (picture.pixel(x, y) & 0xFFFFFF) == 0x6382BF;
      EXPECT_GT(line, c.width) << c.name << ": no tab in the " << side << "'s picture";
    }
  }
}

// Disabled, each kind shows as it runs: grey letters and a frame's grey title whatever their ForeColor,
// their grounds in their BackColor.
TEST_F(DesignedProgram, everyControlKindDisabledLooksTheSameInTheDesignerAndInTheRunningProgram) {
  everyKindAgrees(true);
}

// The inside of the designed form of work/project/Form1.jsrc as the designer draws it, nothing selected.
QImage designerPicture(DesignerHost& host, int width, int height) {
  cGUIMaster* form = host.globalGUIMaster();
  if (!form) return {};
  form->DeselectAll(true);
  host.GoDraw();
  cGUIObject* window = form->getObjByID(1);
  return host.getGUI()->picture().copy(window->X1(), window->Y1(), width, height).convertToFormat(QImage::Format_RGB32);
}

class DesignedAndRunning : public DesignedProgram {
 protected:
  // Opens Form1 in the designer and keeps its picture of the form's inside.
  void design(int width, int height) {
    host.reset();
    source = std::make_unique<jSourceFile>();
    std::string error;
    ASSERT_TRUE(source->load((work / "project" / "Form1.jsrc").string(), &error)) << error;
    host = std::make_unique<DesignerHost>();
    host->resize(width + 300, height + 300);
    host->show();
    host->setSourceFile(source.get());
    ASSERT_NE(host->globalGUIMaster(), nullptr);
    designed = designerPicture(*host, width, height);
    designed.save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / (name() + "-designer.png")).string()));
  }

  // Builds the project and runs Form1 in the painting harness with these steps; keeps the picture of its
  // inside and what the program printed.
  void run(const std::vector<std::string>& steps) {
    build(work / "out");
    if (HasFatalFailure()) return;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display";
    const fs::path harness = fs::path(ZANTRO_SOURCE_DIR) / "designer" / "views" / "tests" / "harness" / "PaintForm.java";
    fs::create_directories(work / "harness");
    RunResult compiled = runShell("javac -d " + quote((work / "harness").string()) + " " + quote(harness.string()), work);
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const std::string cp = (work / "out").string() + ":" + jar + ":" + (work / "harness").string();
    const fs::path png = fs::path(ZANTRO_BINARY_DIR) / (name() + "-running.png");
    std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' java -Xverify:all -cp " + quote(cp) +
                          " PaintForm Form1 " + quote(png.string());
    for (const std::string& step : steps) command += " " + quote(step);
    ran = runShell(command, work);
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    running = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(running.size(), designed.size());
  }

  // A picture the harness took of the screen, by its step "screen:<png>".
  fs::path screenFile(const std::string& what) const {
    return fs::path(ZANTRO_BINARY_DIR) / (name() + "-" + what + ".png");
  }

  // The two pictures agree in a control's place, as every kind does in the designer and the running form.
  static void expectAlike(const QImage& a, const QImage& b, const QRect& place, const std::string& what,
                          double meanTolerance = 20.0, double outlineTolerance = 0.08) {
    const Difference d = differenceOf(a, b, place);
    const QRect margin = place.adjusted(-3, -3, 3, 3).intersected(a.rect());
    const double outline = outlineDifference(a, b, margin);
    EXPECT_LT(d.mean, meanTolerance) << what << ": mean " << d.mean << ", sharp " << d.sharpShare << ", outline " << outline;
    EXPECT_LT(d.sharpShare, 0.08) << what << ": mean " << d.mean << ", sharp " << d.sharpShare << ", outline " << outline;
    EXPECT_LT(outline, outlineTolerance) << what << ": mean " << d.mean << ", outline " << outline;
  }

  // The test's name and the case of it that runs, for the pictures' file names.
  std::string name() const {
    std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!variant.empty()) n += "-" + variant;
    for (char& c : n)
      if (c == ' ') c = '_';
    return n;
  }

  void TearDown() override {
    host.reset();
    source.reset();
    DesignedProgram::TearDown();
  }

  std::string variant;
  std::unique_ptr<jSourceFile> source;
  QImage designed;
  QImage running;
  RunResult ran;
};

std::string object(const char* type, const char* name, int left, int top, int width, int height,
                   const std::string& params) {
  return std::string("<Object Type=\"") + type + "\">" + param("(Name)", name) + param("Left", std::to_string(left)) +
         param("Top", std::to_string(top)) + param("Width", std::to_string(width)) +
         param("Height", std::to_string(height)) + params + "</Object>";
}

// A container with its controls in it.
std::string inside(const char* type, const char* name, int left, int top, int width, int height,
                   const std::string& children) {
  std::string o = object(type, name, left, top, width, height, "");
  return o.insert(o.size() - std::string("</Object>").size(), children);
}

// Controls that overlap lie at run time as in the designer: the later one over the earlier, in the first
// picture, for the mouse, and after the earlier one repaints itself.
TEST_F(DesignedAndRunning, aLaterControlLiesOverAnEarlierOneItOverlaps) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  writeProject();
  const char* code =
      "Private Sub Label1_Click()\r\n   say(\"Clicked Label1\")\r\nEnd Sub\r\n"
      "Private Sub Command1_Click()\r\n   say(\"Clicked Command1\")\r\nEnd Sub\r\n"
      "Private Sub Check1_Click()\r\n   say(\"Clicked Check1\")\r\nEnd Sub\r\n";
  const QRect label(16, 16, 120, 40), button(96, 24, 100, 32), check(16, 80, 140, 24), text(100, 80, 120, 24);
  writeSource("Form1", "Form", "VB/Form", code,
              param("Caption", "Stacked") + param("Index", "") + param("Width", "320") + param("Height", "160") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "DejaVu Sans") + param("FontSize", "10") +
                  object("VB/Label", "Label1", label.x(), label.y(), label.width(), label.height(),
                         param("Caption", "Label") + param("BackColor", "8454016")) +
                  object("VB/CommandButton", "Command1", button.x(), button.y(), button.width(), button.height(),
                         param("Caption", "Press")) +
                  object("VB/CheckBox", "Check1", check.x(), check.y(), check.width(), check.height(),
                         param("Caption", "Check") + param("BackColor", "8454143")) +
                  object("VB/TextBox", "Text1", text.x(), text.y(), text.width(), text.height(), param("Text", "text")) +
                  // The same inside a picture box, whose controls stand in its own corner.
                  inside("VB/PictureBox", "Picture1", 230, 16, 80, 120,
                         object("VB/Label", "Label2", 8, 8, 60, 40, param("Caption", "Under") + param("BackColor", "8454016")) +
                             object("VB/CommandButton", "Command2", 24, 24, 48, 30, param("Caption", "Over"))));
  design(320, 160);
  if (HasFatalFailure()) return;
  // A click on the button where it lies over the label, then one on the check box beside the text box,
  // which checks it and so repaints it.
  const fs::path after = screenFile("after-clicks");
  run({"click:120,40", "click:30,92", "screen:" + after.string()});
  if (HasFatalFailure() || IsSkipped()) return;
  expectAlike(designed, running, button, "Command1");
  expectAlike(designed, running, text, "Text1");
  expectAlike(designed, running, QRect(230 + 24, 16 + 24, 48, 30), "Command2");
  EXPECT_NE(ran.out.find("Clicked Command1"), std::string::npos) << ran.out << ran.err;
  EXPECT_EQ(ran.out.find("Clicked Label1"), std::string::npos) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("Clicked Check1"), std::string::npos) << ran.out << ran.err;
  const QImage screen = QImage(QString::fromStdString(after.string())).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), designed.size());
  expectAlike(designed, screen, text, "Text1 after the check box repainted");
}

// A caption that the designer shows whole is shown whole at run time, on every kind of button, in a font
// whose captions fill them.
TEST_F(DesignedAndRunning, aCaptionThatFitsInTheDesignerFitsAtRun) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  struct Captioned {
    const char* type;
    const char* name;
    QRect place;
    const char* caption;
    // The looks shade a push button's face each in their own way.
    double meanTolerance = 20.0;
    // The running letters of a long caption stand up to two pixels further apart.
    double outlineTolerance = 0.08;
  };
  const Captioned buttons[] = {
      {"VB/ToggleButton", "Toggle1", QRect(16, 16, 145, 30), "ToggleButton1", 25.0},
      {"VB/CommandButton", "Command1", QRect(176, 16, 150, 30), "CommandButton", 25.0},
      // A box's caption runs up to the control's right edge in the designer.
      {"VB/CheckBox", "Check1", QRect(16, 60, 150, 24), "Check Box One"},
      {"VB/OptionButton", "Option1", QRect(176, 60, 158, 24), "Option Button 1", 20.0, 0.11},
  };
  writeProject();
  std::string objects;
  for (const Captioned& b : buttons)
    objects += object(b.type, b.name, b.place.x(), b.place.y(), b.place.width(), b.place.height(),
                      param("Caption", b.caption));
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Captions") + param("Index", "") + param("Width", "340") + param("Height", "100") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "DejaVu Serif") +
                  param("FontSize", "12") + objects);
  design(340, 100);
  if (HasFatalFailure()) return;
  run({});
  if (HasFatalFailure() || IsSkipped()) return;
  for (const Captioned& b : buttons) expectAlike(designed, running, b.place, b.name, b.meanTolerance, b.outlineTolerance);
}


// How much ink a place holds: the darkness of its pixels beyond the ground (the place's top left pixel),
// summed, in whole pixels of black.
double inkOf(const QImage& image, const QRect& place) {
  const int ground = qGray(image.pixel(place.topLeft()));
  double ink = 0;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x)
      ink += std::max(0, ground - qGray(image.pixel(x, y))) / double(ground > 0 ? ground : 1);
  return ink;
}

// A bold font is as bold at run time as in the designer in every family, the form's own font and a
// control's alike: its letters carry as much ink, where a regular face carries about three fifths of it.
TEST_F(DesignedAndRunning, aBoldFormFontIsBoldAtRunInEveryFamily) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  struct Lettered {
    const char* name;
    QRect place;
    std::string params;
  };
  const std::string bold = param("FontSize", "12") + param("FontBold", "True");
  const Lettered labels[] = {
      {"Label1", QRect(8, 8, 300, 24), ""},
      {"Label2", QRect(8, 40, 300, 24), param("FontName", "DejaVu Sans") + bold},
      {"Label3", QRect(8, 72, 300, 24), param("FontName", "Liberation Serif") + bold},
  };
  writeProject();
  std::string objects;
  for (const Lettered& l : labels)
    objects += object("VB/Label", l.name, l.place.x(), l.place.y(), l.place.width(), l.place.height(),
                      param("Caption", "Bold letters read bold") + l.params);
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Bold") + param("Index", "") + param("Width", "320") + param("Height", "104") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "DejaVu Serif") + bold + objects);
  design(320, 104);
  if (HasFatalFailure()) return;
  run({});
  if (HasFatalFailure() || IsSkipped()) return;
  for (const Lettered& l : labels) {
    const double designedInk = inkOf(designed, l.place), runningInk = inkOf(running, l.place);
    ASSERT_GT(designedInk, 100.0) << l.name;
    EXPECT_GT(runningInk / designedInk, 0.85) << l.name << ": designer " << designedInk << ", run " << runningInk;
    EXPECT_LT(runningInk / designedInk, 1.15) << l.name << ": designer " << designedInk << ", run " << runningInk;
    expectAlike(designed, running, l.place, l.name);
  }
}

// What each property set shows in the designer it shows at run time, in its colours too: a frame's
// colours and title, a filled oval, a bar's colour, a disabled button, a spinner's colours, a list-only
// combo, a pressed toggle button's colour, and colours and fonts on the other kinds.
TEST_F(DesignedAndRunning, whatAPropertySetShowsInTheDesignerItShowsAtRun) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  struct Set {
    const char* type;
    const char* name;
    QRect place;
    std::string params;
    double meanTolerance = 20.0;
    double outlineTolerance = 0.08;
    // The looks draw a field's frame each in its own colours (grey-blue at run), which weighs more in a
    // narrow box.
    double colourTolerance = 25.0;
  };
  const std::string yellow = param("BackColor", "&H0000FFFF&"), red = param("ForeColor", "&H000000FF&");
  const Set sets[] = {
      {"VB/Frame", "Frame1", QRect(8, 8, 150, 70), param("Caption", "Frame") + yellow + red},
      {"VB/Shape", "Shape1", QRect(170, 8, 100, 60),
       param("Shape", "2") + param("FillStyle", "0") + param("FillColor", "&H0000FF00&")},
      {"VB/ProgressBar", "Progress1", QRect(280, 8, 150, 20), param("Value", "60") + red},
      {"VB/CommandButton", "Command1", QRect(280, 40, 100, 28), param("Caption", "Off") + param("Enabled", "False") + red, 25.0},
      {"VB/Spinner", "Spinner1", QRect(8, 90, 100, 24), param("Value", "5") + yellow + red},
      {"VB/ComboBox", "Combo1", QRect(120, 90, 120, 24), param("Style", "2") + param("Text", "combo") + yellow + red},
      {"VB/ToggleButton", "Toggle1", QRect(250, 90, 100, 28), param("Caption", "On") + param("Value", "True") + yellow,
       25.0},
      {"VB/Label", "Label1", QRect(8, 130, 150, 24),
       param("Caption", "Label") + yellow + red + param("FontName", "DejaVu Serif") + param("FontSize", "12") +
           param("FontBold", "True")},
      {"VB/TextBox", "Text1", QRect(170, 130, 120, 24), param("Text", "text") + yellow + red + param("FontItalic", "True")},
      // The running box stands a few pixels further right, which the coloured ground shows as outline.
      {"VB/CheckBox", "Check1", QRect(300, 130, 120, 24), param("Caption", "Check") + yellow + red, 20.0, 0.11},
      {"VB/OptionButton", "Option1", QRect(8, 166, 120, 24), param("Caption", "Option") + yellow + red, 20.0, 0.11},
      {"VB/PasswordField", "Password1", QRect(140, 166, 100, 24), param("Text", "pw") + yellow + red, 20.0, 0.08, 30.0},
      {"VB/ListBox", "List1", QRect(250, 166, 80, 60), yellow + red},
      {"VB/PictureBox", "Picture1", QRect(340, 166, 90, 60), yellow},
      {"VB/Slider", "Slider1", QRect(8, 200, 150, 30), yellow},
      {"VB/RichTextBox", "Rich1", QRect(170, 200, 70, 40), param("Text", "rich") + yellow + red},
      // Upright, its groove in its BackColor, arrows and thumb in the look's colours.
      {"VB/ScrollBar", "Scroll1", QRect(400, 36, 18, 88), param("Orientation", "1") + param("Value", "50") + yellow + red},
  };
  writeProject();
  std::string objects;
  for (const Set& c : sets)
    objects += object(c.type, c.name, c.place.x(), c.place.y(), c.place.width(), c.place.height(), c.params);
  // Items the program adds to a list to choose from choose none of them.
  const char* code = "Private Sub Form_Load()\r\n   Combo1.AddItem(\"first\")\r\nEnd Sub\r\n";
  writeSource("Form1", "Form", "VB/Form", code,
              param("Caption", "Set") + param("Index", "") + param("Width", "440") + param("Height", "244") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "DejaVu Sans") + param("FontSize", "10") +
                  objects);
  design(440, 244);
  if (HasFatalFailure()) return;
  run({});
  if (HasFatalFailure() || IsSkipped()) return;
  for (const Set& c : sets) {
    expectAlike(designed, running, c.place, c.name, c.meanTolerance, c.outlineTolerance);
    const double colours = colourDifference(designed, running, c.place);
    EXPECT_LT(colours, c.colourTolerance) << c.name << ": colours differ by " << colours;
    // Coloured letters count too: a disabled button's are grey.
    const double shareDesigned = colouredShare(designed, c.place), shareRunning = colouredShare(running, c.place);
    EXPECT_LE(std::abs(shareDesigned - shareRunning), 0.2 * std::max(shareDesigned, shareRunning) + 0.005)
        << c.name << ": in strong colours " << shareDesigned << " in the designer, " << shareRunning << " at run";
  }
}

// The colour of the ink on a place's ground (its most common colour): the mean of the pixels that differ
// from the ground by more than 40 in a channel; invalid when there are none.
QColor inkColour(const QImage& image, const QRect& place) {
  std::map<QRgb, int> counts;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
  QRgb ground = 0;
  int most = 0;
  for (const auto& [colour, n] : counts)
    if (n > most) ground = colour, most = n;
  long sum[3] = {0, 0, 0}, n = 0;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                    std::abs(qBlue(p) - qBlue(ground))}) <= 40)
        continue;
      sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), ++n;
    }
  return n == 0 ? QColor() : QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
}

// What the look draws of a control beside its colours shows in the designer as it runs: a disabled frame's
// title grey whatever its ForeColor, a pressed disabled toggle button and a disabled list-only combo in
// their BackColor, each hidden letter of a password box its PasswordChar, a split pane's divider at its
// DividerLocation, a spinner's number and a slider's ticks in their ForeColor.
TEST_F(DesignedAndRunning, theLooksPartsOfADisabledOrSetControlShowInTheDesignerAsTheyRun) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  struct Set {
    const char* type;
    const char* name;
    QRect place;
    std::string params;
    double outlineTolerance = 0.08;
    // Where its letters (or ticks) stand, inside the place: their colour is one.
    QRect letters;
  };
  const std::string yellow = param("BackColor", "&H0000FFFF&"), red = param("ForeColor", "&H000000FF&"),
                    off = param("Enabled", "False");
  const Set sets[] = {
      {"VB/Frame", "Frame1", QRect(8, 8, 150, 70), param("Caption", "Frame title") + yellow + red + off, 0.08,
       QRect(14, 0, 40, 14)},
      {"VB/ToggleButton", "Toggle1", QRect(170, 8, 100, 28), param("Caption", "On") + param("Value", "True") + yellow + off,
       0.08, QRect(35, 6, 30, 16)},
      {"VB/ComboBox", "Combo1", QRect(280, 8, 120, 24), param("Style", "2") + param("Text", "combo") + yellow + red + off},
      {"VB/ToggleButton", "Toggle2", QRect(170, 44, 100, 28), param("Caption", "Off") + yellow + red + off, 0.08,
       QRect(35, 6, 30, 16)},
      {"VB/PasswordField", "Password1", QRect(8, 90, 120, 24), param("Text", "password") + param("PasswordChar", "#")},
      {"VB/PasswordField", "Password2", QRect(140, 90, 120, 24), param("Text", "secret") + param("PasswordChar", "x") + red,
       0.08, QRect(4, 4, 60, 16)},
      {"VB/Spinner", "Spinner1", QRect(270, 90, 100, 24), param("Value", "12345") + red + param("FontBold", "True"), 0.08,
       QRect(30, 4, 50, 16)},
      {"VB/Spinner", "Spinner2", QRect(280, 44, 100, 24), param("Value", "77") + yellow + red + off, 0.08,
       QRect(50, 4, 30, 16)},
      // The looks draw the divider's grip in dots of their own.
      {"VB/SplitPane", "Split1", QRect(8, 130, 200, 70), param("DividerLocation", "40") + yellow, 0.2},
      {"VB/Slider", "Slider1", QRect(220, 130, 160, 44), param("TickFrequency", "1") + red, 0.08, QRect(0, 26, 160, 8)},
  };
  writeProject();
  std::string objects;
  for (const Set& c : sets)
    objects += object(c.type, c.name, c.place.x(), c.place.y(), c.place.width(), c.place.height(), c.params);
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Parts") + param("Index", "") + param("Width", "440") + param("Height", "210") +
                  param("Top", "0") + param("Left", "0") + param("FontName", "DejaVu Sans") + param("FontSize", "10") +
                  objects);
  design(440, 210);
  if (HasFatalFailure()) return;
  run({});
  if (HasFatalFailure() || IsSkipped()) return;
  for (const Set& c : sets) {
    expectAlike(designed, running, c.place, c.name, 20.0, c.outlineTolerance);
    const double colours = colourDifference(designed, running, c.place);
    EXPECT_LT(colours, 25.0) << c.name << ": colours differ by " << colours;
    const double shareDesigned = colouredShare(designed, c.place), shareRunning = colouredShare(running, c.place);
    EXPECT_LE(std::abs(shareDesigned - shareRunning), 0.2 * std::max(shareDesigned, shareRunning) + 0.005)
        << c.name << ": in strong colours " << shareDesigned << " in the designer, " << shareRunning << " at run";
    if (c.letters.isEmpty()) continue;
    const QRect letters = c.letters.translated(c.place.topLeft());
    const QColor inkDesigned = inkColour(designed, letters), inkRunning = inkColour(running, letters);
    ASSERT_TRUE(inkDesigned.isValid() && inkRunning.isValid()) << c.name;
    EXPECT_LT(std::max({std::abs(inkDesigned.red() - inkRunning.red()), std::abs(inkDesigned.green() - inkRunning.green()),
                        std::abs(inkDesigned.blue() - inkRunning.blue())}),
              48)
        << c.name << ": letters " << inkDesigned.name().toStdString() << " in the designer, "
        << inkRunning.name().toStdString() << " at run";
  }
}

// A scroll bar's thumb stands at run time where the designer draws it, whatever its Value between Min and
// Max, written before them or after: at the end only at Max, also for a range of 10 or less.
// Where a scroll bar's thumb stands along its middle line: the first and last pixel of its frame, drawn in
// the look's blue in the designer and at run alike; {-1, -1} without one.
std::pair<int, int> thumbSpan(const QImage& image, const QRect& bar) {
  const bool upright = bar.height() > bar.width();
  std::pair<int, int> span{-1, -1};
  const int length = upright ? bar.height() : bar.width();
  for (int at = 0; at < length; ++at) {
    const QPoint p = upright ? QPoint(bar.center().x(), bar.top() + at) : QPoint(bar.left() + at, bar.center().y());
    if ((image.pixel(p) & 0xFFFFFF) != 0x6382BF) continue;
    if (span.first < 0) span.first = at;
    span.second = at;
  }
  return span;
}

TEST_F(DesignedAndRunning, aScrollBarsThumbStandsAtRunWhereTheDesignerDrawsIt) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  struct Bar {
    const char* name;
    QRect place;
    std::string params;
  };
  const std::string upright = param("Orientation", "1");
  const Bar bars[] = {
      {"Scroll1", QRect(8, 8, 168, 18), ""},
      {"Scroll2", QRect(8, 34, 168, 18), param("Value", "50")},
      {"Scroll3", QRect(8, 60, 168, 18), param("Value", "89")},
      {"Scroll4", QRect(8, 86, 168, 18), param("Value", "95")},
      {"Scroll5", QRect(8, 112, 168, 18), param("Value", "100")},
      {"Scroll6", QRect(8, 138, 168, 18), param("Min", "0") + param("Max", "10") + param("Value", "9")},
      {"Scroll7", QRect(8, 164, 168, 18), param("Max", "20") + param("Value", "15")},
      {"Scroll8", QRect(8, 190, 168, 18), param("Min", "-50") + param("Max", "950") + param("Value", "420")},
      {"Scroll9", QRect(200, 8, 18, 200), upright + param("Min", "-5") + param("Max", "5") + param("Value", "5")},
      {"Scroll10", QRect(230, 8, 18, 200), upright + param("Max", "100") + param("Value", "30")},
      {"Scroll11", QRect(260, 8, 18, 200), upright + param("Max", "100") + param("Value", "97")},
      // A Value written before its Min and Max stands in the range they give, whatever their order.
      {"Scroll12", QRect(8, 216, 168, 18), param("Value", "250") + param("Min", "200") + param("Max", "300")},
      {"Scroll13", QRect(8, 242, 168, 18), param("Value", "150") + param("Max", "200")},
      {"Scroll14", QRect(8, 268, 168, 18), param("Value", "-20") + param("Max", "50") + param("Min", "-50")},
      {"Scroll15", QRect(200, 216, 90, 18), param("Min", "500") + param("Value", "700") + param("Max", "900")},
  };
  writeProject();
  std::string objects;
  for (const Bar& b : bars)
    objects += object("VB/ScrollBar", b.name, b.place.x(), b.place.y(), b.place.width(), b.place.height(), b.params);
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Bars") + param("Index", "") + param("Width", "300") + param("Height", "296") +
                  param("Top", "0") + param("Left", "0") + objects);
  design(300, 296);
  if (HasFatalFailure()) return;
  run({});
  if (HasFatalFailure() || IsSkipped()) return;
  for (const Bar& b : bars) {
    expectAlike(designed, running, b.place, b.name);
    const std::pair<int, int> drawn = thumbSpan(designed, b.place), shown = thumbSpan(running, b.place);
    EXPECT_GE(drawn.first, 0) << b.name << ": no thumb drawn";
    EXPECT_LE(std::abs(drawn.first - shown.first), 1) << b.name << ": designed " << drawn.first << "-" << drawn.second
                                                      << ", running " << shown.first << "-" << shown.second;
    EXPECT_LE(std::abs(drawn.second - shown.second), 1) << b.name << ": designed " << drawn.first << "-"
                                                        << drawn.second << ", running " << shown.first << "-"
                                                        << shown.second;
  }
}

// A Value kept as written stands where the running bar puts it as its Min and Max are typed in the grid
// after it: inside their range, in the designer, in the saved form and at run.
TEST_F(DesignedAndRunning, aScrollBarsValueStandsInTheRangeTypedInTheGridAfterIt) {
  designerSettings().RasterX = 0;
  designerSettings().RasterY = 0;
  const QRect place(8, 8, 168, 18);
  writeProject();
  writeSource("Form1", "Form", "VB/Form", "",
              param("Caption", "Bar") + param("Index", "") + param("Width", "184") + param("Height", "34") +
                  param("Top", "0") + param("Left", "0") +
                  object("VB/ScrollBar", "Scroll1", place.x(), place.y(), place.width(), place.height(),
                         param("Value", "250")));
  design(184, 34);
  if (HasFatalFailure()) return;
  cGUIObject* bar = host->globalGUIMaster()->getObjByID(2);
  ASSERT_NE(bar, nullptr);
  auto* widget = qobject_cast<QScrollBar*>(dynamic_cast<PreviewControl*>(bar->IObject())->widget());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->value(), 100);
  host->globalGUIMaster()->SelByName("Scroll1", false);
  const struct {
    const char* property;
    const char* value;
    int shown;
  } steps[] = {{"Max", "300", 250}, {"Max", "200", 200}, {"Max", "400", 250}, {"Min", "260", 260}, {"Min", "0", 250}};
  for (const auto& s : steps) {
    host->propertyGrid()->editCell(s.property, s.value);
    EXPECT_EQ(bar->getPropValueByProperty(s.property), s.value);
    EXPECT_EQ(widget->value(), s.shown) << s.property << " " << s.value;
    EXPECT_EQ(bar->getPropValueByProperty("Value"), "250") << s.property << " " << s.value;
  }
  ASSERT_TRUE(source->save((work / "project").string() + "/"));
  designed = designerPicture(*host, 184, 34);
  designed.save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / (name() + "-designer.png")).string()));
  run({});
  if (HasFatalFailure() || IsSkipped()) return;
  expectAlike(designed, running, place, "Scroll1");
  const std::pair<int, int> drawn = thumbSpan(designed, place), shown = thumbSpan(running, place);
  EXPECT_GT(drawn.first, 40) << "designed " << drawn.first << "-" << drawn.second;
  EXPECT_LE(std::abs(drawn.first - shown.first), 1) << "designed " << drawn.first << "-" << drawn.second
                                                    << ", running " << shown.first << "-" << shown.second;
}

}  // namespace
}  // namespace zantro::designer
