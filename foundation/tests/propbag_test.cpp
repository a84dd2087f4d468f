#include "foundation/propbag.h"

#include <gtest/gtest.h>

#include <sstream>

#include "test_support.h"

namespace zantro {
namespace {

std::string xmlOf(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// A designed object on a form, or a source file, with the hooks the value rules call.
class FakeOwner : public XmlPropertyOwner {
 public:
  using XmlPropertyOwner::XmlPropertyOwner;
  std::string captionName() override { return bag ? bag->Value("(Name)") : name; }
  std::string captionType() override { return "Label"; }
  bool isMDIForm() override { return mdi; }
  bool isSourceFileNameTaken(std::string_view n) override { return n == "Form9"; }
  bool belongsToForm() override { return onForm; }
  int formNameCount(std::string_view n) override { return n == "Twin" ? 2 : 1; }
  void createControlArray(std::string_view n) override { log += "array(" + std::string(n) + ")"; }
  void validateControlArray() override { log += "validate"; }
  std::string lastSelectedObject() override { return lastSelected; }
  void setLastSelectedObject(std::string_view c) override { lastSelected = c; }
  void refreshProjectTree() override { log += "tree"; }
  void runDeclarationPass() override { log += "declare"; }
  std::string name = "Label1";
  jPropHandler* bag = nullptr;
  bool mdi = false;
  bool onForm = true;
  std::string log;
  std::string lastSelected;
};

enum { kSetValue = 1, kNotNull = 2, kNumFilter = 4 };
PropertyOptions options(int flags) {
  PropertyOptions o;
  o.setValue = flags & kSetValue;
  o.notNull = flags & kNotNull;
  o.numFilter = flags & kNumFilter;
  return o;
}

struct Bag {
  explicit Bag(const char* xml = "<SourceFile/>") : owner(pugi::xml_node()) {
    doc.load_string(xml);
    owner.setNode(doc.document_element());
    bag.addValueChangeHandler([this](const std::string& n, const std::string& c, const std::string& v) {
      events.push_back(n + ":" + c + "->" + v);
    });
  }
  pugi::xml_document doc;
  FakeOwner owner;
  jPropHandler bag;
  std::vector<std::string> events;
};

TEST(PropBag, runTimeOnlyNamesAndMdiChildOfAnMdiFormAreRefused) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  EXPECT_FALSE(b.bag.addProperty("SelStart", "1"));
  EXPECT_FALSE(b.bag.addProperty("SELECTEDINDEX", "1"));
  EXPECT_TRUE(b.bag.addProperty("MDIChild", "False"));
  b.owner.mdi = true;
  jPropHandler other;
  other.setSourceFile(&b.owner);
  EXPECT_FALSE(other.addProperty("mdichild", "False"));
  EXPECT_EQ(b.bag.getCount(), 1);
}

TEST(PropBag, anExistingElementSuppliesTheValueAndAMissingOneIsAppended) {
  Bag b("<SourceFile><PARAM Name=\"X\" Value=\"7\"/><Param Name=\"y\" Value=\"8\"/></SourceFile>");
  b.bag.setSourceFile(&b.owner);
  EXPECT_TRUE(b.bag.addProperty("X", "ignored"));
  EXPECT_EQ(b.bag.Value("x"), "7");
  EXPECT_TRUE(b.bag.addProperty("Y", ""));  // Name attributes compare exactly: y is not Y
  EXPECT_EQ(b.bag.Value("Y"), "");
  EXPECT_EQ(xmlOf(b.doc.document_element()),
            "<SourceFile><PARAM Name=\"X\" Value=\"7\"/><Param Name=\"y\" Value=\"8\"/>"
            "<Param Name=\"Y\" Value=\"\"/></SourceFile>");
}

TEST(PropBag, creationOnlyFlagsStayAndOtherFlagsOnlyTurnOn) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.addProperty("Path", "");
  PropertyOptions more;
  more.folder = true;
  more.fileOpen = true;
  b.bag.addProperty("Path", "", more);
  EXPECT_FALSE(b.bag.ReadBooleanByValue("Path", E_FOLDER));
  EXPECT_TRUE(b.bag.ReadBooleanByValue("Path", E_FILEOPEN));
  b.bag.addProperty("Path", "", PropertyOptions{});
  EXPECT_TRUE(b.bag.ReadBoolean(1, E_FILEOPEN));
  EXPECT_FALSE(b.bag.ReadBoolean(0, E_FILEOPEN));
  EXPECT_FALSE(b.bag.ReadBoolean(1, 9));
}

TEST(PropBag, setValueIfNotExistsWritesOnlyForNewItems) {
  Bag b("<Project><Param Name=\"Author\" Value=\"old\"/></Project>");
  b.bag.setProjectFile(&b.owner);
  PropertyOptions ifNew;
  ifNew.setValueIfNotExists = true;
  b.bag.addProperty("Author", "new", ifNew);
  EXPECT_EQ(b.bag.Value("Author"), "new");
  EXPECT_EQ(std::string(b.doc.document_element().first_child().attribute("Value").value()), "new");
  b.bag.addProperty("Author", "third", ifNew);
  EXPECT_EQ(b.bag.Value("Author"), "new");
  EXPECT_EQ(b.bag.Default("Author"), "new");
}

TEST(PropBag, valueOfAnUnknownNameCreatesItWithoutAnEvent) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.setValue("Caption", "Hello");
  EXPECT_EQ(b.bag.Value("caption"), "Hello");
  EXPECT_TRUE(b.events.empty());
  b.bag.setValue("Caption", "World");
  EXPECT_EQ(b.events, std::vector<std::string>{"Caption:Hello->World"});
}

TEST(PropBag, writeDefaultChangesOnlyKnownNamesAndNotifies) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.WriteDefault("Nothing", "1");
  EXPECT_EQ(b.bag.getCount(), 0);
  b.bag.addProperty("Width", "10", options(kSetValue));
  b.bag.WriteDefault("Width", "20");
  EXPECT_EQ(b.bag.Value("Width"), "20");
  EXPECT_EQ(b.bag.Default("Width"), "20");
  EXPECT_EQ(b.events, std::vector<std::string>{"Width:10->20"});
}

TEST(PropBag, captionsForSourceFilesObjectsAndTheProject) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  EXPECT_EQ(b.bag.getPropertyHandlerNameType(true), "Label1");
  b.bag.setProjectFile(&b.owner);
  EXPECT_NE(b.bag.getPropertyHandlerNameType(true).find(">Project<"), std::string::npos);
  jPropHandler none;
  EXPECT_EQ(none.getPropertyHandlerNameType(true), "");
}

TEST(PropBag, reloadedDocumentsAreBoundAgain) {
  Bag b("<SourceFile><Param Name=\"A\" Value=\"1\"/></SourceFile>");
  b.bag.setSourceFile(&b.owner);
  b.bag.addProperty("A", "");
  b.bag.addProperty("B", "");
  pugi::xml_document reloaded;
  reloaded.load_string("<SourceFile><Param Name=\"A\" Value=\"2\"/></SourceFile>");
  b.owner.setNode(reloaded.document_element());
  b.doc.reset();
  b.bag.laterBindingXMLByMySelf();
  EXPECT_EQ(b.bag.Value("A"), "2");
  b.bag.setValue("B", "x");
  EXPECT_EQ(xmlOf(reloaded.document_element()),
            "<SourceFile><Param Name=\"A\" Value=\"2\"/><Param Name=\"B\" Value=\"x\"/></SourceFile>");
}

TEST(PropBag, namesMustBeFreshNonEmptyAndNotStartWithADigit) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.addProperty("(Name)", "Form1", options(kSetValue));
  for (const char* refused : {"", "1Form", "Form9"}) {
    b.bag.setValue("(Name)", refused);
    EXPECT_EQ(b.bag.Value("(Name)"), "Form1") << refused;
  }
  EXPECT_TRUE(b.events.empty());
  b.bag.setValue("(Name)", "Form2");
  EXPECT_EQ(b.bag.Value("(Name)"), "Form2");
  EXPECT_EQ(b.owner.changes, 1);
  EXPECT_EQ(b.events, std::vector<std::string>{"(Name):Form1->Form2"});
}

TEST(PropBag, requiredValuesAndALockedEditorRefuseChanges) {
  struct LockedUi : testing::RecordingUi {
    bool isEditorLocked() override { return locked; }
    bool locked = false;
  } ui;
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.addProperty("Need", "v", options(kSetValue | kNotNull));
  b.bag.addProperty("Free", "v", options(kSetValue));
  b.bag.setValue("Need", "");
  b.bag.setValue("Free", "");
  EXPECT_EQ(b.bag.Value("Need"), "v");
  EXPECT_EQ(b.bag.Value("Free"), "");
  ui.locked = true;
  b.bag.setValue("Free", "w");
  EXPECT_EQ(b.bag.Value("Free"), "");
}

TEST(PropBag, indexesAndNumbersAreNormalised) {
  Bag b;
  b.bag.setGUIObject(&b.owner);
  b.bag.addProperty("Index", "", options(kSetValue));
  b.bag.addProperty("Width", "0", options(kSetValue | kNumFilter));
  struct Case {
    const char* property;
    const char* given;
    const char* stored;
  };
  for (const Case& c : {Case{"Index", "3.6", "4"}, Case{"Index", "2abc", "2"}, Case{"Index", "abc", "0"},
                        Case{"Index", "99999", "99999"}, Case{"Width", "12abc", "12"},
                        Case{"Width", " 1.50", "1.5"}, Case{"Width", "", "0"}}) {
    std::string value = c.given;
    b.bag.setValueID(b.bag.ValueObj(c.property) == b.bag.ValueObj("Index") ? 1 : 2, value);
    EXPECT_EQ(value, c.stored) << c.given;
    EXPECT_EQ(b.bag.Value(c.property), c.stored) << c.given;
  }
  size_t events = b.events.size();
  std::string same = "99999";
  b.bag.setValueID(1, same);
  EXPECT_EQ(b.events.size(), events);
}

TEST(PropBag, letterCaseCountsAsAChangeAndNoNotifySilencesOnlyTheEvent) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.addProperty("Text", "abc", options(kSetValue));
  b.bag.setValue("Text", "abc");
  EXPECT_TRUE(b.events.empty());
  b.bag.setValue("Text", "ABC");
  EXPECT_EQ(b.events.size(), 1u);
  b.bag.setNoNotify(true);
  b.bag.setValue("Text", "quiet");
  EXPECT_EQ(b.events.size(), 1u);
  EXPECT_EQ(b.bag.Value("Text"), "quiet");
  EXPECT_EQ(b.owner.changes, 2);
}

TEST(PropBag, formObjectRenamesKeepControlArraysConsistent) {
  Bag b;
  b.bag.setGUIObject(&b.owner);
  b.bag.addProperty("(Name)", "Label1", options(kSetValue));
  b.owner.bag = &b.bag;
  b.owner.lastSelected = b.bag.getPropertyHandlerNameType(false);
  b.bag.setValue("(Name)", "Twin");
  EXPECT_EQ(b.owner.log, "array(Twin)validate");
  EXPECT_NE(b.owner.lastSelected.find(">Twin<"), std::string::npos);
  b.owner.log.clear();
  b.bag.setValue("(Name)", "Fresh");
  EXPECT_EQ(b.owner.log, "validate");
}

TEST(PropBag, followUpsForMdiModeAndSuperClass) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.setValue("MDIMode", "0");
  b.bag.setValue("mdimode", "1");
  b.bag.setValue("(SuperClass)", "A");
  b.bag.setValue("(SuperClass)", "B");
  EXPECT_EQ(b.owner.log, "treedeclare");
}

TEST(PropBag, aHandlerSettingTheSamePropertyAgainIsRefused) {
  Bag b;
  b.bag.setSourceFile(&b.owner);
  b.bag.addProperty("Caption", "a", options(kSetValue));
  b.bag.addValueChangeHandler([&](const std::string&, const std::string&, const std::string&) {
    b.bag.setValue("Caption", "from handler");
  });
  b.bag.setValue("Caption", "b");
  EXPECT_EQ(b.bag.Value("Caption"), "b");
  b.bag.setValue("Caption", "c");
  EXPECT_EQ(b.bag.Value("Caption"), "c");
}

}  // namespace
}  // namespace zantro
