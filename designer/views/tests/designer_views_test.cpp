// The designer on real widgets (offscreen): the drawn picture with handles, raster dots and invisible
// components; rubber band, drag, resize and placement through the surface's mouse; the clipboard; the
// property grid and the colour picker.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QDockWidget>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "designer/controltypes.h"
#include "designer/designtools.h"
#include "designer/views/colorpicker.h"
#include "designer/views/designerhost.h"
#include "designer/views/lazyicon.h"
#include "designer/views/previews.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/ui.h"
#include "listbox/brevlinbox.h"
#include "project/source_file.h"

namespace zantro::designer {
namespace {

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string control(const std::string& type, const std::string& name, int left, int top, int width, int height,
                    const std::string& more = {}) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + param("Left", std::to_string(left)) +
         param("Top", std::to_string(top)) + param("Width", std::to_string(width)) +
         param("Height", std::to_string(height)) + more + "</Object>";
}

class Designer : public ::testing::Test {
 protected:
  void SetUp() override {
    designerSettings() = DesignerSettings{};
    designerSettings().RasterX = 8;
    designerSettings().RasterY = 8;
    designerSettings().RasterStart = 7;
    initObjectTypes();
    dir_ = std::filesystem::temp_directory_path() /
           ("zantro_views_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    designerSettings() = DesignerSettings{};
  }

  void load(const std::string& objects) {
    std::string path = (dir_ / "Form1.jsrc").string();
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[]]></Source>"
                        << param("(Name)", "Form1") << param("(Type)", "Form") << param("(SuperClass)", "VB/Form")
                        << param("Width", "400") << param("Height", "300") << objects << "</SourceFile>";
    std::string error;
    ASSERT_TRUE(file.load(path, &error)) << error;
    host = std::make_unique<DesignerHost>();
    host->resize(640, 480);
    host->show();
    host->setSourceFile(&file);
    ASSERT_NE(form(), nullptr);
  }

  cGUIMaster* form() { return host->globalGUIMaster(); }
  DesignSurface* surface() { return host->getGUI(); }
  cGUIObject* named(const std::string& name) {
    for (const auto& o : form()->getAllObjects())
      if (o->Name() == name) return o.get();
    return nullptr;
  }  // A button with the system colour &H80000005 as its BackColor, selected; its grid item (null when missing).
  QStandardItem* selectedButtonBackColor(cGUIObject*& button) {
    load(control("VB/CommandButton", "Command1", 40, 32, 80, 24, param("BackColor", "&H80000005")));
    button = named("Command1");
    form()->SelByName(button->NameInternal(), true);
    return host->propertyGrid()->findItemByCaption("BackColor");
  }

  QRgb pixel(int x, int y) { return surface()->picture().pixel(x, y) & 0xFFFFFF; }
  void press(double x, double y, int shift = 0) { surface()->onMouseDown(1, shift, x, y); }
  void drag(double x, double y) { surface()->onMouseMove(1, 0, x, y); }
  void release(double x, double y) { surface()->onMouseUp(1, 0, x, y); }

  std::filesystem::path dir_;
  jSourceFile file;
  std::unique_ptr<DesignerHost> host;
};

TEST_F(Designer, selectedButtonShowsItsHandlesInThePrimarySchemeOverTheRasterDots) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24, param("Caption", "OK")) +
       control("VB/Timer", "Timer1", 300, 200, 100, 100));
  cGUIObject* button = named("Command1");
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->X1(), 47);
  ASSERT_EQ(button->Y1(), 39);
  form()->SelByName(button->NameInternal(), true);
  const QRgb white = 0xFFFFFF, darkBlue = 0x000064;
  // Handles 0 and 7 of the primary object: white outline, dark blue fill, just outside the object.
  struct Probe {
    int n, x, y;
    QRgb colour;
  } probes[] = {
      {0, 40, 32, white}, {0, 43, 35, darkBlue}, {0, 46, 38, white},
      {7, 128, 64, white}, {7, 131, 67, darkBlue}, {7, 134, 70, white},
      {1, 86, 35, darkBlue}, {4, 131, 50, darkBlue},
  };
  for (const Probe& p : probes) {
    HandleRect r = cGUISel::getHandleRect(*button, p.n);
    EXPECT_TRUE(r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) << p.n;
    EXPECT_EQ(pixel(p.x, p.y), p.colour) << "handle " << p.n << " at " << p.x << "," << p.y;
  }
  // One beyond the handle's right and bottom edges belongs to the form again.
  EXPECT_NE(pixel(135, 71), white);
  // Raster dots every 8 pixels from the origin, and nothing between them.
  for (int x = 7 + 8 * 25; x < 7 + 8 * 34; x += 8) EXPECT_EQ(pixel(x, 7 + 8 * 16), 0u) << x;
  EXPECT_NE(pixel(7 + 8 * 25 + 4, 7 + 8 * 16), 0u);
  EXPECT_NE(pixel(7 + 8 * 25, 7 + 8 * 16 + 3), 0u);
  // The invisible component keeps its stored size: painting changes no property.
  cGUIObject* timer = named("Timer1");
  EXPECT_EQ(timer->Width(), 100);
  EXPECT_EQ(timer->Height(), 100);
  // With the form selected alone its five inactive handles look unselected (dark outline, white fill).
  form()->SelByName(form()->getObjByID(1)->NameInternal(), true);
  HandleRect formHandle = cGUISel::getHandleRect(*form()->getObjByID(1), p_ObenLinks);
  EXPECT_EQ(pixel(formHandle.left + 3, formHandle.top + 3), white);
  HandleRect formCorner = cGUISel::getHandleRect(*form()->getObjByID(1), p_UntenRechts);
  EXPECT_EQ(pixel(formCorner.left + 3, formCorner.top + 3), darkBlue);
  surface()->picture().save(QString::fromStdString((std::filesystem::path(ZANTRO_BINARY_DIR) / "designer-handles.png").string()));
}

TEST_F(Designer, handleHitCoversItsLastPixelButNotTheOneBeyond) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24));
  cGUIObject* button = named("Command1");
  form()->SelByName(button->NameInternal(), true);
  int32_t pointer = -1;
  // Handle 7 spans 128..135 by 64..71 (edges included in the hit area).
  EXPECT_TRUE(cGUISel::SeppHitTest(135, 71, *button, pointer));
  EXPECT_EQ(button->ObjSepp, p_UntenRechts);
  EXPECT_EQ(pointer, PointerSizeNWSE);
  EXPECT_FALSE(cGUISel::SeppHitTest(136, 71, *button, pointer));
  EXPECT_EQ(pointer, PointerDefault);
  EXPECT_FALSE(cGUISel::SeppHitTest(135, 72, *button, pointer));
  // An unselected object never reports a handle.
  form()->DeselectAll();
  EXPECT_FALSE(cGUISel::SeppHitTest(135, 71, *button, pointer));
  // The form reacts only at its right, bottom and bottom-right handles.
  cGUIObject* f = form()->getObjByID(1);
  form()->SelByName(f->NameInternal(), true);
  HandleRect topLeft = cGUISel::getHandleRect(*f, p_ObenLinks), right = cGUISel::getHandleRect(*f, p_MitteRechts);
  EXPECT_FALSE(cGUISel::SeppHitTest(topLeft.left + 1, topLeft.top + 1, *f, pointer));
  EXPECT_TRUE(cGUISel::SeppHitTest(right.left + 1, right.top + 1, *f, pointer));
  EXPECT_EQ(f->ObjSepp, p_MitteRechts);
  EXPECT_EQ(pointer, PointerSizeWE);
}

TEST_F(Designer, rubberBandSelectsTheControlsItTouchesAndDraggingMovesThemBySnappedSteps) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24) + control("VB/Label", "Label1", 150, 100, 60, 20) +
       control("VB/CheckBox", "Check1", 300, 250, 60, 20));
  press(200, 150);
  drag(120, 110);
  drag(60, 45);
  release(60, 45);
  std::vector<cGUIObject*> selected = form()->getSelected();
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0]->Name(), "Command1");
  EXPECT_EQ(selected[1]->Name(), "Label1");
  EXPECT_EQ(form()->getHitObject()->Name(), "Command1");
  cGUIObject* button = named("Command1");
  cGUIObject* label = named("Label1");
  const int32_t bx = button->X1(), by = button->Y1(), lx = label->X1(), ly = label->Y1();
  // Pressing on a member keeps the group; the drag moves both by the same snapped step.
  press(60, 45);
  EXPECT_EQ(form()->getSelected().size(), 2u);
  drag(80, 58);
  EXPECT_EQ(button->myState, GUI_OBJ_Move);
  release(80, 58);
  EXPECT_EQ(button->X1(), snapToRasterX(bx + 20, true));
  EXPECT_EQ(button->Y1(), snapToRasterY(by + 13, true));
  // Each member snaps on its own.
  EXPECT_EQ(label->X1(), snapToRasterX(lx + 20, true));
  EXPECT_EQ(label->Y1(), snapToRasterY(ly + 13, true));
  EXPECT_EQ((button->X1() - 7) % 8, 0);
  EXPECT_EQ(button->getPropValueByProperty("Left"), std::to_string(button->X1() - 7));
  EXPECT_EQ(button->myState, GUI_OBJ_Normal);
  // Dragging far to the left stops at the raster origin + 2.
  press(button->X1() + 5, button->Y1() + 5);
  drag(-200, button->Y1() + 5);
  release(-200, button->Y1() + 5);
  EXPECT_GE(std::min(button->X1(), label->X1()), 7);
  EXPECT_EQ(form()->getSelected().size(), 2u);
}

TEST_F(Designer, aFrameDrawnTwiceByInversionLeavesThePictureAsItWas) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24));
  const QImage before = surface()->picture().copy();
  press(200, 150);
  drag(100, 90);
  const QImage during = surface()->picture().copy();
  EXPECT_NE(during, before);
  // The frame's corner pixel is the inverse of what lay under it.
  EXPECT_EQ(during.pixel(100, 90) & 0xFFFFFF, ~before.pixel(100, 90) & 0xFFFFFF);
  drag(200, 150);
  drag(100, 90);
  EXPECT_EQ(surface()->picture(), during);
  release(100, 90);
}

TEST_F(Designer, handleDragResizesDownToTheMinimumSize) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24));
  cGUIObject* button = named("Command1");
  form()->SelByName(button->NameInternal(), true);
  surface()->onMouseMove(0, 0, 131, 67);
  EXPECT_TRUE(form()->isOverSepp());
  EXPECT_EQ(surface()->mousePointer(), PointerSizeNWSE);
  press(131, 67);
  drag(170, 90);
  EXPECT_EQ(button->X2(), snapToRasterX(170, true) + 1);
  drag(20, 20);
  release(20, 20);
  // The edges keep a raster step and one pixel between them.
  EXPECT_EQ(button->Width(), 9);
  EXPECT_EQ(button->Height(), 9);
  EXPECT_EQ(button->getPropValueByProperty("Width"), "9");
}

TEST_F(Designer, toolboxToolPlacesCommand2AfterCommand1AndReturnsToThePointer) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24));
  const int tool = findTypeIndexByJavaID("VB/CommandButton");
  Toolbox* box = host->toolbox();
  ASSERT_EQ(box->Item(1)->text(), "Pointer");
  QListWidgetItem* commandItem = nullptr;
  for (int i = 1; i <= box->count(); ++i)
    if (Toolbox::tagOf(box->Item(i)) == tool) commandItem = box->Item(i);
  ASSERT_NE(commandItem, nullptr);
  Q_EMIT box->itemClicked(commandItem);
  EXPECT_EQ(surface()->pin(), tool);
  press(250, 150);
  drag(300, 170);
  drag(330, 180);
  release(330, 180);
  cGUIObject* created = named("Command2");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->X1(), snapToRasterX(250, true));
  EXPECT_EQ(created->Y1(), snapToRasterY(150, true));
  EXPECT_EQ(created->X2(), snapPointX(330, true));
  EXPECT_EQ(created->ObjParent, form()->getObjByID(1));
  EXPECT_EQ(form()->getHitObject(), created);
  EXPECT_TRUE(file.InternalChanged());
  EXPECT_EQ(surface()->pin(), -1);
  EXPECT_EQ(box->currentItem(), box->Item(1));
  EXPECT_EQ(std::string(created->XMLMem.attribute("Type").value()), "VB/CommandButton");
}

TEST_F(Designer, pasteIntoAFramePlacesTheGroupFromZeroWithFreeNamesOncePer200Milliseconds) {
  load(control("VB/Frame", "Frame1", 20, 150, 250, 130) + control("VB/CommandButton", "Command1", 120, 80, 60, 20) +
       control("VB/Label", "Label1", 200, 40, 60, 20));
  int32_t now = 1000;
  host->tickCount = [&now] { return now; };
  form()->SelByObject(named("Command1"), true);
  form()->SelByObject(named("Label1"), false);
  ASSERT_TRUE(host->CopyObjects());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("<Clipboard><Object"));
  cGUIObject* frame = named("Frame1");
  press(frame->X1() + 30, frame->Y1() + 60);
  release(frame->X1() + 30, frame->Y1() + 60);
  host->PasteObjects();
  std::vector<cGUIObject*> inside = form()->getAllChildObj(frame);
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(inside[0]->Name(), "Command2");
  EXPECT_EQ(inside[0]->getPropValueByProperty("Left"), "0");
  EXPECT_EQ(inside[0]->getPropValueByProperty("Top"), "40");
  EXPECT_EQ(inside[1]->Name(), "Label2");
  EXPECT_EQ(inside[1]->getPropValueByProperty("Left"), "80");
  EXPECT_EQ(inside[1]->getPropValueByProperty("Top"), "0");
  EXPECT_EQ(inside[0]->X1(), frame->X1());
  EXPECT_EQ(form()->getHitObject(), inside[0]);
  // The pasted elements live in the form's document under the frame's element.
  EXPECT_EQ(inside[0]->XMLMem.parent(), frame->XMLMem);
  EXPECT_TRUE(file.InternalChanged());
  now += 150;
  host->PasteObjects();
  EXPECT_EQ(form()->getAllChildObj(frame).size(), 2u);
  now += 250;
  host->PasteObjects();
  EXPECT_EQ(form()->getAllChildObj(frame).size(), 4u);
  EXPECT_NE(named("Command3"), nullptr);
}

TEST_F(Designer, pastedTextResolvesNoExternalEntityAndAppliesOnlyKnownPropertyNames) {
  load("");
  const std::string secretPath = (dir_ / "secret.txt").string();
  std::ofstream(secretPath) << "TOPSECRET";
  QGuiApplication::clipboard()->setText(QString::fromStdString(
      "<?xml version=\"1.0\"?><!DOCTYPE Clipboard [<!ENTITY leak SYSTEM \"file://" + secretPath +
      "\">]><Clipboard><Object Type=\"VB/CommandButton\">" + param("(Name)", "Command1") + param("Left", "10") +
      param("Top", "10") + param("Width", "80") + param("Height", "24") +
      "<Param Name=\"Caption\" Value=\"a&leak;b\"/>" + param("styleSheet", "background: red") +
      param("objectName", "hijacked") + "</Object></Clipboard>"));
  press(200, 200);
  release(200, 200);
  host->PasteObjects();
  cGUIObject* button = named("Command1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getPropValueByProperty("Caption").find("TOPSECRET"), std::string::npos);
  auto* preview = dynamic_cast<PreviewControl*>(button->IObject());
  ASSERT_NE(preview, nullptr);
  auto* widget = qobject_cast<QPushButton*>(preview->widget());
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->text().contains("TOPSECRET"));
  EXPECT_TRUE(widget->styleSheet().isEmpty());
  EXPECT_NE(widget->objectName(), "hijacked");
  EXPECT_FALSE(preview->setProperty("windowTitle", "x"));
  EXPECT_TRUE(preview->setProperty("Caption", "Go"));
  EXPECT_EQ(widget->text(), "Go");
}

TEST_F(Designer, propertyGridShowsTheCategoriesInOrderAndAnEditUpdatesPreviewBagAndChangedFlag) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24,
               param("Caption", "OK") + param("BackColor", "-2147483633") + param("FontSize", "8.25") +
                   param("FontName", "Arial")));
  cGUIObject* button = named("Command1");
  form()->SelByName(button->NameInternal(), true);
  PropertyGrid* grid = host->propertyGrid();
  ASSERT_EQ(grid->myProp(), button->getProperties());
  EXPECT_EQ(grid->categories(), (QStringList{"Object", "Main", "Position", "Colors", "Font"}));
  EXPECT_EQ(grid->captionOf(grid->findItemByCaption("Caption")), "Caption");
  EXPECT_EQ(grid->findItemByCaption("Caption")->parent()->text(), "Main");
  EXPECT_EQ(grid->findItemByCaption("Left")->parent()->text(), "Position");
  EXPECT_EQ(grid->findItemByCaption("BackColor")->parent()->text(), "Colors");
  EXPECT_EQ(grid->findItemByCaption("FontSize")->parent()->text(), "Font");
  EXPECT_EQ(grid->findItemByCaption("(Name)")->parent()->text(), "Object");
  file.setInternalChanged(false);
  grid->editCell("Caption", "Start");
  EXPECT_EQ(button->getPropValueByProperty("Caption"), "Start");
  auto* widget = qobject_cast<QPushButton*>(dynamic_cast<PreviewControl*>(button->IObject())->widget());
  EXPECT_EQ(widget->text(), "Start");
  EXPECT_TRUE(file.InternalChanged());
  // A size typed with a decimal comma is stored with a point, and read back whole.
  grid->editCell("FontSize", "9,75");
  EXPECT_EQ(button->getPropValueByProperty("FontSize"), "9.75");
  EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), 9.75);
  // A drag written back into the bag is pushed into the grid.
  press(60, 45);
  drag(100, 45);
  release(100, 45);
  EXPECT_EQ(grid->getItemValue(grid->findItemByCaption("Left")).toStdString(), button->getPropValueByProperty("Left"));
  // The object list names every object and picks the selected one.
  EXPECT_EQ(grid->objectList()->count(), 2);
  grid->objectList()->setCurrentIndex(0);
  EXPECT_EQ(form()->getHitObject(), form()->getObjByID(1));
}

TEST_F(Designer, colourPickerSelectsTheStoredSystemColourAndWritesItsSignedCode) {
  cGUIObject* button = nullptr;
  QStandardItem* back = selectedButtonBackColor(button);
  ASSERT_NE(back, nullptr);
  PropertyGrid* grid = host->propertyGrid();
  ASSERT_EQ(back->data(PropertyGrid::KindRole).toInt(), PropertyGrid::KindColor);
  auto* picker = new ColorPicker(grid);
  ASSERT_EQ(picker->list()->ListCount(), 21);
  picker->setPropertyItem(back);
  EXPECT_EQ(picker->selectedEntry(), 5);
  // The entry already chosen writes nothing and keeps the popup.
  picker->chooseFromList();
  EXPECT_EQ(button->getPropValueByProperty("BackColor"), "&H80000005");
  picker->selectEntry(20);
  picker->chooseFromList();
  EXPECT_EQ(button->getPropValueByProperty("BackColor"), "-2147483625");
  EXPECT_EQ(grid->getItemValue(back), "-2147483625");
  // An RGB colour opens with no entry selected.
  grid->SetValueFromExt(back, "255");
  auto* second = new ColorPicker(grid);
  second->setPropertyItem(back);
  EXPECT_EQ(second->selectedEntry(), -1);
  second->chooseFromList();
  EXPECT_EQ(button->getPropValueByProperty("BackColor"), "255");
  second->UnloadOnLostFocus(true);
  QApplication::processEvents();
}

// A colour cell writes the colour as classic does, eight hex digits between &H and &, whatever form the file
// holds it in; the property keeps its own text, a colour not given shows the kind's default (a button's is
// the button face), and a text that is no colour shows as it is.
TEST_F(Designer, aColourCellShowsTheColourAsClassicWritesItAndThePropertyKeepsItsText) {
  cGUIObject* button = nullptr;
  QStandardItem* back = selectedButtonBackColor(button);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), "&H80000005&");
  PropertyGrid* grid = host->propertyGrid();
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"-2147483646", "&H80000002&"}, {"-2147483648", "&H80000000&"}, {"-2147483624", "&H80000018&"},
      {"16711680", "&H00FF0000&"},    {"255", "&H000000FF&"},          {"0", "&H00000000&"},
      {"16777215", "&H00FFFFFF&"},    {"&HFF00&", "&H0000FF00&"},      {"&h80000002", "&H80000002&"},
      {" 65280 ", "&H0000FF00&"},     {"", "&H8000000F&"},             {"yellow", "yellow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    grid->SetValueFromExt(back, c.stored);
    EXPECT_EQ(back->text().toStdString(), c.shown);
    EXPECT_EQ(grid->getItemValue(back).toStdString(), c.stored);
  }
  // Shown again from the property, as when the control is selected anew.
  grid->SetValueFromExt(back, "-2147483646");
  form()->DeselectAll(true);
  form()->SelByName(button->NameInternal(), true);
  back = grid->findItemByCaption("BackColor");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text().toStdString(), "&H80000002&");
  EXPECT_EQ(button->getPropValueByProperty("BackColor"), "-2147483646");
}

TEST_F(Designer, colourPickerTakesTheEntryTheKeysMovedToOnEnterAsAClickDoes) {
  cGUIObject* button = nullptr;
  QStandardItem* back = selectedButtonBackColor(button);
  ASSERT_NE(back, nullptr);
  PropertyGrid* grid = host->propertyGrid();
  struct Case {
    Qt::Key enter;
    int downs;
    const char* written;
  } cases[] = {
      {Qt::Key_Return, 1, "-2147483640"},  // entry 6, Window.Forecolor
      {Qt::Key_Enter, 2, "-2147483633"},   // from entry 6 two on: entry 8, Control.Backcolor
  };
  for (const Case& c : cases) {
    QPointer<ColorPicker> picker = new ColorPicker(grid);
    picker->show();
    picker->setPropertyItem(back);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.data()));
    // The keys go to the popup's window, as a user's do: the popup hands them to its focus.
    QWindow* keys = picker->windowHandle();
    ASSERT_NE(keys, nullptr);
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, c.enter);
    EXPECT_EQ(button->getPropValueByProperty("BackColor"), c.written);
    QApplication::processEvents();
    EXPECT_TRUE(picker.isNull() || !picker->isVisible());
    if (picker) picker->UnloadOnLostFocus(true);
    QApplication::processEvents();
  }
}

TEST_F(Designer, keysOnTheSurfaceCopyWithCtrlAloneAndDeleteWithAnyShiftState) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24) + control("VB/Label", "Label1", 150, 100, 60, 20));
  form()->SelByName(named("Command1")->NameInternal(), true);
  QGuiApplication::clipboard()->setText("before");
  QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(surface(), Qt::Key_C);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Command1"));
  // Delete with Shift held still deletes; while the surface is locked nothing is deleted.
  surface()->Locked = true;
  QTest::keyClick(surface(), Qt::Key_Delete);
  EXPECT_NE(named("Command1"), nullptr);
  surface()->Locked = false;
  file.setInternalChanged(false);
  QTest::keyClick(surface(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(named("Command1"), nullptr);
  EXPECT_NE(named("Label1"), nullptr);
  EXPECT_TRUE(file.InternalChanged());
  EXPECT_FALSE(file.XMLMem().find_child_by_attribute("Object", "Type", "VB/CommandButton"));
  EXPECT_EQ(host->propertyGrid()->myProp(), form()->getObjByID(1)->getProperties());
}

TEST_F(Designer, toolboxListsPointerThenTheControlTypesAndAProjectControlLast) {
  load("");
  Toolbox* box = host->toolbox();
  EXPECT_EQ(box->Item(1)->text(), "Pointer");
  EXPECT_EQ(Toolbox::tagOf(box->Item(1)), -1);
  EXPECT_EQ(Toolbox::tagOf(box->Item(2)), 6);  // the first row after the six window types
  EXPECT_EQ(box->count(), 1 + 25);
  ASSERT_TRUE(appendObjectType("MyGauge", "MyGauge"));
  box->refreshGUIObjects();
  EXPECT_EQ(box->Item(box->count())->text(), "MyGauge");
  EXPECT_EQ(Toolbox::tagOf(box->Item(box->count())), getTypeCount());
  EXPECT_EQ(box->currentItem(), box->Item(1));
  Q_EMIT box->itemClicked(box->Item(1));
  EXPECT_EQ(surface()->pin(), -1);
  initObjectTypes();
}

// However narrow its pane is made, the toolbox shows every tool name whole: no name needs a scroll to the
// side (a longer name of a project's own control included).
TEST_F(Designer, theToolboxIsWideEnoughForItsLongestName) {
  load("");
  ASSERT_TRUE(appendObjectType("AVeryLongProjectControlName", "AVeryLongProjectControlName"));
  Toolbox box;
  box.resize(60, 400);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0) << "width " << box.width();
  const QListWidgetItem* longest = box.Item(box.count());
  ASSERT_EQ(longest->text(), "AVeryLongProjectControlName");
  EXPECT_GE(box.viewport()->width(), box.iconSize().width() + box.fontMetrics().horizontalAdvance(longest->text()));
  initObjectTypes();
}

TEST_F(Designer, bindingIgnoresOtherFileKindsAndTheFileAlreadyShown) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24));
  cGUIMaster* shown = form();
  IPreviewControl* preview = named("Command1")->IObject();
  host->setSourceFile(&file);
  EXPECT_EQ(named("Command1")->IObject(), preview);  // not rebuilt
  jSourceFile module;
  const std::string path = (dir_ / "Module1.jsrc").string();
  std::ofstream(path) << "<?xml version=\"1.0\"?><SourceFile><Source><![CDATA[]]></Source>" << param("(Name)", "Module1")
                      << param("(Type)", "Module") << param("(SuperClass)", "java/lang/Object") << "</SourceFile>";
  std::string error;
  ASSERT_TRUE(module.load(path, &error)) << error;
  host->setSourceFile(&module);
  EXPECT_EQ(form(), shown);
  EXPECT_EQ(host->sourceFile(), &file);
}

// A form bound while the designer is hidden (converted or opened behind the code view) is drawn when the
// designer is shown, not for nobody at each step of its loading; a frame asked for while hidden is kept.
TEST_F(Designer, aHiddenSurfaceDrawsTheFormWhenItIsShown) {
  load(control("VB/CommandButton", "Command1", 40, 32, 80, 24, param("Caption", "OK")));
  const QImage shownFirst = surface()->picture().copy();
  host->hide();
  cGUIObject* button = named("Command1");
  button->setX1(button->X1() + 160);
  button->setX2(button->X2() + 160);
  form()->GoDraw();
  EXPECT_EQ(surface()->picture(), shownFirst) << "drawn while hidden";
  host->show();
  EXPECT_NE(surface()->picture(), shownFirst) << "the frame asked for while hidden was not drawn when shown";
  // The button moved: its old place shows the form, its new one the button.
  const QImage moved = surface()->picture();
  EXPECT_NE(moved.copy(200, 32, 80, 24), shownFirst.copy(200, 32, 80, 24));
  EXPECT_NE(moved.copy(40, 32, 80, 24), shownFirst.copy(40, 32, 80, 24));
}

TEST_F(Designer, scrolledSurfaceActsAtTheDisplayPointPlusTenTimesTheScrollValues) {
  load(control("VB/CommandButton", "Command1", 600, 500, 80, 24));
  form()->getObjByID(1)->setWidth(1200);
  form()->getObjByID(1)->setHeight(900);
  surface()->InitVirtualArea();
  ASSERT_GT(surface()->xScroll()->maximum(), 0);
  surface()->xScroll()->setValue(50);
  surface()->yScroll()->setValue(45);
  cGUIObject* button = named("Command1");
  // Command1 starts at form point (607, 507): display (107, 57) with offsets (500, 450).
  press(107 + 5, 57 + 5);
  release(107 + 5, 57 + 5);
  EXPECT_EQ(form()->getHitObject(), button);
  EXPECT_EQ(surface()->toVirtualX(112), 612);
  EXPECT_EQ(surface()->toVirtualY(62.5), 512);
  EXPECT_EQ(surface()->toVirtualY(63.5), 514);
}

TEST_F(Designer, toolAndPropertyPaneTitlesFollowTheInterfaceLanguage) {
  const std::filesystem::path lang = dir_ / "deutsch.xml";
  std::ofstream(lang) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Zantro><Information>"
                         "<Item Name=\"Name\" value=\"Deutsch\"/></Information><MainForm>"
                         "<Item Name=\"lblToolBoxTitle\" value=\"Werkzeuge\"/>"
                         "<Item Name=\"lblPropertiesTitle\" value=\"Eigenschaften\"/></MainForm></Zantro>";
  ASSERT_TRUE(langCurrent().loadLanguage(lang.string(), false));
  load("");
  QDockWidget tools("Tools"), properties("Properties");
  tools.setWidget(host->toolbox());
  properties.setWidget(host->propertyGrid());
  host->toolbox()->setLanguage();
  host->propertyGrid()->setLanguage();
  EXPECT_EQ(tools.windowTitle(), "Werkzeuge");
  EXPECT_EQ(properties.windowTitle(), "Eigenschaften");
  host->toolbox()->setParent(nullptr);
  host->propertyGrid()->setParent(nullptr);
  langCurrent().loadLanguage(std::string(ZANTRO_SOURCE_DIR) + "/foundation/lang/english.xml", false);
}

// A value typed outside what its property takes (a negative width shrank the button to a sliver and moved
// it; a negative interval made a timer that never fires; a colour that is no colour became black) is
// refused: the message names the range, and the grid, the property and the drawn control stay.
TEST_F(Designer, aValueOutsideItsPropertysRangeIsRefusedWithTheRangeAndNothingChanges) {
  langCurrent().loadLanguage(std::string(ZANTRO_SOURCE_DIR) + "/foundation/lang/english.xml", false);
  load(control("VB/CommandButton", "Command1", 64, 32, 80, 24, param("FontSize", "8.25") + param("ForeColor", "255")) +
       control("VB/TextBox", "Text1", 64, 80, 80, 24, param("MaxLength", "10")) +
       control("VB/Timer", "Timer1", 200, 80, 24, 24, param("Interval", "250")));
  PropertyGrid* grid = host->propertyGrid();
  const struct {
    const char* control;
    const char* property;
    const char* typed;
    const char* range;
  } refused[] = {
      {"Command1", "Width", "-50", "Width takes whole numbers from 1 to 32767"},
      {"Command1", "Width", "40000", "Width takes whole numbers from 1 to 32767"},
      {"Command1", "Width", "12.5", "Width takes whole numbers from 1 to 32767; '12.5' was not taken"},
      {"Command1", "Width", "12px", "Width takes whole numbers from 1 to 32767"},
      {"Command1", "Height", "0", "Height takes whole numbers from 1 to 32767"},
      {"Command1", "Left", "-1", "Left takes whole numbers from 0 to 32767"},
      {"Command1", "Top", "99999", "Top takes whole numbers from 0 to 32767"},
      {"Command1", "FontSize", "0", "FontSize takes values from 1 to 2048"},
      {"Command1", "ForeColor", "zzz",
       "ForeColor takes a colour from &H00000000& to &H00FFFFFF& or a system colour from &H80000000& to "
       "&H8000001E&; 'zzz' was not taken"},
      {"Command1", "ForeColor", "&H1000000", "ForeColor takes a colour"},
      {"Command1", "ForeColor", "-1", "ForeColor takes a colour"},
      {"Text1", "MaxLength", "-3", "MaxLength takes whole numbers from 0 to 2147483647; '-3' was not taken"},
      {"Timer1", "Interval", "-500", "Interval takes whole numbers from 0 to 2147483647; '-500' was not taken"},
      {"Timer1", "Interval", "2.5", "Interval takes whole numbers from 0 to 2147483647"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.control) + "." + c.property + " = " + c.typed);
    cGUIObject* o = named(c.control);
    ASSERT_NE(o, nullptr);
    form()->SelByName(o->NameInternal(), true);
    const std::string was = o->getPropValueByProperty(c.property);
    const int x1 = o->X1(), x2 = o->X2(), y1 = o->Y1(), y2 = o->Y2();
    std::vector<std::string> messages;
    setMessageCapture(&messages);
    grid->editCell(c.property, c.typed);
    setMessageCapture(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.range), std::string::npos) << messages[0];
    EXPECT_EQ(o->getPropValueByProperty(c.property), was);
    QStandardItem* cell = grid->findItemByCaption(c.property);
    EXPECT_EQ(grid->getItemValue(cell).toStdString(), was);
    // A colour cell shows the colour kept as classic writes it.
    EXPECT_EQ(cell->text().toStdString(), std::string(c.property) == "ForeColor" ? "&H000000FF&" : was);
    EXPECT_EQ(o->X1(), x1);
    EXPECT_EQ(o->X2(), x2);
    EXPECT_EQ(o->Y1(), y1);
    EXPECT_EQ(o->Y2(), y2);
  }
  EXPECT_EQ(named("Command1")->getPropValueByProperty("ForeColor"), "255");
  EXPECT_EQ(named("Timer1")->getPropValueByProperty("Interval"), "250");
  // A value inside the range is taken without a word.
  const struct {
    const char* control;
    const char* property;
    const char* typed;
  } taken[] = {
      {"Command1", "Width", "120"},          {"Command1", "FontSize", "9.75"},
      {"Command1", "ForeColor", "&HFF00&"}, {"Command1", "ForeColor", "-2147483643"},
      {"Text1", "MaxLength", "0"},          {"Timer1", "Interval", "1000"},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(std::string(c.control) + "." + c.property + " = " + c.typed);
    cGUIObject* o = named(c.control);
    form()->SelByName(o->NameInternal(), true);
    std::vector<std::string> messages;
    setMessageCapture(&messages);
    grid->editCell(c.property, c.typed);
    setMessageCapture(nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(o->getPropValueByProperty(c.property), c.typed);
  }
  EXPECT_EQ(named("Command1")->X2() - named("Command1")->X1(), 120);
}

// A caption wider than its room is cut as the running look cuts it: the letters that fit, each at its own
// width, in the room left after "...", then "..."; the access key stays marked while its letter is kept.
TEST(PreviewCaption, aCaptionWiderThanItsRoomEndsInDotsAsTheRunningLookCutsIt) {
  QFont font("DejaVu Sans");
  const CaptionMeasure m(font, 12);
  auto width = [&](const QString& s) { return m.width(s); };
  const int dots = m.width(QStringLiteral("..."));
  const struct {
    const char* caption;
    int room;
    const char* shown;
  } cases[] = {
      {"Command1", m.width("Command1"), "Command1"},
      {"&Save", m.width("Save"), "&Save"},
      {"Command1", width("Comm") + dots, "Comm..."},
      {"Command1", width("Comm") + dots + m.letter(QChar('a')) - 1, "Comm..."},
      {"ToggleButton1", width("Toggle") + dots, "Toggle..."},
      {"&Command1", width("Co") + dots, "&Co..."},
      {"Comm&and1", width("Co") + dots, "Co..."},
      {"A && B and more", width("A & B") + dots, "A && B..."},
      {"Command1", dots, "..."},
      {"Command1", 2, "..."},
      {"Command1", 0, "..."},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " in " + std::to_string(c.room));
    EXPECT_EQ(clippedCaption(QString::fromUtf8(c.caption), m, c.room).toStdString(), c.shown);
  }
}

// A preview made of several widgets is drawn whole: the text of a combo box is a line edit inside it, the
// text of a rich text box sits on the box's viewport. Drawn without them, both looked empty.
TEST_F(Designer, previewsMadeOfSeveralWidgetsShowTheirInnerText) {
  load(control("VB/ComboBox", "Combo1", 16, 16, 120, 22, param("Text", "WWWWWW")) +
       control("VB/RichTextBox", "Rich1", 16, 80, 120, 40, param("Text", "WWWWWW")));
  for (const char* name : {"Combo1", "Rich1"}) {
    cGUIObject* o = named(name);
    ASSERT_NE(o, nullptr) << name;
    int dark = 0;
    // Inside the frame, where the text is: the rows of the first line, clear of the border.
    for (int y = o->Y1() + 3; y < o->Y1() + 16; ++y)
      for (int x = o->X1() + 3; x < o->X2() - 3; ++x)
        if (qGray(surface()->picture().pixel(x, y)) < 96) ++dark;
    EXPECT_GT(dark, 10) << name;
  }
}

// A label with BorderStyle 1 has the running label's grey line round it; with AutoSize it is the size of
// its text, line and all, whatever box it was drawn with.
TEST_F(Designer, aLabelsBorderAndAutoSizeShowAsTheRunningLabelShowsThem) {
  load(control("VB/Label", "Label1", 40, 32, 160, 48, param("Caption", "Hi") + param("BorderStyle", "1 - Fixed Single")) +
       control("VB/Label", "Label2", 40, 120, 160, 48,
               param("Caption", "Hi") + param("BorderStyle", "1 - Fixed Single") + param("AutoSize", "True")) +
       control("VB/Label", "Label3", 40, 200, 160, 48, param("Caption", "Hi")));
  host->GoDraw();
  surface()->picture().save(QString::fromStdString((std::filesystem::path(ZANTRO_BINARY_DIR) / "designer-labels.png").string()));
  const QRgb grey = 0x808080;  // the grey of the running line
  cGUIObject* boxed = named("Label1");
  cGUIObject* fitted = named("Label2");
  cGUIObject* plain = named("Label3");
  ASSERT_TRUE(boxed && fitted && plain);
  const int boxedMid = (boxed->Y1() + boxed->Y2()) / 2;
  // The whole designed box has the line.
  EXPECT_EQ(pixel(boxed->X1(), boxedMid), grey);
  EXPECT_EQ(pixel(boxed->X2() - 1, boxedMid), grey);
  EXPECT_EQ(pixel(boxed->X1() + 80, boxed->Y2() - 1), grey);
  // The fitted one's line runs round its text: along the top from its left edge, but not to the designed
  // right edge, and its bottom line lies well above the designed bottom.
  EXPECT_EQ(pixel(fitted->X1() + 2, fitted->Y1()), grey);
  EXPECT_NE(pixel(fitted->X2() - 2, fitted->Y1()), grey);
  EXPECT_NE(pixel(fitted->X1(), fitted->Y2() - 2), grey);
  int right = -1;
  for (int x = fitted->X1() + 3; x < fitted->X2() && right < 0; ++x)
    if (pixel(x, fitted->Y1() + 4) == grey) right = x;
  EXPECT_GT(right, fitted->X1() + 5);
  EXPECT_LT(right, fitted->X1() + 60);
  // Without a border nothing is drawn round the label.
  EXPECT_NE(pixel(plain->X1(), (plain->Y1() + plain->Y2()) / 2), grey);
}

TEST(PreviewPicture, aPictureBoxShowsItsPictureUnscaledAtTheTopLeftAndNothingClearsIt) {
  const std::filesystem::path png = std::filesystem::temp_directory_path() / ("zantro_red_" + std::to_string(::getpid()) + ".png");
  QImage red(12, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(png.string())));
  auto preview = createPreviewControl(getTypeByName("Picture"), "Picture1", nullptr, false);
  auto* control = dynamic_cast<PreviewControl*>(preview.get());
  ASSERT_NE(control, nullptr);
  control->setGeometry("Width", 60);
  control->setGeometry("Height", 40);
  auto shot = [&] {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    control->render(painter, QPoint(0, 0));
    return image;
  };
  ASSERT_TRUE(control->setProperty("Picture", png.string()));
  QImage shown = shot();
  EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.pixel(30, 25) & 0xFFFFFF, 0xFF0000u);  // unscaled: 12 x 10 pixels only
  ASSERT_TRUE(control->setProperty("Picture", ""));
  EXPECT_NE(shot().pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  std::filesystem::remove(png);
}

// A lazy icon is made at its first paint, once, and shows what the icon it stands for shows: in every
// mode, at sizes it has and sizes it scales to, painted or as a pixmap (the style's standard icons have
// several sizes and a generated disabled look).
TEST(LazyIcon, isMadeAtItsFirstPaintOnceAndShowsWhatTheMadeIconShows) {
  const QIcon real = QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
  int made = 0;
  const QIcon lazy = lazyIcon([&made] {
    ++made;
    return QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
  });
  const QIcon copy = lazy;
  EXPECT_FALSE(lazy.isNull());
  EXPECT_EQ(made, 0);
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    for (int size : {16, 20, 32, 48}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << size);
      EXPECT_EQ(lazy.pixmap(size, mode).toImage(), real.pixmap(size, mode).toImage());
      EXPECT_EQ(lazy.actualSize(QSize(size, size), mode), real.actualSize(QSize(size, size), mode));
      auto painted = [&](const QIcon& icon) {
        QImage image(size + 4, size + 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, QRect(2, 2, size, size), Qt::AlignCenter, mode);
        return image;
      };
      EXPECT_EQ(painted(copy), painted(real));
    }
  }
  EXPECT_EQ(lazy.availableSizes(), real.availableSizes());
  EXPECT_EQ(made, 1);
}

// The links of the framework's own classes lead to pages the build wrote beside the program: a member's
// page leads on to the member's element on its class's page (inherited members to the declaring class).
TEST(ClassDocumentation, theFrameworkClassesLinkToPagesThatExist) {
  const std::string saved = session().sProgramPath;
  session().sProgramPath = std::string(ZANTRO_PROGRAM_DIR) + "/";
  struct Case {
    const char *cls, *member, *page, *target;
  } cases[] = {
      {"VB/Form", "Show", "VB/Form(Show).html", "Form.html#Show()"},
      {"VB/Form", "Caption", "VB/Form(Caption).html", "#$Caption()"},
      {"VBA/Strings", "Left$", "VBA/Strings(Left).html", "Strings.html#Left"},
      {"VBA/Interaction", "MsgBox", "VBA/Interaction(MsgBox).html", "Interaction.html#MsgBox("},
      {"VB/CommandButton", "", "VB/CommandButton.html", ""},
      {"VBA/IResource", "noSuchMember", "VBA/IResource.html", ""},
  };
  for (const Case& c : cases) {
    const std::string url = classDocumentationUrl(c.cls, c.member, "");
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    const QString file = QUrl(QString::fromStdString(url)).toLocalFile();
    EXPECT_TRUE(file.endsWith(QString::fromUtf8(c.page))) << file.toStdString();
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.target))) << c.cls << " " << c.member;
    // The element the page leads to is on the class page it names.
    const int at = text.indexOf("url=");
    if (*c.member && at >= 0) {
      const QString target = text.mid(at + 4, text.indexOf('"', at) - at - 4);
      const QString classPage = QFileInfo(file).dir().filePath(target.section('#', 0, 0));
      QFile declared(classPage);
      ASSERT_TRUE(declared.open(QIODevice::ReadOnly)) << classPage.toStdString();
      const QString id = QUrl::fromPercentEncoding(target.section('#', 1).toUtf8());
      EXPECT_TRUE(QString::fromUtf8(declared.readAll()).contains("id=\"" + id + "\"")) << id.toStdString();
    }
  }
  session().sProgramPath = saved;
}

}  // namespace
}  // namespace zantro::designer


int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
