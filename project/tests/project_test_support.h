#pragma once
// Shared set-up of the project model's tests: a fresh temporary folder, a session in which a project
// can be created, and a main window that answers the save dialog and carries a project tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/session.h"
#include "project/project.h"
#include "project/project_tree.h"
#include "project/services.h"

namespace zantro::testing {

class TestWindow : public MainWindowService {
 public:
  std::optional<std::string> askSaveFile(const std::string& title, const std::string& fileName,
                                         const std::string& filter) override {
    ++saveDialogs;
    offeredName = fileName;
    return savePath;
  }
  ProjectTreeModel* projectTree() override { return withTree ? &tree : nullptr; }
  std::string executionPath() override { return execPath; }

  std::optional<std::string> savePath;
  std::string offeredName;
  int saveDialogs = 0;
  bool withTree = false;
  ProjectTreeModel tree;
  std::string execPath;
};

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zantro-project-XXXXXX";
    dir = mkdtemp(pattern);
    dir += "/";
    saved = session();
    session().sRuntimeLibPath = "/usr/lib/jvm/rt.jar";
    session().bBuildMode = false;
    std::filesystem::create_directories(dir + "log");
    session().sBuildLogPath = dir + "log/build.log";
    window.execPath = dir + "exec/";
    setProjectServices({&window, nullptr, nullptr, nullptr, nullptr});
    dropProject();
  }
  void TearDown() override {
    dropProject();
    setProjectServices({nullptr, nullptr, nullptr, nullptr, nullptr});
    session() = saved;
    std::filesystem::remove_all(dir);
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Output of a shell command (the peers xmllint and friends).
  static std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
  }
  std::string xpath(const std::string& file, const std::string& expression) {
    std::string out = run("xmllint --xpath \"" + expression + "\" '" + file + "' 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // A new console project saved through the save dialog's answer `path`; nullptr when it does not save.
  jProject* savedConsoleProject(const std::string& path) {
    jProject* project = getProject();
    if (!project) return nullptr;
    project->createConsole();
    window.savePath = path;
    if (project->saveProject(false)) return project;
    ADD_FAILURE() << "the console project did not save as " << path;
    return nullptr;
  }

  // How many File elements of the project's document carry this name.
  static int fileElementCount(jProject* project, const std::string& fileName) {
    int count = 0;
    for (pugi::xml_node e = project->XMLMem().child("File"); e; e = e.next_sibling("File")) {
      if (fileName == e.attribute("Name").value()) ++count;
    }
    return count;
  }

  std::string dir;
  Session saved;
  TestWindow window;
};

}  // namespace zantro::testing
