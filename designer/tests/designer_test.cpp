// The designed-form model on real source-file documents: type table, loading, names and control
// arrays, property lists and geometry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "designer/controltypes.h"
#include "designer/guimaster.h"
#include "designer/javavm.h"
#include "project/source_file.h"

namespace zantro {
namespace {

// The texts go into the XML unescaped, so a name or value must not hold quotes, ampersands or
// angle brackets.
std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

// An empty index still writes an Index Param with an empty value. Elements passed as inner land
// inside this Object, which is how the tests nest controls in a container.
std::string object(const std::string& type, const std::string& name, const std::string& index,
                   const std::string& inner = {}) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + param("Index", index) + inner + "</Object>";
}

// A form source file loaded from disk with the given Object elements below its root.
class DesignedForm : public ::testing::Test {
 protected:
  // The settings are one object shared by the whole program. Resetting them turns the raster off
  // again, so a test that sets RasterX to 8 does not change the geometry of the next one.
  void SetUp() override { designerSettings() = DesignerSettings{}; }

  void load(const std::string& objects, const std::string& type = "Form",
            const std::string& super = "VB/Form") {
    // Process id and test name keep test programs running side by side out of each other's files.
    auto dir = std::filesystem::temp_directory_path() /
               ("zantro_designer_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    std::string path = (dir / "Form1.jsrc").string();
    // The stream is a temporary that closes at the end of this statement, so the text is fully on
    // disk before file.load reads it.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[]]></Source>"
                        << param("(Name)", "Form1") << param("(Type)", type) << param("(SuperClass)", super)
                        << param("Width", "400") << param("Height", "300") << objects << "</SourceFile>";
    std::string error;
    bool loaded = file.load(path, &error);
    std::filesystem::remove_all(dir);  // the file is read: nothing of the test stays in the temporary folder
    // Checked after the folder is removed, so a failed load leaves nothing behind either. A
    // failure returns from load alone; the calling test goes on.
    ASSERT_TRUE(loaded) << error;
    // The file must be bound first, since refreshXML builds the objects from its document.
    master.setSourceFile(&file);
    master.refreshXML();
  }

  // Ids count from 1: the window is 1, and the controls follow from 2 in loading order.
  cGUIObject* at(int i) { return master.getObjByID(i); }

  // Declared before master so that it is destroyed after it: the objects of master refer to
  // elements of this document.
  jSourceFile file;
  cGUIMaster master;
};

TEST(ControlTypes, builtInRowsAreFoundByExactNameAndClass) {
  // The type table is shared by the whole program, so the test starts from the built-in rows and
  // restores them at the end; otherwise MyControl would still be there for later tests.
  initObjectTypes();
  EXPECT_EQ(getTypeCount(), 30);
  EXPECT_EQ(findTypeIndexByJavaID("VB/OptionButton"), 14);
  EXPECT_EQ(getTypeByIndex(14).OName, "OptionBox");
  // The same class name in lower case is not found: the lookup respects case, and -1 means no such
  // row.
  EXPECT_EQ(findTypeIndexByJavaID("vb/optionbutton"), -1);
  EXPECT_EQ(findTypeIndexByName("Command"), 12);
  EXPECT_EQ(getTypeByName("Timer").OPaintID, INV_CONTROL);
  EXPECT_TRUE(getTypeByName("CommonDialog").OParent);
  // Rows count from 1, so 31 is just past the 30 built-in ones. An index out of range answers an
  // empty type; after the append below, the same index holds the new row.
  EXPECT_TRUE(getTypeByIndex(31).empty());
  EXPECT_TRUE(getTypeByIndex(-1).empty());
  ASSERT_TRUE(appendObjectType("MyControl", "MyControl"));
  EXPECT_EQ(getTypeCount(), 31);
  EXPECT_EQ(getTypeByIndex(31).OPaintID, USR_CONTROL);
  initObjectTypes();
  EXPECT_EQ(getTypeCount(), 30);
}

TEST_F(DesignedForm, loadsNestedObjectsDepthFirstWithLevelsAndParents) {
  load(object("VB/Frame", "Frame1", "", object("VB/CommandButton", "Command1", "")) +
       object("VB/Label", "Label1", ""));
  ASSERT_EQ(master.getObjCount(), 4);
  EXPECT_EQ(at(1)->ObjLevel, 0);
  EXPECT_EQ(at(1)->typeName(), "VB/Form");
  EXPECT_EQ(at(1)->Name(), "Form1");
  EXPECT_EQ(at(2)->Name(), "Frame1");
  EXPECT_EQ(at(3)->Name(), "Command1");
  EXPECT_EQ(at(3)->ObjParent, at(2));
  EXPECT_EQ(at(3)->ObjLevel, 2);
  EXPECT_EQ(at(4)->ObjParent, at(1));
  // Three controls lie below the window but two are expected, as many as have the window for
  // ObjParent; Command1 belongs to the frame.
  EXPECT_EQ(master.getAllChildObj(at(1)).size(), 2u);
}

TEST_F(DesignedForm, makesNamesAndIndexesUniqueWhileLoading) {
  // The two pairs show the two ways a clash is settled: objects without an index get another name,
  // while members of a control array keep the name and get another index.
  load(object("VB/TextBox", "Text1", "") + object("VB/TextBox", "Text1", "") +
       object("VB/OptionButton", "Option1", "0") + object("VB/OptionButton", "Option1", "0"));
  EXPECT_EQ(at(2)->Name(), "Text1");
  EXPECT_EQ(at(3)->Name(), "Text2");
  EXPECT_EQ(at(4)->Index(), "0");
  EXPECT_EQ(at(5)->Index(), "1");
  EXPECT_EQ(at(5)->NameWithIndex(), "Option1(1)");
  EXPECT_EQ(master.getHighestIndex("Option1"), 1);
  EXPECT_EQ(master.getLowestIndex("Option1"), 0);
  // With no such array the lowest index is 32000 and the highest 0, so a highest index of 0 does
  // not tell an array with the single index 0 from no array at all.
  EXPECT_EQ(master.getLowestIndex("Nobody"), 32000);
  EXPECT_EQ(master.getHighestIndex("Nobody"), 0);
}

TEST_F(DesignedForm, uniqueNamesContinueAfterTheHighestTakenNumber) {
  load(object("VB/CommandButton", "Command1", "") + object("VB/CommandButton", "Command2", ""));
  // The number is counted up until a name is free: Command1 and Command2 are taken, which gives
  // Command3. Gaps are used, as the table of cases further down shows, where a second Label1
  // beside Label5 becomes Label2.
  EXPECT_EQ(master.uniqueObjectName("Command1", 0), "Command3");
  EXPECT_EQ(master.uniqueObjectName("Command", 1), "Command3");
  // A name that is free and asked for without a number comes back as it is.
  EXPECT_EQ(master.uniqueObjectName("Label", 0), "Label");
}

// A name is the object's whole name, whatever digits it ends in: one ending in 0 is not a control-array
// element of the name before its digits. Only a name taken already is made another.
TEST_F(DesignedForm, namesEndingInZeroAreKeptWholeWhileLoading) {
  const struct {
    const char* name;
    const char* kept;       // as the first object of that name
    // All rows are loaded into one form, so earlier rows take names from later ones. The second
    // Text00 would count on to Text1, but the duplicate of Text0 already has it, hence Text2. The
    // second Text5 finds Text6 free.
    const char* duplicate;  // as a second object of that name, without an index
  } kNames[] = {
      {"Text0", "Text0", "Text1"},    {"Combo0", "Combo0", "Combo1"}, {"List0", "List0", "List1"},
      {"lbl0", "lbl0", "lbl1"},       {"Text00", "Text00", "Text2"},  {"Text5", "Text5", "Text6"},
      {"Combo10", "Combo10", "Combo11"},
  };
  std::string objects;
  for (const auto& n : kNames) objects += object("VB/TextBox", n.name, "") + object("VB/TextBox", n.name, "");
  load(objects);
  // One window and two objects for each of the seven rows: 15.
  ASSERT_EQ(master.getObjCount(), 1 + 2 * static_cast<int32_t>(std::size(kNames)));
  for (size_t i = 0; i < std::size(kNames); ++i) {
    // Row i has its first object at id 2 + 2i and its duplicate right after it; Text00, row 4, is
    // at 10 and 11.
    EXPECT_EQ(at(2 + 2 * static_cast<int>(i))->Name(), kNames[i].kept);
    EXPECT_EQ(at(3 + 2 * static_cast<int>(i))->Name(), kNames[i].duplicate) << "a second " << kNames[i].name;
  }
  // A control array whose name ends in 0 keeps its name and its members' indexes.
  load(object("VB/OptionButton", "Opt0", "0") + object("VB/OptionButton", "Opt0", "1"));
  EXPECT_EQ(at(2)->NameWithIndex(), "Opt0(0)");
  EXPECT_EQ(at(3)->NameWithIndex(), "Opt0(1)");
}

TEST_F(DesignedForm, controlArraysAreCreatedAndRepaired) {
  load(object("VB/CheckBox", "Check1", "") + object("VB/CheckBox", "Check1", "") +
       object("VB/CommandButton", "Command1", "0") + object("VB/Label", "Command1", "1"));
  // Loading already renamed the second check box; give it the shared name again, as a rename would.
  at(3)->setName("Check1");
  // An empty text means success. Both check boxes now share the name and get the indexes 0 and 1
  // in object order.
  EXPECT_EQ(master.createControlArray("Check1"), "");
  EXPECT_EQ(at(2)->Index(), "0");
  EXPECT_EQ(at(3)->Index(), "1");
  // Command1 is an array of a button and a label, and an array may hold one type. The button comes
  // first and gives way: it gets a free name of its own type and loses its index. The label, then
  // alone, keeps both name and index.
  master.validateControlArray();
  EXPECT_EQ(at(4)->Name(), "Command2");
  EXPECT_FALSE(at(4)->hasIndex());
  EXPECT_EQ(at(5)->Name(), "Command1");
  EXPECT_EQ(at(5)->Index(), "1");
}

// The names and indexes a form ends with after reading and after repairing its control arrays: both
// answer from an index of names while they run, and must choose what a walk over all objects chose.
TEST_F(DesignedForm, namesChosenWhileLoadingAndRepairingFollowTheObjectsBefore) {
  struct Control {
    const char* type;
    const char* name;
    const char* index;
  };
  struct Case {
    const char* what;
    std::vector<Control> controls;
    std::vector<std::string> loaded;    // NameWithIndex of each control after reading
    std::vector<std::string> repaired;  // and after repairing the control arrays
  };
  // In the index case the second 5 becomes 0, which is still free, and the third becomes 6, one
  // past the highest. The control stored with 0 then finds it taken and gets 7, and the second -3
  // gets 8. In the mixed case the repair goes from front to back and renames a member while one of
  // another type still shares the name. A(1) is therefore renamed although A(3) is a text box too,
  // and A(3), the last one left, keeps its name and index.
  const Case cases[] = {
      {"one name many times",
       {{"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""}},
       {"Label1", "Label2", "Label3", "Label4"},
       {"Label1", "Label2", "Label3", "Label4"}},
      {"a number taken further up the walk",
       {{"VB/Label", "Label5", ""}, {"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""},
        {"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""}},
       {"Label5", "Label1", "Label2", "Label3", "Label4", "Label6"},
       {"Label5", "Label1", "Label2", "Label3", "Label4", "Label6"}},
      {"numbers taken inside and beyond the walked run",
       {{"VB/Label", "Label1", ""}, {"VB/Label", "Label1", ""}, {"VB/Label", "Label3", ""}, {"VB/Label", "Label1", ""},
        {"VB/Label", "Label7", ""}},
       {"Label1", "Label2", "Label3", "Label4", "Label7"},
       {"Label1", "Label2", "Label3", "Label4", "Label7"}},
      {"a name without a number",
       {{"VB/Label", "Label", ""}, {"VB/Label", "Label", ""}, {"VB/Label", "Label1", ""}, {"VB/Label", "Label", ""}},
       {"Label", "Label1", "Label2", "Label3"},
       {"Label", "Label1", "Label2", "Label3"}},
      {"bases that end in one name",
       {{"VB/Label", "A11", ""}, {"VB/Label", "A1", ""}, {"VB/Label", "A1", ""}, {"VB/Label", "A", ""},
        {"VB/Label", "A", ""}},
       {"A11", "A1", "A2", "A", "A3"},
       {"A11", "A1", "A2", "A", "A3"}},
      {"indexes taken twice and out of order",
       {{"VB/OptionButton", "Option1", "5"}, {"VB/OptionButton", "Option1", "5"}, {"VB/OptionButton", "Option1", "5"},
        {"VB/OptionButton", "Option1", "0"}, {"VB/OptionButton", "Option1", "-3"}, {"VB/OptionButton", "Option1", "-3"}},
       {"Option1(5)", "Option1(0)", "Option1(6)", "Option1(7)", "Option1(-3)", "Option1(8)"},
       {"Option1(5)", "Option1(0)", "Option1(6)", "Option1(7)", "Option1(-3)", "Option1(8)"}},
      {"an array and plain objects of its name",
       {{"VB/CommandButton", "Command1", "1"}, {"VB/CommandButton", "Command1", ""}, {"VB/CommandButton", "Command1", ""}},
       {"Command1(1)", "Command2", "Command3"},
       {"Command1(1)", "Command2", "Command3"}},
      {"an array of mixed types",
       {{"VB/Label", "A", "0"}, {"VB/TextBox", "A", "1"}, {"VB/Label", "A", "2"}, {"VB/TextBox", "A", "3"},
        {"VB/Label", "Label1", ""}},
       {"A(0)", "A(1)", "A(2)", "A(3)", "Label1"},
       {"Label2", "Text1", "Label3", "A(3)", "Label1"}},
  };
  for (const Case& c : cases) {
    std::string objects;
    for (const Control& control : c.controls) objects += object(control.type, control.name, control.index);
    // One master serves all cases, so the objects of the previous case are removed before the next
    // form is read.
    master.KillAll();
    load(objects);
    auto names = [&] {
      std::vector<std::string> list;
      // Starts at 2 to leave out the window, which the expected lists do not contain.
      for (int i = 2; i <= master.getObjCount(); ++i) list.push_back(at(i)->NameWithIndex());
      return list;
    };
    // Must be compared before validateControlArray, which renames the same objects in place.
    EXPECT_EQ(names(), c.loaded) << c.what;
    master.validateControlArray();
    EXPECT_EQ(names(), c.repaired) << c.what;
  }
}

TEST_F(DesignedForm, unknownTypesAndOtherCaseParamsAreNotLoaded) {
  // This label is written by hand because the helpers write Param in its proper case. Param names
  // are matched by case, so the lower-case element must not become a Caption property.
  load(object("VB/NoSuchControl", "Odd1", "") +
       "<Object Type=\"VB/Label\"><param Name=\"Caption\" Value=\"x\"/>" + param("(Name)", "Label1") + "</Object>");
  // The window and the label; the control of unknown type gets no object.
  ASSERT_EQ(master.getObjCount(), 2);
  EXPECT_EQ(at(2)->Name(), "Label1");
  EXPECT_FALSE(at(2)->getProperties()->isProperty("Caption"));
  // Build mode answers no question: the unknown element stays in the document.
  EXPECT_TRUE(file.XMLMem().find_child_by_attribute("Object", "Type", "VB/NoSuchControl"));
  // The window lists an Index property although its file stores none and setIndex on it has no
  // effect.
  EXPECT_TRUE(at(1)->getProperties()->isProperty("Index"));
}

TEST_F(DesignedForm, createObjMakesElementNameAndGeometryAndRefusesMDIForms) {
  load("");
  // The four numbers are corners, not a size: 10 to 110 gives the width 100, 20 to 50 the height
  // 30.
  cGUIObject* button = master.CreateObj("VB/CommandButton", nullptr, 10, 20, 110, 50);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Name(), "Command1");
  EXPECT_EQ(button->Width(), 100);
  EXPECT_EQ(std::string(button->XMLMem.attribute("Type").value()), "VB/CommandButton");
  // The size must have reached the property list as text, not just the object's own edges.
  EXPECT_EQ(button->getPropValueByProperty("Height"), "30");
  EXPECT_EQ(master.CreateObj("VB/CommandButton", nullptr, 0, 0, 10, 10)->Name(), "Command2");
  EXPECT_EQ(master.CreateObj("VB/Nothing", nullptr, 0, 0, 10, 10), nullptr);
  // KillObjAndChildObj takes its pointer by reference and sets it to null, so a second variable is
  // passed. The pointer in button is not reset and must not be used from here on.
  cGUIObject* doomed = button;
  master.KillObjAndChildObj(doomed);
  EXPECT_EQ(doomed, nullptr);
  // The window and Command2 remain.
  EXPECT_EQ(master.getObjCount(), 2);
  EXPECT_EQ(file.XMLMem().children("Object").begin()->attribute("Type").value(), std::string("VB/CommandButton"));
  // Removing the object must also take its element out of the document, or it would be saved with
  // the file and come back on the next load.
  EXPECT_EQ(std::distance(file.XMLMem().children("Object").begin(), file.XMLMem().children("Object").end()), 1);

  cGUIMaster mdi;
  jSourceFile mdiFile;
  // The file type alone makes the difference: the same call on the ordinary form above created a
  // button.
  mdiFile.setTyp(GUIClassFileMDI);
  mdi.setSourceFile(&mdiFile);
  EXPECT_EQ(mdi.CreateObj("VB/CommandButton", nullptr, 0, 0, 10, 10), nullptr);
}

TEST_F(DesignedForm, indexTextsAreCutToWholeNumbers) {
  load(object("VB/Label", "Label1", ""));
  // Cutting goes towards zero, so -2.5 gives -2 and not -3. A text without a number becomes index
  // 0, whereas an empty text stays empty and means that the control has no index.
  const std::pair<const char*, const char*> cases[] = {{"3.9", "3"}, {"-2.5", "-2"}, {"abc", "0"}, {"", ""}};
  for (auto [in, out] : cases) {
    at(2)->setIndex(in);
    EXPECT_EQ(at(2)->Index(), out) << in;
  }
  at(1)->setIndex("4");  // the window keeps no index
  EXPECT_EQ(at(1)->Index(), "");
}

TEST_F(DesignedForm, geometryClampsToTheRasterAndFollowsContainers) {
  load(object("VB/Frame", "Frame1", "", param("Left", "10") + param("Top", "20") + param("Width", "100") +
                                           param("Height", "80")));
  // An object outside the list of master, enough to try the edge rules. Level 1 makes it count as
  // a control, not as the window.
  cGUIObject probe(&master);
  probe.ObjLevel = 1;
  probe.setX1(5);
  probe.setX2(7);
  EXPECT_EQ(probe.X1(), 5);
  EXPECT_EQ(probe.X2(), 7);
  // A control's near edge does not go below 0.
  probe.setX1(-4);
  EXPECT_EQ(probe.X1(), 0);

  designerSettings().RasterX = 8;
  probe.setX1(10);
  probe.setX2(100);
  probe.setX1(95);
  // With a raster, a control stays at least one step plus one pixel wide: 8 + 1 = 9. An X1 of 95
  // against an X2 of 100 is therefore held at 91.
  EXPECT_EQ(probe.X1(), 100 - 9);
  probe.setX1(10);
  probe.setX2(12);
  // The same least width from the other side: X2 is pushed out to 19 instead of 12.
  EXPECT_EQ(probe.X2(), 10 + 9);

  cGUIObject* frame = at(2);
  EXPECT_EQ(frame->Left(), 10);
  EXPECT_EQ(frame->Top(), 20);
  EXPECT_EQ(frame->Width(), 100);
  // Left and Top are relative to the container, whereas X1 and Y1 are absolute pixels of the
  // design surface.
  EXPECT_EQ(frame->Top(), frame->Y1() - at(1)->Y1());
}

TEST_F(DesignedForm, resizeAndMoveStepsSnapToTheRaster) {
  load(object("VB/Frame", "Frame1", "", object("VB/Label", "Label1", "")));
  designerSettings().RasterX = 8;
  designerSettings().RasterY = 8;
  cGUIObject* frame = at(2);
  cGUIObject* label = at(3);
  frame->setX1(16);
  frame->setY1(16);
  frame->setX2(96);
  frame->setY2(96);
  label->setX1(24);
  label->setY1(24);
  label->setX2(40);
  label->setY2(40);
  frame->ObjSepp = p_ObenRechts;
  // The top right handle moves X2 and Y1 and nothing else. A far edge lands one pixel past a
  // raster line, so 130 gives 128 + 1 = 129; a near edge lands on the line, so 30 gives 32.
  frame->goSize(130, 30);
  frame->freeSetToComObject();
  EXPECT_EQ(frame->X2(), 129);
  EXPECT_EQ(frame->Y1(), 32);
  frame->myState = GUI_OBJ_Normal;
  frame->setSubMoveByName(3, 3);  // rounds to no move at all
  EXPECT_EQ(frame->X1(), 16);
  // A full step of 8 takes the frame from 16 to 24, and the label inside goes along from 24 to 32.
  frame->setSubMoveByName(8, 0);
  frame->freeSetToComObject();
  EXPECT_EQ(frame->X1(), 24);
  EXPECT_EQ(label->X1(), 32);

  cGUIObject* form = at(1);
  form->setX1(0);
  form->setY1(0);
  form->ObjSepp = p_UntenRechts;
  // Both 3 and 2 would round to 0, which leaves no window, so each edge stops at the least size of
  // one raster step plus one pixel.
  form->goSize(3, 2);
  EXPECT_EQ(form->X2(), 8 + 1);
  EXPECT_EQ(form->Y2(), 8 + 1);
}

TEST_F(DesignedForm, clippingAndHitTestsStayInsideContainers) {
  load(object("VB/Frame", "Frame1", "", object("VB/Label", "Label1", "")));
  cGUIObject* frame = at(2);
  cGUIObject* label = at(3);
  at(1)->setX1(0); at(1)->setY1(0); at(1)->setX2(400); at(1)->setY2(300);
  frame->setX1(10); frame->setY1(10); frame->setX2(50); frame->setY2(50);
  label->setX1(20); label->setY1(20); label->setX2(90); label->setY2(40);
  // The label reaches to 90 but the frame ends at 50, and a child is clipped two pixels inside its
  // container: 48.
  EXPECT_EQ(label->CutedX2(), 48);
  // The hit test uses the clipped edge and treats it as outside: an area starting at 48 misses,
  // one starting at 47 hits. The vertical range 0 to 100 covers the label, so the horizontal edges
  // decide.
  EXPECT_FALSE(label->HitTestArea(48, 0, 60, 100));
  EXPECT_TRUE(label->HitTestArea(47, 0, 60, 100));
}

TEST_F(DesignedForm, clippedEdgesOfAChildStayTwoPixelsInsideItsContainer) {
  load(object("VB/Frame", "Frame1", "", object("VB/Label", "Label1", "")));
  cGUIObject* frame = at(2);
  cGUIObject* label = at(3);
  at(1)->setX1(0); at(1)->setY1(0); at(1)->setX2(400); at(1)->setY2(300);
  struct Case {
    int32_t frame[4];  // x1, y1, x2, y2
    int32_t label[4];
    int32_t cut[4];  // CutedX1, CutedY1, CutedX2, CutedY2
  };
  // In the last row the limits are crossed: the near one is 10 + 2 = 12, the far one 11 - 2 = 9.
  // The near edges are first raised to 12, then held at 9; the far edges are checked the other way
  // round and end at 12. Swapping the two checks in either pair would change these results.
  const Case cases[] = {
      {{10, 10, 50, 50}, {20, 20, 40, 40}, {20, 20, 40, 40}},  // inside: unchanged
      {{10, 10, 50, 50}, {5, 5, 90, 60}, {12, 12, 48, 48}},    // over every edge
      {{10, 10, 50, 50}, {60, 60, 90, 90}, {48, 48, 48, 48}},  // wholly past the far edges
      {{10, 10, 11, 11}, {5, 5, 5, 5}, {9, 9, 12, 12}},        // span too narrow: the edge checked last wins
  };
  for (const Case& c : cases) {
    // The raster is off here, so no least width applies; the frame of the last row, one pixel
    // wide, depends on that.
    frame->setX1(c.frame[0]); frame->setY1(c.frame[1]); frame->setX2(c.frame[2]); frame->setY2(c.frame[3]);
    label->setX1(c.label[0]); label->setY1(c.label[1]); label->setX2(c.label[2]); label->setY2(c.label[3]);
    EXPECT_EQ(label->CutedX1(), c.cut[0]) << c.label[0];
    EXPECT_EQ(label->CutedY1(), c.cut[1]) << c.label[1];
    EXPECT_EQ(label->CutedX2(), c.cut[2]) << c.label[2];
    EXPECT_EQ(label->CutedY2(), c.cut[3]) << c.label[3];
  }
}

TEST_F(DesignedForm, clipboardTextHoldsSelectedControlsWhole) {
  load(object("VB/Frame", "Frame1", "", object("VB/Label", "Label1", "")));
  EXPECT_EQ(master.ClipCopyText(), "<Clipboard></Clipboard>");
  // The flags are set directly, without SelByObject, so the clipboard text has to follow the
  // Selected flags and not the list of selected names.
  at(1)->Selected = true;
  at(2)->Selected = true;
  std::string text = master.ClipCopyText();
  // The window is selected as well but must not appear: the text has to begin with the frame's
  // element.
  EXPECT_EQ(text.rfind("<Clipboard><Object Type=\"VB/Frame\">", 0), 0u) << text;
  // The label is not selected; it is copied because its element lies inside the frame's.
  EXPECT_NE(text.find("VB/Label"), std::string::npos);
}

TEST(PreviewBridge, everyMemberAnswersItsNeutralValueAndKeepsNoState) {
  cJavaVM& vm = javaVM();
  vm.createJavaVM();
  // A second start must be harmless.
  vm.createJavaVM();
  const int32_t bridge = vm.createJObject("VB/CommandButton");
  // 0 stands for no bridge, and the calls below pass it on to show that they accept it.
  EXPECT_EQ(bridge, 0);
  EXPECT_FALSE(vm.setSizeJObject(bridge, 80, 24));
  vm.setGenericProp(bridge, "Caption", "OK");
  // The value set just before is not kept, so reading it gives an empty text.
  EXPECT_EQ(vm.GenericProp(bridge, "Caption"), "");
  EXPECT_FALSE(vm.drawJObject(bridge, 0, 0, 0));
  EXPECT_FALSE(vm.disposeBridge(bridge));
  EXPECT_FALSE(vm.clearBridgeCol());
  EXPECT_EQ(vm.getBridgeCount(), 0);
  EXPECT_FALSE(vm.setPreviewLookAndFeel("Metal"));
  EXPECT_EQ(vm.getLastJVMError(), "");
}

}  // namespace
}  // namespace zantro
