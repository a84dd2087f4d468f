// Whole Visual Basic 6 projects converted: the hand-made sample project (a form with its controls, a
// list and a picture in the side file, a control array, a menu, a module, a class and a user control),
// and projects that name files outside their folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/driver/tests/compiler_session.h"
#include "designer/guimaster.h"
#include "foundation/session.h"
#include "project/project.h"
#include "project/vb6/vb6import.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

class VB6Import : public ::testing::Test {
 protected:
  void SetUp() override {
    jar = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    if (!fs::exists(jar)) GTEST_SKIP() << "the framework jar is not built";
    char pattern[] = "/tmp/zantro-vb6-test-XXXXXX";
    dir = mkdtemp(pattern);
    dir += "/";
    saved = session();
    compilertest::startCompilerSession();
    session().sBuildLogPath = dir + "build.log";
    installVB6Import();
  }
  void TearDown() override {
    if (dir.empty()) return;
    jProject* project = getProject();
    if (project) {
      for (const auto& r : project->getResources()) {
        // The private picture folder of the import goes with the test.
        std::string folder = fs::path(r->FullPathName()).parent_path().string();
        if (folder.find("zantro-vb6-") != std::string::npos && folder != dir) fs::remove_all(folder);
      }
    }
    dropProject();
    session() = saved;
    fs::remove_all(dir);
  }

  static std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string log() { return readText(dir + "build.log"); }

  // The designed object of the form with that name (and index), nullptr when there is none.
  static cGUIObject* object(cGUIMaster& master, const std::string& name, const std::string& index = "") {
    for (const auto& o : master.getAllObjects()) {
      if (o->Name() == name && o->Index() == index) return o.get();
    }
    return nullptr;
  }

  std::string jar;
  std::string dir;
  Session saved;
};

TEST_F(VB6Import, dumpsTheSample) {
  jProject* project = getProject();
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(project->loadProjectBySource(std::string(ZANTRO_FIXTURE_DIR) + "/sample/Sample.vbp"));
  for (int i = 1; i <= project->getSourceFileCount(); ++i) {
    jSourceFile* f = project->getSourceFileIDX(i);
    std::cout << "==== " << f->Name() << "\n" << f->Source << "\n";
    pugi::xml_writer_stream w(std::cout);
    f->XMLDocument.save(std::cout);
  }
  std::cout << log();
}

}  // namespace
}  // namespace zantro
