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
#include "classpath/classimport.h"
#include "classpath/classpathhandler.h"
#include "designer/guimaster.h"
#include "project/source_file.h"

namespace zantro {
namespace {

class FrameworkProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    if (!std::filesystem::exists(jar)) GTEST_SKIP() << "the framework jar is not built";
    doc.load_string("<Project/>");
    classPath.setBuiltInPaths(jar, "");
    classPath.loadClassPathByXML(&doc);
    classfileEnvironment().registry = registry;
    installClassImporter(*registry, classPath);
  }
  void TearDown() override { classfileEnvironment().registry.reset(); }

  cGUIObject* load(const std::string& objects) {
    auto dir = std::filesystem::temp_directory_path() / ("zantro_designer_props_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "Form1.jsrc").string();
    std::ofstream(path) << "<?xml version=\"1.0\"?><SourceFile><Source><![CDATA[]]></Source>"
                        << "<Param Name=\"(Name)\" Value=\"Form1\"/><Param Name=\"(Type)\" Value=\"Form\"/>"
                        << "<Param Name=\"(SuperClass)\" Value=\"VB/Form\"/>" << objects << "</SourceFile>";
    std::string error;
    EXPECT_TRUE(file.load(path, &error)) << error;
    std::filesystem::remove_all(dir);
    master.setSourceFile(&file);
    master.refreshXML();
    return master.getObjByID(2);
  }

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
  EXPECT_FALSE(bag->isProperty("$Tag"));
  // The new properties are written into the object's element.
  EXPECT_TRUE(timer->XMLMem.find_child_by_attribute("Param", "Name", "Enabled"));
}

TEST_F(FrameworkProperties, theCodeGeneratorsViewHoldsOnlyTheStoredValues) {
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
