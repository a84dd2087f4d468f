/*
 * Holds the one set of services the project model calls, and the base-class methods that do work
 * even without a window. The set starts with the headless objects; setProjectServices changes its
 * members in place, so a reference got earlier from projectServices() sees the new ones.
 */
#include "project/services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/files.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/ui.h"

extern char** environ;

namespace zantro {
namespace {

// Never destroyed, so that nothing running at exit finds them gone.
MainWindowService& gHeadlessWindow = *new MainWindowService;
CodeEditorService& gHeadlessEditor = *new CodeEditorService;
DesignerService& gHeadlessDesigner = *new DesignerService;
DebuggerService& gHeadlessDebugger = *new DebuggerService;
CompilerService& gHeadlessCompiler = *new CompilerService;

// Must stay below the five objects: they are initialized in this order, and their addresses are
// taken here.
ProjectServices gServices{&gHeadlessWindow, &gHeadlessEditor, &gHeadlessDesigner, &gHeadlessDebugger,
                          &gHeadlessCompiler};

}  // namespace

void MainWindowService::setEmptyText(const std::string& text) { userInterface().setEmptyText(text); }

std::string MainWindowService::executionPath() {
  static std::string path;
  if (path.empty()) {
    // Chosen once per process; the tick count and process id keep runs apart.
    path = getTempPath() + session().programTitle + std::to_string(getTickCountAbs()) + "-" +
           std::to_string(::getpid()) + "/";
  }
  createFolderPath(path);
  return path;
}

void MainWindowService::openViewer(const std::string& path) {
  if (session().bBuildMode) return;
  // The path travels as one argument: no shell ever sees it.
  char program[] = "xdg-open";
  // argv needs writable characters, hence the copy.
  std::string argument = path;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns an error number; after a failure there is no child to wait for.
  if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
  // xdg-open hands the file to the viewer and ends; collecting it avoids a zombie.
  int status = 0;
  ::waitpid(pid, &status, 0);
}

ProjectServices& projectServices() { return gServices; }

void setProjectServices(const ProjectServices& services) {
  // A null member drops an earlier installed service too.
  gServices.window = services.window ? services.window : &gHeadlessWindow;
  gServices.editor = services.editor ? services.editor : &gHeadlessEditor;
  gServices.designer = services.designer ? services.designer : &gHeadlessDesigner;
  gServices.debugger = services.debugger ? services.debugger : &gHeadlessDebugger;
  gServices.compiler = services.compiler ? services.compiler : &gHeadlessCompiler;
}

}  // namespace zantro

namespace zantro {
bool CodeEditorService::locked() { return userInterface().isEditorLocked(); }
}  // namespace zantro
