#include "automation/compilerautomation.h"

#include "compiler/driver/compiler.h"
#include "compiler/driver/docexport.h"
#include "compiler/driver/package.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::automation {

namespace {

// The current project when one is loaded; the accessor would make an empty one.
jProject* loadedProject() { return isProjectLoaded() ? getProject() : nullptr; }

}  // namespace

bool CompilerAutomation::fail(const std::string& text) {
  lastError_ = text;
  return false;
}

bool CompilerAutomation::loadProjectExt(const std::string& path) {
  lastError_.clear();
  if (!fileExists(path)) return fail("The project '" + path + "' does not exist.");
  if (!openProjectDialog(false, path)) {
    const std::string why = zantro::getProject() ? zantro::getProject()->lastLoadError() : std::string();
    return fail("The project '" + path + "' could not be loaded." + (why.empty() ? "" : " " + why));
  }
  return true;
}

std::string CompilerAutomation::getProject() const {
  jProject* project = loadedProject();
  return project ? project->getSourcePath(false) : std::string();
}

bool CompilerAutomation::compile(const std::string& path, FWWriteType writeType, bool withoutCaching) {
  lastError_.clear();
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  if (path.empty()) return fail("No output path was given.");
  if (writeType == FW_WRITE_DOC) return compileToDocumentationExt(path);
  if (writeType != FW_WRITE_CLASS && writeType != FW_WRITE_JAR && writeType != FW_WRITE_EXE) {
    return fail("Unknown output kind " + std::to_string(static_cast<int>(writeType)) + ".");
  }
  std::string target = path;
  if (writeType == FW_WRITE_CLASS && target.back() != '/') target += '/';
  jCompiler& compiler = theCompiler();
  if (compiler.compile(*project, target, writeType, withoutCaching, false)) return true;
  return fail(compiler.getLastError().empty() ? "The build failed." : compiler.getLastError());
}

bool CompilerAutomation::compileToPackage() {
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  const std::string file = project->getSourcePath(false);
  std::string base = getFileBaseName(file);
  if (base.empty()) base = project->Name();
  std::string folder = getParentPath(file);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return compileToPackagePath(folder + base + (project->MainApplet.empty() ? ".exe" : ".jar"));
}

bool CompilerAutomation::compileToPackagePath(const std::string& path) {
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  lastError_.clear();
  jCompiler& compiler = theCompiler();
  if (zantro::compileToPackagePath(compiler, *project, path)) return true;
  return fail(compiler.getLastError().empty() ? "The build failed." : compiler.getLastError());
}

bool CompilerAutomation::compileToDocumentationExt(const std::string& path) {
  lastError_.clear();
  if (!loadedProject()) return fail("No project is loaded.");
  std::string error;
  if (zantro::compileToDocumentationExt(theCompiler(), path, error)) return true;
  return fail(error.empty() ? "The documentation could not be written." : error);
}

bool CompilerAutomation::PreCompile(bool withoutCaching) {
  lastError_.clear();
  if (!loadedProject()) return fail("No project is loaded.");
  theCompiler().PreCompile(withoutCaching, 0, 3);
  return true;
}

bool CompilerAutomation::compileSourceFile(const std::string& name) {
  lastError_.clear();
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  jSourceFile* file = project->getSourceFile(name);
  if (!file) return fail("The project has no source file '" + name + "'.");
  if (theCompiler().compileSourceFile(*file)) return true;
  return fail("The source file '" + name + "' did not compile.");
}

}  // namespace zantro::automation
