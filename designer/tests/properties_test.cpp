// Property lists built from the stored Param elements and the setters of the framework's control
// classes, read from the real framework jar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "classfile/environment.h"
#include "classfile/registry.h"
#include "classfile/class.h"
#include "classfile/method.h"
#include "classfile/variable.h"
#include "designer/controltypes.h"
#include "classpath/classimport.h"
#include "classpath/classpathhandler.h"
#include "designer/guimaster.h"
#include "project/source_file.h"

namespace zantro {
namespace {

// Gives each test its own registry, filled on demand from the framework jar, and a master working
// on a form that load() writes and reads back. The registry is also published through the global
// class file environment, so it has to be withdrawn after each test.
class FrameworkProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    // The skip also returns from SetUp, so without the jar neither the class path nor the registry
    // is set up and the test body does not run.
    if (!std::filesystem::exists(jar)) GTEST_SKIP() << "the framework jar is not built";
    doc.load_string("<Project/>");
    classPath.setBuiltInPaths(jar, "");
    classPath.loadClassPathByXML(&doc);
    classfileEnvironment().registry = registry;
    installClassImporter(*registry, classPath);
  }
  void TearDown() override { classfileEnvironment().registry.reset(); }

  // Wraps the given Object elements in a minimal form and returns the first of them. The form
  // itself takes the first ID, so the control has ID 2. The text is inserted as it is and must be
  // well-formed XML. The result can be null, so callers check it before use.
  cGUIObject* load(const std::string& objects) {
    // The process ID keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zantro_designer_props_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "Form1.jsrc").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(path) << "<?xml version=\"1.0\"?><SourceFile><Source><![CDATA[]]></Source>"
                        << "<Param Name=\"(Name)\" Value=\"Form1\"/><Param Name=\"(Type)\" Value=\"Form\"/>"
                        << "<Param Name=\"(SuperClass)\" Value=\"VB/Form\"/>" << objects << "</SourceFile>";
    std::string error;
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // pointer, so a failed load is recorded and the helper carries on.
    EXPECT_TRUE(file.load(path, &error)) << error;
    std::filesystem::remove_all(dir);
    master.setSourceFile(&file);
    master.refreshXML();
    return master.getObjByID(2);
  }

  // Members are destroyed in reverse order, so master goes before the file whose address it was
  // given, and the class path and doc go after both.
  std::string jar;
  pugi::xml_document doc;
  zClassPathHandler classPath;
  std::shared_ptr<jClassRegistry> registry = std::make_shared<jClassRegistry>();
  jSourceFile file;
  cGUIMaster master;
};

TEST_F(FrameworkProperties, settersOfTheClassJoinTheStoredValuesWithTheirEditorFlags) {
  cGUIObject* timer = load("<Object Type=\"VB/Timer\"><Param Name=\"(Name)\" Value=\"Timer1\"/>"
                           "<Param Name=\"Interval\" Value=\"250\"/></Object>");
  ASSERT_NE(timer, nullptr);
  jPropHandler* bag = timer->getProperties();
  ASSERT_TRUE(bag->isProperty("Enabled"));
  EXPECT_EQ(bag->Value("Interval"), "250");  // a stored value is kept
  EXPECT_EQ(bag->Value("Enabled"), "False");  // a Boolean without value or default
  EXPECT_TRUE(bag->ReadBooleanByValue("Enabled", E_BOOLVALUE));
  EXPECT_TRUE(bag->ReadBooleanByValue("Interval", E_NUMFILTER));
  EXPECT_TRUE(bag->isProperty("Tag"));
  // The setter's leading dollar sign is not part of the property name, so only "Tag" is listed.
  EXPECT_FALSE(bag->isProperty("$Tag"));
  // Defaults the file does not store stay out of the object's element until they are changed.
  EXPECT_FALSE(timer->XMLMem.find_child_by_attribute("Param", "Name", "Enabled"));
  EXPECT_FALSE(timer->XMLMem.find_child_by_attribute("Param", "Name", "Index"));
  // The first change creates the Param element. Setting the value back to its default then
  // rewrites that same element, which the handle in stored shows, and does not remove it.
  bag->setValue("Enabled", "True");
  pugi::xml_node stored = timer->XMLMem.find_child_by_attribute("Param", "Name", "Enabled");
  ASSERT_TRUE(stored);
  EXPECT_STREQ(stored.attribute("Value").value(), "True");
  bag->setValue("Enabled", "False");
  EXPECT_STREQ(stored.attribute("Value").value(), "False");
}

TEST_F(FrameworkProperties, theCodeGeneratorsViewHoldsOnlyTheStoredValues) {
  // Has to be set before load(), because load() calls refreshXML, which reads the form's objects
  // into the master.
  master.LoadClassProperties = false;
  cGUIObject* label = load("<Object Type=\"VB/Label\"><Param Name=\"(Name)\" Value=\"Label1\"/>"
                           "<Param Name=\"Caption\" Value=\"Hi\"/></Object>");
  ASSERT_NE(label, nullptr);
  jPropHandler* bag = label->getProperties();
  EXPECT_EQ(bag->Value("Caption"), "Hi");
  EXPECT_FALSE(bag->isProperty("Enabled"));
  EXPECT_EQ(bag->getCount(), 3);  // (Name), Caption and the added Index
}

}  // namespace
}  // namespace zantro

namespace zantro {
namespace {

// A project control whose property takes an enumeration: a member given by its position (a stored number
// or a numeric designer default) is that member, for the bag and for the preview, never the first one.
TEST(EnumerationProperties, aMemberStoredByItsPositionKeepsThatMember) {
  // The enumeration and the control are built by hand, so this test needs no framework jar.
  auto registry = std::make_shared<jClassRegistry>();
  classfileEnvironment().registry = registry;
  auto align = jClass::createNewJClass(true);
  align->setName("Align");
  align->bEnumClass = true;
  // The order in which the members are added fixes their positions: AlignLeft 0, AlignRight 1,
  // AlignCenter 2.
  for (const char* member : {"AlignLeft", "AlignRight", "AlignCenter"}) {
    auto v = std::make_shared<jVariable>();
    v->setCPName(member);
    v->setVarStruct(makeVarType(JInteger));
    align->addVariable(v);
  }
  registry->addClass(align, true);
  auto control = jClass::createNewJClass(false);
  control->setName("MyControl");
  auto setter = std::make_shared<jMethod>();
  setter->isImported = true;
  // The descriptor describes a method that takes one Align and returns nothing. That parameter
  // type links the property Alignment to the enumeration registered above under the same name.
  setter->setByBinary("$Alignment", "(LAlign;)V");
  control->addMethod(setter);
  registry->addClass(control, false);
  initObjectTypes();
  ASSERT_TRUE(appendObjectType("MyControl", "MyControl"));
  // Stored values stay as written; the preview gets the member's position. A designer default given as
  // a number becomes the member at that position.
  pugi::xml_document settings;
  settings.load_string("<Zantro><GUIDefault><Object Type=\"Usercontrol\"><Param Name=\"Alignment\" Value=\"2\"/>"
                       "</Object></GUIDefault></Zantro>");
  // The default is filed under the type "Usercontrol", not "MyControl", and still reaches the
  // project's control. The document stays outside the loop because Settings is only a handle into
  // it.
  designerSettings().Settings = settings.child("Zantro");
  // "7" is beyond the last position and "x" is no member, so both stay as stored text and have an
  // empty position. In the last case the default "2" is shown as AlignCenter, and translating that
  // name gives 2 again.
  struct Case {
    const char* stored;  // nullptr: no stored value, the default applies
    const char* shown;
    const char* position;
  } cases[] = {{"2", "2", "2"}, {"AlignRight", "AlignRight", "1"}, {"7", "7", ""}, {"x", "x", ""},
               {nullptr, "AlignCenter", "2"}};
  for (const Case& c : cases) {
    auto dir = std::filesystem::temp_directory_path() / ("zantro_designer_enum_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "Form1.jsrc").string();
    std::ofstream(path) << "<?xml version=\"1.0\"?><SourceFile><Source><![CDATA[]]></Source>"
                        << "<Param Name=\"(Name)\" Value=\"Form1\"/><Param Name=\"(Type)\" Value=\"Form\"/>"
                        << "<Param Name=\"(SuperClass)\" Value=\"VB/Form\"/><Object Type=\"MyControl\">"
                        << "<Param Name=\"(Name)\" Value=\"My1\"/>"
                        << (c.stored ? std::string("<Param Name=\"Alignment\" Value=\"") + c.stored + "\"/>" : "")
                        << "</Object></SourceFile>";
    jSourceFile file;
    std::string error;
    ASSERT_TRUE(file.load(path, &error)) << error;
    // The source is already in memory, so the directory can go before the master reads the
    // objects, and the next case starts with a new one.
    std::filesystem::remove_all(dir);
    cGUIMaster master;
    master.setSourceFile(&file);
    master.refreshXML();
    // The form and the control make two objects. Checking this first keeps the lookup of ID 2
    // below from dereferencing a missing object.
    ASSERT_EQ(master.getObjCount(), 2);
    jPropHandler* bag = master.getObjByID(2)->getProperties();
    // The list follows position order, so its third entry is the member at position 2.
    EXPECT_EQ(bag->ReadComboListByName("Alignment"), "AlignLeft|AlignRight|AlignCenter");
    EXPECT_EQ(bag->Value("Alignment"), c.shown) << (c.stored ? c.stored : "default");
    EXPECT_EQ(master.getObjByID(2)->translateEnumValue("Alignment", bag->Value("Alignment")), c.position);
  }
  // Clears the handle before settings is destroyed. The global registry reference is dropped as
  // well, so later tests do not find Align or MyControl there.
  designerSettings() = DesignerSettings{};
  initObjectTypes();
  classfileEnvironment().registry.reset();
}

}  // namespace
}  // namespace zantro
